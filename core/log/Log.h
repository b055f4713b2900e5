#pragma once

#include <QString>

#include <functional>

// Writes one line to the application log. Until the log file is set up, lines go to the
// installed sink, or to Qt's warning output.
void LogIt(const QString& text);
// The log phrase followed by why it happened ("DB Save XML: No space left on device"); the
// phrase alone when there is no reason.
void LogIt(const QString& text, const QString& reason);
// Any thread may log and set the sink; a sink may be called from several threads at once, and
// still for a line begun before it was replaced.
void SetLogSink(std::function<void(const QString&)> sink);
