#pragma once

#include <QString>

// The system clipboard as plain text. Without a QGuiApplication there is no clipboard:
// setting does nothing and reading gives an empty text.
void SetClipboardText(const QString& text);
QString GetClipboardText();
