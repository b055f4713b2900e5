#pragma once

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Pointer events delivered straight to a widget, as the window system would.
namespace pointer {

inline void Enter(QWidget* widget) {
    const QPointF at(2, 2);
    QEnterEvent event(at, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &event);
}

inline void Leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

inline void Press(QWidget* widget, QPointF at = {2, 2}) {
    QMouseEvent event(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

inline void Release(QWidget* widget, QPointF at = {2, 2}) {
    QMouseEvent event(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

inline void Click(QWidget* widget) {
    Press(widget);
    Release(widget);
}

// Runs what the events queued (deferred clicks, deleteLater).
inline void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A click of the left button at a point of the screen, `afterMs` after the one before, as the
// window system delivers it to `window`: the widget under the pointer then takes the press, and
// two clicks close in time and place make a double click.
inline void ClickThroughTheWindow(QWindow* window, const QPoint& global, int afterMs) {
    const QPointF local = window->mapFromGlobal(QPointF(global));
    QTest::lastMouseTimestamp += afterMs;
    qt_handleMouseEvent(window, local, QPointF(global), Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, QTest::lastMouseTimestamp);
    Settle();
    QTest::lastMouseTimestamp += 20;
    qt_handleMouseEvent(window, local, QPointF(global), Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, QTest::lastMouseTimestamp);
    Settle();
}

} // namespace pointer
