#pragma once

#include <QFrame>

#include <functional>

// A popup frame that reports its closing, however it happens (a choice, Escape, a click outside).
class ClosingPopup : public QFrame {
public:
    ClosingPopup(QWidget* parent, std::function<void()> closed);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    std::function<void()> closed_;
};
