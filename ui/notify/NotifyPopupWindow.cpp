/*
 * Draws the popup notification window and its countdown ring. The window is a frameless,
 * always-on-top tool window that takes no focus and deletes itself when closed. It holds a title
 * bar with a label and a close glyph, and a content area with an icon, a word-wrapped plain-text
 * message and a hidden ring in the icon's place. It emits FirstShown on its first show and Closing
 * on its first close; the popup item uses these to start its show timer and to clean up. Presses
 * on the title bar move the window.
 */
#include "ui/notify/NotifyPopupWindow.h"

#include "ui/controls/Glyph.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr int kTitleBarHeight = 36;
constexpr int kPanelMargin = 2;
constexpr int kTextLeft = 64;
constexpr int kTextTop = 14;
constexpr int kTextRightMargin = 16;

const QColor kFrameColour(0x1B, 0x22, 0x26);
const QColor kTitleBarColour(0x2A, 0x35, 0x3B);
const QColor kContentColour(0x4B, 0x5A, 0x62);
const QColor kTitleTextColour(0xFF, 0xFF, 0xFF);
const QColor kTextColour(0xE6, 0xEC, 0xEF);

void Fill(QWidget* widget, const QColor& background, const QColor& text) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

CountdownRing::CountdownRing(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fArcActive"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CountdownRing::SetSweep(int degrees) {
    // Clamps to 0..360 and repaints only on a change, so a tick that rounds to the same angle
    // causes no paint.
    degrees = qBound(0, degrees, 360);
    if (degrees == sweep_)
        return;
    sweep_ = degrees;
    update();
}

void CountdownRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The rectangle is inset by 2 so the 4-pixel arc pen is not clipped at the widget's edge.
    const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
    QColor back(0x71, 0x71, 0x71);
    back.setAlphaF(0.25f);
    painter.setPen(QPen(back, 2));
    painter.drawEllipse(ring);
    // Qt counts angles anticlockwise from three o'clock in 1/16 degree: start at twelve, go clockwise.
    painter.setPen(QPen(QColor(0x33, 0x98, 0xFE), 4, Qt::SolidLine, Qt::RoundCap));
    // A sweep of 90 draws the arc from twelve to three o'clock.
    painter.drawArc(ring, 90 * 16, -sweep_ * 16);
}

NotifyPopupWindow::NotifyPopupWindow(int width, int height)
    : QWidget(nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("fForm"));
    // Showing without activation and refusing focus keep a popup from taking the keyboard from the
    // window in use.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Because Qt deletes the widget after the close, the item drops its pointer in WindowClosing.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    Fill(this, kFrameColour, kTextColour);
    setFixedSize(width, height);

    auto* panel = new QVBoxLayout(this);
    panel->setObjectName(QStringLiteral("fLyAll"));
    // The 2-pixel margins let the frame colour show as a border around the title bar and the
    // content.
    panel->setContentsMargins(kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin);
    panel->setSpacing(0);

    fTopPanel = new QWidget(this);
    fTopPanel->setObjectName(QStringLiteral("fTopPanel"));
    fTopPanel->setFixedHeight(kTitleBarHeight);
    Fill(fTopPanel, kTitleBarColour, kTitleTextColour);
    auto* titleRow = new QHBoxLayout(fTopPanel);
    titleRow->setContentsMargins(8, 0, 12, 0);
    titleRow->setSpacing(8);

    fTopLabel = new QLabel(fTopPanel);
    fTopLabel->setObjectName(QStringLiteral("fTopLabel"));
    fTopLabel->setTextFormat(Qt::PlainText);
    QFont titleFont = fTopLabel->font();
    titleFont.setBold(true);
    fTopLabel->setFont(titleFont);
    titleRow->addWidget(fTopLabel, 1);

    fTopIcon = new Glyph(fTopPanel);
    fTopIcon->setObjectName(QStringLiteral("fTopIcon"));
    fTopIcon->setFixedSize(18, 18);
    fTopIcon->setCursor(Qt::PointingHandCursor);
    titleRow->addWidget(fTopIcon, 0, Qt::AlignVCenter);

    fContent = new QWidget(this);
    fContent->setObjectName(QStringLiteral("fContent"));
    Fill(fContent, kContentColour, kTextColour);

    panel->addWidget(fTopPanel);
    panel->addWidget(fContent, 1);

    // The icon and message are placed by fixed geometry in the content area, not by the layout.
    // The message starts at x 64, to the right of the 32-pixel icon at x 16.
    fIcon = new Glyph(fContent);
    fIcon->setObjectName(QStringLiteral("fIcon"));
    fIcon->setGeometry(16, 16, 32, 32);

    fLabel = new QLabel(fContent);
    fLabel->setObjectName(QStringLiteral("fLabel"));
    fLabel->setTextFormat(Qt::PlainText);
    fLabel->setWordWrap(true);
    fLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTextHeight(70);

    fArcActive = new CountdownRing(fContent);
    fArcActive->setGeometry(16, 16, 32, 32);
    fArcActive->hide();

    // Only the title bar and its label are watched, so presses on the close glyph, the link or the
    // message do not start a drag.
    fTopPanel->installEventFilter(this);
    fTopLabel->installEventFilter(this);
}

void NotifyPopupWindow::SetPopupHeight(int height) {
    setFixedHeight(height);
}

void NotifyPopupWindow::SetTextHeight(int height) {
    // The width follows the window's: with 320, the label is 320 - 64 - 16 = 240 wide.
    fLabel->setGeometry(kTextLeft, kTextTop, width() - kTextLeft - kTextRightMargin, height);
}

int NotifyPopupWindow::TextHeightNeeded() const {
    // The height the wrapped message needs at the label's current width, so SetTextHeight must run
    // first.
    return fLabel->heightForWidth(fLabel->width());
}

void NotifyPopupWindow::SetMessage(const QString& text) {
    // A plain-text label breaks lines only at LF; a CR alone would show as a space.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // CRLF is replaced first; handling lone CRs first would turn each CRLF into two line breaks.
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    fLabel->setText(lines);
}

void NotifyPopupWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Later shows, after a hide, emit nothing.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    emit FirstShown();
}

void NotifyPopupWindow::closeEvent(QCloseEvent* event) {
    // The close is always accepted. closing_ keeps Closing from being emitted twice if another
    // close arrives before the deletion.
    event->accept();
    if (closing_)
        return;
    closing_ = true;
    emit Closing();
}

// A press on the title bar drags the window: by the window manager where it can, else by hand.
bool NotifyPopupWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // When the platform starts a system move, it takes over the drag, and the move events here
        // stay unused.
        if (windowHandle() && windowHandle()->startSystemMove())
            return true;
        dragging_ = true;
        // The offset from the window's corner to the press point keeps the window from jumping as
        // it follows the pointer.
        dragOffset_ = mouse->globalPosition().toPoint() - pos();
        return true;
    }
    case QEvent::MouseMove:
        if (dragging_) {
            move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - dragOffset_);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // The release ends a manual drag and still passes on to the base filter.
        dragging_ = false;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
