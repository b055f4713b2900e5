#pragma once

#include <QString>

class QWidget;

// Plain modal windows for the few start-up messages that must reach the user before the dialog
// pages of the main window exist. The texts are shown as written, never as markup.

// A question with "Yes" and "No", "No" focused; true for "Yes".
bool AskYesNo(QWidget* parent, const QString& title, const QString& text);
// A message with a "Close" button.
void ShowMessage(QWidget* parent, const QString& title, const QString& text);
