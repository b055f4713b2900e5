#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

QClipboard* ClipboardService() {
    // QGuiApplication::clipboard() must not be called from a plain QCoreApplication or none.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard();
}

} // namespace

void SetClipboardText(const QString& text) {
    if (QClipboard* clipboard = ClipboardService())
        clipboard->setText(text);
}

QString GetClipboardText() {
    if (QClipboard* clipboard = ClipboardService())
        return clipboard->text();
    return QString();
}
