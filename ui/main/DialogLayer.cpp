#include "ui/main/DialogLayer.h"

#include "ui/controls/PaintedPlace.h"
#include "ui/notify/Notify.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The page background and the dim of the window under the layer.
const QColor kDimColor(0, 0, 0, 200);
const QColor kPageColor(0x4B, 0x5A, 0x62);
constexpr qreal kPageCornerRadius = 10;

// Paints the dim and hands a press on itself (not on the page) to the layer.
class DimArea : public QWidget {
public:
    DimArea(QWidget* parent, std::function<void()> onPress) : QWidget(parent), onPress_(std::move(onPress)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), kDimColor);
    }
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        // A press aimed at a popup notice (there, or gone from there a moment ago) is no press on
        // the dim: closing a notice must not cancel the page beneath it.
        if (NotifyManager && NotifyManager->PopupAt(event->globalPosition().toPoint()))
            return;
        if (event->button() == Qt::LeftButton)
            onPress_();
    }
    // Nothing under the layer may see the rest of a press either.
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }

private:
    std::function<void()> onPress_;
};

} // namespace

DialogLayer::DialogLayer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("lyDialogBlack"));
    dim_ = new DimArea(this, [this] { emit cancelRequested(); });
    dim_->setObjectName(QStringLiteral("rctBlack"));
    realDialog_ = new PaintedPlace(kPageColor, kPageCornerRadius, dim_);
    realDialog_->setObjectName(QStringLiteral("lyRealDialog"));
    // Presses on the page's empty parts stay on the page and never count as a click on the dim.
    realDialog_->setAttribute(Qt::WA_NoMousePropagation);
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget*, QWidget* now) { KeepFocusInside(now); });
    hide();
}

DialogLayer::~DialogLayer() {
    disconnect(focusWatch_);
}

QRect DialogLayer::PageRect(QSize size, bool fixed, int w, int h) {
    if (fixed)
        return {(size.width() - w) / 2, (size.height() - h) / 2, w, h};
    return {w, h, std::max(0, size.width() - 2 * w), std::max(0, size.height() - 2 * h)};
}

void DialogLayer::ShowDialog(bool fixed, int w, int h) {
    fixed_ = fixed;
    w_ = w;
    h_ = h;
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    PlacePage();
    show();
    raise();
    // Focus left below (on the link that opened a page without fields) would keep Esc and Tab
    // from the page.
    KeepFocusInside(QApplication::focusWidget());
}

void DialogLayer::PlacePage() {
    dim_->setGeometry(rect());
    realDialog_->setGeometry(PageRect(size(), fixed_, w_, h_));
}

void DialogLayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlacePage();
}

void DialogLayer::keyPressEvent(QKeyEvent* event) {
    // Esc that no field of the page used cancels the page, as its close glyph does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        emit cancelRequested();
        return;
    }
    // Enter on a focused button of a page clicks it, as Space does: a button outside a dialog
    // window would let the key pass.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    auto* button = qobject_cast<QAbstractButton*>(window()->focusWidget());
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && button &&
        isAncestorOf(button) && button->isEnabled() && !qobject_cast<QCheckBox*>(button) &&
        !qobject_cast<QRadioButton*>(button)) {
        event->accept();
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

QList<QWidget*> DialogLayer::TabStops() const {
    QList<QWidget*> stops;
    // The focus chain is a ring; the guard keeps a broken one from looping.
    QWidget* widget = realDialog_->nextInFocusChain();
    for (int guard = 0; widget && widget != realDialog_ && guard < 10000; ++guard) {
        if (realDialog_->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            stops.append(widget);
        widget = widget->nextInFocusChain();
    }
    // Page by page as they lie in the page area: a page joins the window's focus chain at its end
    // when it first opens, after pages that lie above it.
    const QObjectList& pages = realDialog_->children();
    const auto placeOf = [this, &pages](const QWidget* stop) {
        while (stop->parentWidget() != realDialog_)
            stop = stop->parentWidget();
        return pages.indexOf(stop);
    };
    std::stable_sort(stops.begin(), stops.end(),
                     [&placeOf](const QWidget* a, const QWidget* b) { return placeOf(a) < placeOf(b); });
    return stops;
}

bool DialogLayer::focusNextPrevChild(bool next) {
    if (!isVisible())
        return QWidget::focusNextPrevChild(next);
    const QList<QWidget*> stops = TabStops();
    if (stops.isEmpty())
        return true;
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    qsizetype to = 0;
    if (at < 0)
        to = next ? 0 : stops.size() - 1;
    else
        to = (at + (next ? 1 : -1) + stops.size()) % stops.size();
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void DialogLayer::KeepFocusInside(QWidget* now) {
    if (!isVisible() || !now || now == this || isAncestorOf(now) || now->window() != window())
        return;
    const QList<QWidget*> stops = TabStops();
    if (!stops.isEmpty())
        stops.first()->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}
