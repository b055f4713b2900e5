#pragma once

#include <QString>

#include <functional>

// Writes one line to the application log. Until the log file is set up, lines go to the
// installed sink, or to Qt's warning output.
void LogIt(const QString& text);
void SetLogSink(std::function<void(const QString&)> sink);
