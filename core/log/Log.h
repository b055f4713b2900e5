#pragma once

#include <QString>

#include <functional>

// Writes one line to the application log. Until the log file is set up, lines go to the
// installed sink, or to Qt's warning output.
void LogIt(const QString& text);
// The log phrase followed by why it happened ("DB Save XML: No space left on device"); the
// phrase alone when there is no reason.
void LogIt(const QString& text, const QString& reason);
void SetLogSink(std::function<void(const QString&)> sink);
