#include "ui/pages/DialogFrameKeys.h"

#include <QKeyEvent>
#include <QWidget>

DialogFieldKey DialogFieldKeyOf(int key) {
    switch (key) {
    case Qt::Key_Escape:
        return DialogFieldKey::Cancel;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return DialogFieldKey::Next;
    default:
        return DialogFieldKey::None;
    }
}

DialogFrameKeys::DialogFrameKeys(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {}

void DialogFrameKeys::Watch(QWidget* field) {
    if (!field)
        return;
    // Installing again would only move the filter to the front; drop the old one first.
    field->removeEventFilter(this);
    field->installEventFilter(this);
}

bool DialogFrameKeys::eventFilter(QObject* watched, QEvent* event) {
    const bool override = event->type() == QEvent::ShortcutOverride;
    if (!override && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const DialogFieldKey key = DialogFieldKeyOf(static_cast<QKeyEvent*>(event)->key());
    auto* field = qobject_cast<QWidget*>(watched);
    if (key == DialogFieldKey::None || !field || !handler_)
        return QObject::eventFilter(watched, event);
    if (override) {
        // The field's Esc and Enter come before the window's shortcuts on the same keys.
        event->accept();
        return false;
    }
    return handler_(field, key);
}
