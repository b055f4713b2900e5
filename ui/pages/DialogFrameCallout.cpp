/*
 * Builds on first use a popup in the control's window, holding a painted callout panel with a
 * word-wrapped label and a drop shadow. Each ShowAt sizes it and places it again above the target.
 * ShowAt records the target before Build and Place, because Place reads lblInfo_ and target_.
 * While the popup shows, an application-wide event filter hides it on any mouse press. Hide and
 * the destructor remove the filter, and watching_ keeps it installed at most once.
 */
#include "ui/pages/DialogFrameCallout.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int kPanelWidth = 197;
constexpr int kPanelMinHeight = 82;
constexpr int kPointerWidth = 23;
constexpr int kPointerLength = 10;
constexpr int kMarginLeft = 10;
constexpr int kMarginTop = 10;
constexpr int kMarginBottom = 10;
constexpr int kLabelMarginRight = 10;
constexpr int kLabelMarginBottom = 12;

// The callout's body with its pointer at the bottom centre.
class CalloutPanel : public QWidget {
public:
    explicit CalloutPanel(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("cpInfo"));
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The body leaves the pointer's 10 free at the bottom; the half-pixel inset keeps the
        // one-pixel pen inside the widget and sharp.
        const QRectF body(0.5, 0.5, width() - 1.0, height() - kPointerLength - 1.0);
        QPainterPath path;
        path.addRoundedRect(body, 6, 6);
        const qreal centre = width() / 2.0;
        QPainterPath pointer;
        // The pointer's base starts one pixel inside the body, so the union has no seam.
        pointer.moveTo(centre - kPointerWidth / 2.0, body.bottom() - 1);
        pointer.lineTo(centre, body.bottom() + kPointerLength);
        pointer.lineTo(centre + kPointerWidth / 2.0, body.bottom() - 1);
        pointer.closeSubpath();
        // Uniting the shapes lets the pen draw one outline around both, with no line across the
        // pointer's base.
        path = path.united(pointer);
        painter.setPen(QColor(0x5A, 0x67, 0x70));
        painter.setBrush(QColor(0x37, 0x43, 0x4A));
        painter.drawPath(path);
    }
};

} // namespace

DialogFrameCallout::DialogFrameCallout(QObject* parent) : QObject(parent) {}

DialogFrameCallout::~DialogFrameCallout() {
    if (watching_)
        qApp->removeEventFilter(this);
    // The QPointer is null if the window already deleted the popup, and deleting null does
    // nothing.
    delete ppInfo_;
}

void DialogFrameCallout::Build(QWidget* window) {
    // Built once; a control in another window only moves the popup there.
    if (ppInfo_) {
        if (ppInfo_->parentWidget() != window)
            ppInfo_->setParent(window);
        return;
    }
    ppInfo_ = new QWidget(window);
    ppInfo_->setObjectName(QStringLiteral("ppInfo"));
    auto* fill = new QVBoxLayout(ppInfo_);
    fill->setContentsMargins(0, 0, 0, 0);
    auto* cpInfo = new CalloutPanel(ppInfo_);
    fill->addWidget(cpInfo);
    auto* inner = new QVBoxLayout(cpInfo);
    // The bottom margin adds the pointer's length, so the label stays inside the body.
    inner->setContentsMargins(kMarginLeft, kMarginTop, 0, kMarginBottom + kPointerLength);
    lblInfo_ = new QLabel(cpInfo);
    lblInfo_->setObjectName(QStringLiteral("lblInfo"));
    lblInfo_->setAlignment(Qt::AlignCenter);
    lblInfo_->setWordWrap(true);
    lblInfo_->setContentsMargins(0, 0, kLabelMarginRight, kLabelMarginBottom);
    lblInfo_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    inner->addWidget(lblInfo_);
    auto* shadow = new QGraphicsDropShadowEffect(ppInfo_);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 110));
    ppInfo_->setGraphicsEffect(shadow);
}

void DialogFrameCallout::Place() {
    // Long messages grow the panel downwards rather than being cut.
    const int textWidth = kPanelWidth - kMarginLeft - kLabelMarginRight;
    // The text gets 197 - 10 - 10 = 177; the label is asked with 187 because its own right margin
    // of 10 counts in its width. The height is max(82, text + 30): a 40 tall text gives 82 and a
    // 70 tall one gives 100.
    const int textHeight = lblInfo_->heightForWidth(textWidth + kLabelMarginRight);
    const int height = std::max(kPanelMinHeight, textHeight + kMarginTop + kMarginBottom + kPointerLength);
    ppInfo_->resize(kPanelWidth, height);
    QWidget* window = ppInfo_->parentWidget();
    // The top centre of the target in the window's coordinates.
    const QPoint top = target_->mapTo(window, QPoint(target_->width() / 2, 0));
    int x = top.x() - kPanelWidth / 2;
    int y = top.y() - height;
    // The panel stays inside the window's width (x = 0 when the window is narrower than 197). With
    // no room above the target, it sits at the window's top edge.
    x = std::clamp(x, 0, std::max(0, window->width() - kPanelWidth));
    y = std::max(0, y);
    ppInfo_->move(x, y);
}

void DialogFrameCallout::ShowAt(const QString& text, QWidget* control) {
    if (!control)
        return;
    target_ = control;
    Build(control->window());
    lblInfo_->setText(text);
    Place();
    ppInfo_->show();
    ppInfo_->raise();
    if (!watching_) {
        qApp->installEventFilter(this);
        watching_ = true;
    }
}

void DialogFrameCallout::Hide() {
    if (watching_) {
        qApp->removeEventFilter(this);
        watching_ = false;
    }
    if (ppInfo_)
        ppInfo_->hide();
}

bool DialogFrameCallout::IsOpen() const {
    return ppInfo_ && !ppInfo_->isHidden();
}

bool DialogFrameCallout::eventFilter(QObject* watched, QEvent* event) {
    // Any press closes it, the callout itself included: it carries nothing to click.
    if (event->type() == QEvent::MouseButtonPress)
        Hide();
    // The filter never consumes the press, so the click still reaches what it was aimed at.
    return QObject::eventFilter(watched, event);
}
