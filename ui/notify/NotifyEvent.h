#pragma once

#include <functional>

class QObject;

// A click or similar event handed to its handler with the object it concerns (the link, the
// glyph, or an object the caller chose). An empty function means "no handler".
using NotifyEvent = std::function<void(QObject* sender)>;
