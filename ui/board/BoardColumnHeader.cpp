/*
 * A column header widget that paints the group's colour bar, a bold elided title and a three-dot
 * menu glyph. It turns mouse events into signals: a left press on the glyph becomes menuClicked
 * and any other press becomes pressed. Releases become released, and moves with a button held
 * become pointerMoved. Hover over the glyph is tracked for its brightness and the cursor. Refresh
 * must be called again after the group's title or colour changes.
 */
#include "ui/board/BoardColumnHeader.h"

#include "core/tasks/Group.h"
#include "lang/LangTexts.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kInk(0xE3, 0xE7, 0xED);
constexpr int kGlyphWidth = 18;
constexpr qreal kGlyphRestOpacity = 0.6;

} // namespace

BoardColumnHeader::BoardColumnHeader(TZB_Group* group, bool isDefaultGroup, QWidget* parent)
    : QWidget(parent), group_(group), isDefault_(isDefaultGroup) {
    setObjectName(QStringLiteral("TopLayout"));
    // The header is 38 px plus a 6 px bottom margin, 44 px in all.
    setFixedHeight(HeaderHeight + BottomMargin);
    // Mouse tracking lets moves without a button update the glyph's hover state.
    setMouseTracking(true);
    setAcceptDrops(true);
    Refresh();
}

void BoardColumnHeader::Refresh() {
    if (!group_)
        return;
    title_ = group_->fTitle.isEmpty() ? lng_Group_DefaultGroup : group_->fTitle;
    // The group's colour is read as ARGB.
    color_ = QColor::fromRgba(group_->fColorGroup);
    setToolTip(title_);
    update();
}

QRect BoardColumnHeader::MenuGlyphRect() const {
    // The glyph is 18 px wide, 8 px from the right edge and below the bar. Example: at width 324
    // it starts at x 298.
    return QRect(width() - 8 - kGlyphWidth, BarHeight, kGlyphWidth, HeaderHeight - BarHeight);
}

void BoardColumnHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, width(), BarHeight), color_);
    p.fillRect(QRect(0, BarHeight, width(), HeaderHeight - BarHeight), QColor(0x25, 0x2A, 0x31));

    const QRect glyph = MenuGlyphRect();
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(kInk);
    // The title runs from x 8 to 4 px left of the glyph and is elided on the right to fit.
    const QRect titleRect(8, BarHeight, glyph.left() - 4 - 8, HeaderHeight - BarHeight);
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(title_, Qt::ElideRight, titleRect.width()));

    // The menu glyph: three dots, brighter under the pointer.
    p.setOpacity(glyphHovered_ ? 1.0 : kGlyphRestOpacity);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    const QPointF centre = QRectF(glyph).center();
    // Three dots, 5.5 px apart, centred on the glyph's rectangle.
    for (int i = -1; i <= 1; ++i)
        p.drawEllipse(QPointF(centre.x() + i * 5.5, centre.y()), 1.8, 1.8);
}

void BoardColumnHeader::mousePressEvent(QMouseEvent* event) {
    // A left press on the glyph opens the menu and is not reported as a press.
    if (event->button() == Qt::LeftButton && MenuGlyphRect().contains(event->position().toPoint())) {
        emit menuClicked(event->globalPosition().toPoint());
        return;
    }
    emit pressed(event->button());
}

void BoardColumnHeader::mouseReleaseEvent(QMouseEvent* event) {
    emit released(event->globalPosition().toPoint());
}

void BoardColumnHeader::mouseMoveEvent(QMouseEvent* event) {
    SetGlyphHovered(MenuGlyphRect().contains(event->position().toPoint()));
    // Hover is tracked on every move, but a move is reported only while a button is held.
    if (event->buttons() != Qt::NoButton)
        emit pointerMoved(event->globalPosition().toPoint());
}

void BoardColumnHeader::leaveEvent(QEvent*) {
    SetGlyphHovered(false);
}

void BoardColumnHeader::SetGlyphHovered(bool hovered) {
    // Returning early keeps the cursor and repaint from being reset on every move. Only the
    // glyph's area is repainted.
    if (hovered == glyphHovered_)
        return;
    glyphHovered_ = hovered;
    setCursor(hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update(MenuGlyphRect());
}
