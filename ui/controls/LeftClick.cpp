/*
 * Makes a widget clickable: a filter parented to the widget runs the callback on a left-button
 * release inside its rectangle and swallows that release.
 */
#include "ui/controls/LeftClick.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

class LeftClickFilter : public QObject {
public:
    LeftClickFilter(QWidget* widget, std::function<void()> onClick)
        : QObject(widget), widget_(widget), onClick_(std::move(onClick)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A release after dragging out of the widget, another button, or an empty callback
            // falls through, and presses always reach the widget.
            if (mouse->button() == Qt::LeftButton && widget_->rect().contains(mouse->position().toPoint()) &&
                onClick_) {
                onClick_();
                return true;
            }
        }
        return false;
    }

private:
    QWidget* widget_;
    std::function<void()> onClick_;
};

} // namespace

void OnLeftClick(QWidget* widget, std::function<void()> onClick) {
    if (!widget)
        return;
    widget->setCursor(Qt::PointingHandCursor);
    widget->installEventFilter(new LeftClickFilter(widget, std::move(onClick)));
}
