/*
 * Turns plain glyphs and labels into clickable controls, and builds two kinds of link that a
 * TQVL_Controls registry keeps in lists. Each control gets its hover, press and click from a
 * PointerWatcher on its widget, and handlers are stored on the control so that setting them again
 * replaces them. An image link swaps glyph images for its normal, hover, pressed and active
 * states; links that share a group number act like radio buttons. A text link is a glyph and a
 * label that brighten together on hover and report a click through the event loop. Links leave the
 * registry by RemoveAndFree; the registry deletes the rest when it is destroyed.
 */
#include "ui/controls/Controls.h"

#include "platform/ShellOpen.h"
#include "ui/controls/Glyph.h"
#include "ui/controls/PointerWatcher.h"
#include "ui/controls/WidgetOpacity.h"

#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QVBoxLayout>
#include <QVariant>

#include <utility>

TQVL_Controls* LinkRegistry = nullptr;

namespace {

// Resting opacities: text links fade to 0.8 and buttons to 0.65, and both go to 1.0 while the
// pointer is over them.
constexpr qreal kLinkOpacity = 0.8;
constexpr qreal kButtonOpacity = 0.65;

// The click event and hover fading given to a plain glyph or label. Set again, they replace the
// earlier ones instead of adding a second set of handlers.
class ButtonBehaviour : public QObject {
public:
    // Looks for a behaviour already attached as a child of the widget, so a second call reuses it
    // instead of stacking another set of connections.
    static ButtonBehaviour* Of(QWidget* widget) {
        for (QObject* child : widget->children())
            if (auto* behaviour = dynamic_cast<ButtonBehaviour*>(child))
                return behaviour;
        return new ButtonBehaviour(widget);
    }

    NotifyEvent onClick;
    bool fadeOnHover = false;

private:
    explicit ButtonBehaviour(QWidget* widget) : QObject(widget) {
        auto* watcher = PointerWatcher::Of(widget);
        connect(watcher, &PointerWatcher::Entered, this, [this, widget] {
            if (fadeOnHover)
                SetWidgetOpacity(widget, 1.0);
        });
        connect(watcher, &PointerWatcher::Left, this, [this, widget] {
            if (fadeOnHover)
                SetWidgetOpacity(widget, kButtonOpacity);
        });
        connect(watcher, &PointerWatcher::Clicked, this, [this, widget] {
            // The handler is copied before the call, so a handler that replaces onClick does not
            // destroy the function that is still running.
            if (const NotifyEvent handler = onClick)
                handler(widget);
        });
    }
};

// Hand cursor, hit testing, click handler and hover fading; raise() puts the widget above its
// siblings so it receives the pointer.
void MakeButton(QWidget* widget, NotifyEvent click) {
    widget->setCursor(Qt::PointingHandCursor);
    SetHitTest(widget, true);
    auto* behaviour = ButtonBehaviour::Of(widget);
    behaviour->onClick = std::move(click);
    behaviour->fadeOnHover = true;
    SetWidgetOpacity(widget, kButtonOpacity);
    widget->raise();
}

void SetHandCursor(QWidget* widget, bool hand) {
    if (hand)
        widget->setCursor(Qt::PointingHandCursor);
    else
        widget->unsetCursor();
}

} // namespace

// ---- image link ----

TQVL_ImgLink::TQVL_ImgLink(TQVL_Controls& registry, int indNormal, int indActive, int indPres, int indMouseOn,
                           NotifyEvent nClick)
    : registry_(registry), fInd_Normal(indNormal), fInd_Active(indActive), fInd_Pressed(indPres),
      fInd_MouseOn(indMouseOn), fInd_Default(indNormal), fOnClick(std::move(nClick)) {
    fImage = new Glyph();
    // The Tag property stays -1 until SetTagAndGroup sets a real tag.
    fImage->setProperty("Tag", -1);
    fImage->SetImages(registry_.fImgs_ImgLink);
    ShowImage(fInd_Normal);
    SetEnabled(true);
    // Joining the registry list lets SetActive find group members and lets the registry delete the
    // link.
    registry_.fList_ImgLink.append(this);
}

TQVL_ImgLink::~TQVL_ImgLink() {
    // The glyph is deleted here unless its parent widget has already deleted it.
    delete fImage.data();
}

void TQVL_ImgLink::ShowImage(int index) {
    // Skips reloading the glyph when the index is already shown.
    if (index == fInd_Current)
        return;
    fInd_Current = index;
    if (fImage)
        fImage->SetImageIndex(index);
}

void TQVL_ImgLink::SetEnabled(bool value) {
    // Earlier pointer connections are dropped first, so repeated calls never leave two handlers
    // for one event.
    for (const auto& connection : std::as_const(pointerHandlers_))
        disconnect(connection);
    pointerHandlers_.clear();
    fEnabled = value;
    fNowClicked = false;
    fInd_Default = fInd_Normal;
    if (!fImage)
        return;
    SetHitTest(fImage, value);
    if (value) {
        auto* watcher = PointerWatcher::Of(fImage);
        pointerHandlers_ = {
            connect(watcher, &PointerWatcher::Entered, this, &TQVL_ImgLink::PointerEntered),
            connect(watcher, &PointerWatcher::Left, this, &TQVL_ImgLink::PointerLeft),
            connect(watcher, &PointerWatcher::Pressed, this, &TQVL_ImgLink::ButtonDown),
            connect(watcher, &PointerWatcher::Released, this, &TQVL_ImgLink::ButtonUp),
        };
    } else {
        // A disabled link also loses its active state and falls back to the normal image.
        fActive = false;
        ShowImage(fInd_Normal);
    }
}

void TQVL_ImgLink::SetActive(bool value) {
    fActive = value;
    fInd_Default = value ? fInd_Active : fInd_Normal;
    ShowImage(fInd_Default);
    // Group -1 means no group; otherwise every other link in the same group drops back to normal,
    // e.g. activating one of three links in group 2 clears the other two.
    if (fGroup == -1)
        return;
    for (TQVL_ImgLink* other : std::as_const(registry_.fList_ImgLink))
        if (other != this && other->fGroup == fGroup)
            other->SetInactiveInGroup();
}

void TQVL_ImgLink::SetInactiveInGroup() {
    fActive = false;
    fInd_Default = fInd_Normal;
    ShowImage(fInd_Normal);
}

void TQVL_ImgLink::PointerEntered() {
    if (!fNowClicked)
        ShowImage(fInd_MouseOn);
}

void TQVL_ImgLink::PointerLeft() {
    fNowClicked = false;
    ShowImage(fInd_Default);
}

void TQVL_ImgLink::ButtonDown() {
    fNowClicked = true;
    ShowImage(fInd_Pressed);
    // The click is reported on the press, not the release; the pressed image stays until the
    // button is released or the pointer leaves.
    if (const NotifyEvent handler = fOnClick)
        handler(this);
}

void TQVL_ImgLink::ButtonUp() {
    fNowClicked = false;
    ShowImage(fInd_Default);
}

void TQVL_ImgLink::InsertIn(QWidget* nObject) {
    if (!fImage || !nObject)
        return;
    fImage->setParent(nObject);
    QLayout* layout = nObject->layout();
    // A container without a layout gets a margin-free vertical one, so the glyph fills it.
    if (!layout) {
        layout = new QVBoxLayout(nObject);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(fImage);
    fImage->show();
}

void TQVL_ImgLink::SetTagAndGroup(int nTag, int nGroup) {
    fTag = nTag;
    if (fImage)
        fImage->setProperty("Tag", nTag);
    fGroup = nGroup;
}

void TQVL_ImgLink::SetHint(const QString& nHint) {
    if (fImage)
        fImage->setToolTip(nHint);
}

void TQVL_ImgLink::RemoveAndFree() {
    // Leaving the list first keeps the registry's destructor from deleting this link a second
    // time; deleteLater waits for the event loop, so a link removed from inside its own handler is
    // not destroyed during that call.
    registry_.fList_ImgLink.removeOne(this);
    fOnClick = {};
    if (fImage)
        fImage->hide();
    deleteLater();
}

// ---- text link ----

TQVL_TextLink::TQVL_TextLink(TQVL_Controls& registry, int nImgIndex, int nImgSize, const QString& nText,
                             NotifyEvent nOnClick, QObject* ClickSender)
    : registry_(registry) {
    // A null handler or sender leaves the current ones in place.
    if (nOnClick)
        fOnClick = std::move(nOnClick);
    if (ClickSender)
        fClickSender = ClickSender;

    fImage = new Glyph();
    fImage->resize(nImgSize, nImgSize);
    fImage->SetImages(registry_.fImgs_TextLink);
    fImage->SetImageIndex(nImgIndex);
    SetHitTest(fImage, true);
    fImage->SetOpacity(kLinkOpacity);
    SetHandCursor(fImage, registry_.fTextHandLink);

    fLabel = new QLabel();
    fLabel->setTextFormat(Qt::PlainText);
    fLabel->setWordWrap(false);
    fLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The 500-pixel width is temporary: SetCaption below shrinks the label to its text.
    fLabel->resize(500, nImgSize);
    SetCaption(nText);
    SetHitTest(fLabel, true);
    SetWidgetOpacity(fLabel, kLinkOpacity);
    SetHandCursor(fLabel, registry_.fTextHandLink);

    // Glyph and label share one set of reactions, so hovering either part brightens both and
    // clicking either part clicks the link.
    for (QWidget* part : {static_cast<QWidget*>(fImage.data()), static_cast<QWidget*>(fLabel.data())}) {
        auto* watcher = PointerWatcher::Of(part);
        connect(watcher, &PointerWatcher::Entered, this, [this] {
            SetWidgetOpacity(fImage, 1.0);
            SetWidgetOpacity(fLabel, 1.0);
        });
        connect(watcher, &PointerWatcher::Left, this, [this] {
            SetWidgetOpacity(fImage, kLinkOpacity);
            SetWidgetOpacity(fLabel, kLinkOpacity);
        });
        // The click is queued until the pointer event has returned, so its handler may hide or
        // remove the link safely.
        connect(watcher, &PointerWatcher::Clicked, this,
                [this] { QMetaObject::invokeMethod(this, &TQVL_TextLink::Click, Qt::QueuedConnection); });
    }
    registry_.fList_TextLink.append(this);
}

TQVL_TextLink::~TQVL_TextLink() {
    delete fImage.data();
    delete fLabel.data();
}

void TQVL_TextLink::Click() {
    // A set file or address is opened before the handler runs.
    if (!fOpenFile.isEmpty())
        OpenURL(fOpenFile);
    if (const NotifyEvent handler = fOnClick)
        handler(fClickSender.data());
}

void TQVL_TextLink::InsertIn(QWidget* nObject) {
    if (fImage)
        fImage->setParent(nObject);
    if (fLabel)
        fLabel->setParent(nObject);
    ApplyVisibility();
}

void TQVL_TextLink::ApplyVisibility() {
    // A widget without a parent would open as a window of its own.
    if (fImage)
        fImage->setVisible(visible_ && fImage->parentWidget());
    if (fLabel)
        fLabel->setVisible(visible_ && fLabel->parentWidget());
}

void TQVL_TextLink::SetPosition(int nLeft, int nTop) {
    if (!fImage || !fLabel)
        return;
    fImage->move(nLeft, nTop);
    const int glyphWidth = fImage->width();
    // Half a pixel lower rounds to the glyph's own top on a whole-pixel grid.
    const int labelTop = registry_.fIncTextLink ? nTop : nTop - 1;
    // The label starts a third of the glyph's width to the right of the glyph, e.g. an 18-pixel
    // glyph puts the label at nLeft + 18 + 6.
    fLabel->move(nLeft + glyphWidth + qRound(glyphWidth / 3.0), labelTop);
}

void TQVL_TextLink::SetCaption(const QString& nText) {
    if (!fLabel)
        return;
    fLabel->setText(nText);
    // Width follows the text; the height set at construction is kept.
    fLabel->resize(fLabel->sizeHint().width(), fLabel->height());
}

void TQVL_TextLink::SetImageIndex(int nIndex) {
    if (fImage)
        fImage->SetImageIndex(nIndex);
}

void TQVL_TextLink::SetLinkObject(QObject* Sender) {
    fClickSender = Sender;
}

void TQVL_TextLink::SetOnClick(NotifyEvent Notif, QObject* Sender) {
    // A null notification is ignored entirely, and the sender is kept too.
    if (!Notif)
        return;
    fOnClick = std::move(Notif);
    fClickSender = Sender;
}

void TQVL_TextLink::SetCursorHand(bool nSet) {
    if (fImage)
        SetHandCursor(fImage, nSet);
    if (fLabel)
        SetHandCursor(fLabel, nSet);
}

void TQVL_TextLink::Hide() {
    visible_ = false;
    if (fImage) {
        // A hidden glyph is also made transparent and stops taking hits, so it cannot be clicked
        // while hidden.
        SetHitTest(fImage, false);
        fImage->SetOpacity(0.0);
    }
    ApplyVisibility();
}

void TQVL_TextLink::Show() {
    visible_ = true;
    if (fImage) {
        SetHitTest(fImage, true);
        // Showing restores the resting opacity, not the brighter hover level.
        fImage->SetOpacity(kLinkOpacity);
    }
    ApplyVisibility();
}

void TQVL_TextLink::RemoveAndFree() {
    registry_.fList_TextLink.removeOne(this);
    fOnClick = {};
    visible_ = false;
    // Hiding both parts at once means a link waiting for deletion never shows.
    ApplyVisibility();
    deleteLater();
}

// ---- registry ----

TQVL_Controls::~TQVL_Controls() {
    // The lists are emptied before the deletes, so the registry holds no pointers to deleted links
    // while qDeleteAll runs.
    const auto imgLinks = std::exchange(fList_ImgLink, {});
    qDeleteAll(imgLinks);
    const auto textLinks = std::exchange(fList_TextLink, {});
    qDeleteAll(textLinks);
}

TQVL_TextLink* TQVL_Controls::GetTextLinkByName(const QString& nWhatName) const {
    // An empty name matches nothing; otherwise the first link added with that name wins.
    if (nWhatName.isEmpty())
        return nullptr;
    for (TQVL_TextLink* link : fList_TextLink)
        if (link->MyName() == nWhatName)
            return link;
    return nullptr;
}

void TQVL_Controls::FST_GlyButton(Glyph* gly, NotifyEvent nClick) {
    MakeButton(gly, std::move(nClick));
}

void TQVL_Controls::FST_LabelButton(QLabel* Lbl, NotifyEvent nClick) {
    MakeButton(Lbl, std::move(nClick));
}

void TQVL_Controls::FST_GlyClick(Glyph* nGl, NotifyEvent onCl) {
    SetHitTest(nGl, true);
    // Only the click handler is set: there is no hand cursor, and hover fading stays as it was.
    ButtonBehaviour::Of(nGl)->onClick = std::move(onCl);
}

void TQVL_Controls::FST_SetLabelMargins(QLabel* nLabel, int iTop, int iBottom, int iLeft, int iRight) {
    nLabel->setContentsMargins(iLeft, iTop, iRight, iBottom);
}

void TQVL_Controls::FST_SetPopup(QWidget* pp, QWidget* ly) {
    // The content is placed at the popup's origin and the popup is sized to fit it.
    ly->setParent(pp);
    ly->move(0, 0);
    pp->resize(ly->size());
    ly->show();
}

void TQVL_Controls::FST_AddSeporatorToMenu(QListWidget* nLb, int iIndex) {
    // The separator is a 2-pixel item that cannot be selected, tinted with the list's Mid colour
    // at 40% alpha.
    auto* separator = new QListWidgetItem();
    separator->setFlags(Qt::NoItemFlags);
    separator->setSizeHint(QSize(0, 2));
    QColor line = nLb->palette().color(QPalette::Mid);
    line.setAlphaF(0.4f);
    separator->setBackground(line);
    nLb->insertItem(iIndex, separator);
}
