#pragma once

#include <QString>

// Popup notifications as the model asks for them; the window layer shows them.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void New_Simple(const QString& title, const QString& text, int icon) = 0;
};

// The installed notifier; one that shows nothing until the window layer installs its own.
Notifier& CurrentNotifier();
// nullptr goes back to the silent one. The caller keeps ownership.
void SetCurrentNotifier(Notifier* notifier);
