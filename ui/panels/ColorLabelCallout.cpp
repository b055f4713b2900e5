/*
 * Builds one hidden, colour-filled box per slot of boxes_, each slot's colour taken from
 * LabelPatternColors in order. Open shows and captions only the boxes whose colour is among the
 * choices, sizes each by its caption, lets PlaceLabelBoxes lay them out within kWidth and shows
 * the popup near the given point. A click on a box closes the popup and hands its colour to the
 * callback from the latest Open.
 */
#include "ui/panels/ColorLabelCallout.h"

#include "ui/controls/CalloutPlace.h"
#include "ui/controls/LeftClick.h"
#include "ui/controls/WidgetOpacity.h"
#include "ui/logic/pages/LabelPatternMarks.h"
#include "ui/logic/panels/TaskEditorPills.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

#include <iterator>

namespace {

constexpr int kBoxHeight = 26;
// Opacity of a box not under the pointer; Open sets it again, so a box left bright when the popup
// last closed starts dim.
constexpr qreal kBoxResting = 0.6;

// A box of one label's colour; brightens under the pointer.
class LabelBox : public QWidget {
public:
    LabelBox(QWidget* parent, TLabelColors color) : QWidget(parent), color_(color) {
        SetWidgetOpacity(this, kBoxResting);
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Enter)
            SetWidgetOpacity(this, 1);
        else if (event->type() == QEvent::Leave)
            SetWidgetOpacity(this, kBoxResting);
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(BaseColorBlock(color_)));
        painter.drawRoundedRect(QRectF(rect()), 5, 5);
    }

private:
    TLabelColors color_;
};

} // namespace

ColorLabelCallout::ColorLabelCallout(QWidget* parent) : QFrame(parent, Qt::Popup) {
    setObjectName(QStringLiteral("ppColorLabelAdd"));
    setFrameShape(QFrame::StyledPanel);
    cpColorLabelAdd = new QWidget(this);
    cpColorLabelAdd->setObjectName(QStringLiteral("cpColorLabelAdd"));
    // Box n gets the object name CL(n+1), the Tag n+1 and the colour LabelPatternColors[n], so CL1
    // holds the pattern's first colour.
    for (std::size_t n = 0; n < boxes_.size(); ++n) {
        const TLabelColors color = LabelPatternColors[n];
        auto* box = new LabelBox(cpColorLabelAdd, color);
        box->setObjectName(QStringLiteral("CL%1").arg(n + 1));
        box->setProperty("Tag", int(n + 1));
        auto* caption = new QLabel(box);
        caption->setTextFormat(Qt::PlainText);
        caption->setAlignment(Qt::AlignCenter);
        caption->setStyleSheet(QStringLiteral("color: white;"));
        // The caption lets the mouse through, so the box itself gets the press and the Enter and
        // Leave that brighten it.
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        OnLeftClick(box, [this, color] {
            close();
            // A copy is called, so a callback that reopens the callout and replaces chosen_ does
            // not destroy the function it is running; an empty callback is skipped.
            if (const auto chosen = chosen_)
                chosen(color);
        });
        box->hide();
        boxes_[n] = box;
        captions_[n] = caption;
    }
}

bool ColorLabelCallout::Open(const QList<CardLabelChoice>& choices, QPoint globalPos,
                             std::function<void(TLabelColors)> chosen) {
    QList<int> widths;
    QList<int> shown;
    for (std::size_t n = 0; n < boxes_.size(); ++n) {
        boxes_[n]->hide();
        // Only the first choice of a colour captions its box; choices whose colour is not in the
        // pattern are ignored.
        for (const CardLabelChoice& choice : choices) {
            if (choice.color != LabelPatternColors[n])
                continue;
            captions_[n]->setText(choice.title);
            widths.append(LabelBoxWidth(captions_[n]->fontMetrics().horizontalAdvance(choice.title)));
            shown.append(int(n));
            break;
        }
    }
    // With no matching choice every box stays hidden, nothing is shown and chosen_ keeps its old
    // callback.
    if (shown.isEmpty())
        return false;
    const CalloutPlacement placement = PlaceLabelBoxes(widths, kWidth);
    // widths, shown and placement.places run in step: entry i belongs to the i-th shown box in
    // pattern order.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QWidget* box = boxes_[std::size_t(shown[i])];
        box->setGeometry(QRect(placement.places[i], QSize(widths[i], kBoxHeight)));
        captions_[std::size_t(shown[i])]->setGeometry(box->rect());
        SetWidgetOpacity(box, kBoxResting);
        box->show();
    }
    cpColorLabelAdd->setGeometry(0, 0, kWidth, placement.height);
    setFixedSize(kWidth, placement.height);
    chosen_ = std::move(chosen);
    // Placed once shown, when its frame is known.
    show();
    MoveCalloutInside(*this, globalPos, parentWidget());
    return true;
}
