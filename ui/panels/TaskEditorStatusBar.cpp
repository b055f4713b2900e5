/*
 * Builds the task editor's fixed-height bottom bar and turns its clicks into signals. The
 * constructor places a plate, a plain-text status label, a transparent link area over the status
 * row, two fading glyphs and a one-entry popup menu, all at fixed pixel positions. The owner fills
 * the caption and entry with SetStatus and gives the glyph images with SetGlyphImages.
 * ToggleStatusMenu opens or closes the popup under the link area, and choosing its entry closes
 * the menu before completionToggled is emitted.
 */
#include "ui/panels/TaskEditorStatusBar.h"

#include "ui/controls/Glyph.h"
#include "ui/controls/HoverFade.h"
#include "ui/controls/LeftClick.h"
#include "ui/controls/PopupToggle.h"
#include "ui/panels/PanelPlate.h"

#include <QLabel>
#include <QMenu>

namespace {

// Both glyphs start at this opacity, and FadeOnHover is given the same value, so the resting look
// is the same before and after a hover.
constexpr qreal kGlyphResting = 0.6;

} // namespace

TaskEditorStatusBar::TaskEditorStatusBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("lyEditTask"));
    setFixedHeight(kHeight);
    // The one-row plate behind the status.
    auto* plate = new PanelPlate(this);
    plate->setGeometry(8, 14, 310, 47);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("f_pnl_LabelTaskStatus"));
    status_->setTextFormat(Qt::PlainText);
    status_->setAlignment(Qt::AlignCenter);
    status_->setWordWrap(true);
    status_->setGeometry(52, 17, 222, 41);

    link_ = new QWidget(this);
    link_->setObjectName(QStringLiteral("lnkEditTaskStatus"));
    link_->setProperty("Tag", kStatusLinkTag);
    link_->setGeometry(9, 15, 308, 39);
    // A left click anywhere on the status row emits the tag as linkClicked; the same tag is also
    // kept on the widget as its "Tag" property.
    OnLeftClick(link_, [this] { emit linkClicked(kStatusLinkTag); });

    // The glyphs stand in front of the link area so they take their own clicks.
    hide_ = new Glyph(this);
    hide_->setObjectName(QStringLiteral("editHide"));
    hide_->setGeometry(16, 23, 33, 20);
    hide_->SetOpacity(kGlyphResting);
    FadeOnHover(hide_, kGlyphResting);
    OnLeftClick(hide_, [this] { emit hideClicked(); });

    trash_ = new Glyph(this);
    trash_->setObjectName(QStringLiteral("editTrash"));
    trash_->setGeometry(288, 25, 20, 20);
    trash_->SetOpacity(kGlyphResting);
    FadeOnHover(trash_, kGlyphResting);
    OnLeftClick(trash_, [this] { emit deleteClicked(); });

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("ppEditTaskCompleted"));
    entry_ = menu_->addAction(QString());
    entry_->setObjectName(QStringLiteral("lbTaskEditSetCompleted"));
    connect(entry_, &QAction::triggered, this, [this] {
        // The menu is closed before the signal, so the receiver already finds it shut.
        menu_->close();
        emit completionToggled();
    });
}

void TaskEditorStatusBar::SetStatus(const QString& caption, const QString& entry) {
    // The label is only set when the caption differs, so repeated calls with the same caption
    // leave it untouched; the entry text is always set.
    if (status_->text() != caption)
        status_->setText(caption);
    entry_->setText(entry);
}

void TaskEditorStatusBar::ToggleStatusMenu() {
    TogglePopupUnder(menu_, link_);
}

void TaskEditorStatusBar::SetGlyphImages(const ImageList& images, int hideIcon, int trashIcon) {
    hide_->SetImages(images);
    hide_->SetImageIndex(hideIcon);
    trash_->SetImages(images);
    trash_->SetImageIndex(trashIcon);
}
