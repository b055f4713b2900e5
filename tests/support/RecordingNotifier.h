#pragma once

#include "core/store/Notifier.h"

#include <QString>

#include <vector>

// A notifier that keeps every popup the model asks for, so tests can check titles, texts and icons.
struct Popup {
    QString title;
    QString text;
    int icon;
};

class RecordingNotifier final : public Notifier {
public:
    void New_Simple(const QString& title, const QString& text, int icon) override {
        popups.push_back({title, text, icon});
    }
    std::vector<Popup> popups;
};
