#pragma once

#include <QUrl>

// Where the program may send a request: https, or plain http to a loopback host (the tests' fake
// servers); never an address carrying a user name or password.
bool IsSecureOrLoopbackAddress(const QUrl& url);
