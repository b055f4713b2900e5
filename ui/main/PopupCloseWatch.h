#pragma once

#include <QObject>

#include <functional>

// Tells when a popup of the application (a menu, a callout) has closed, once the events of its
// closing are over: a menu hides before its entry acts, and what waited for the menu must find
// the entry's work done.
class PopupCloseWatch final : public QObject {
public:
    explicit PopupCloseWatch(std::function<void()> closed, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> closed_;
};
