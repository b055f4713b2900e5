#pragma once

#include <QObject>

class QWidget;

// Turns the pointer events of any widget (a plain label, a glyph) into signals, so it can act as
// a link or a button without a subclass. It lives as the widget's child.
class PointerWatcher : public QObject {
    Q_OBJECT
public:
    // The watcher of `widget`, made on first use.
    static PointerWatcher* Of(QWidget* widget);

signals:
    void Entered();
    void Left();
    // Left button down and up on the widget.
    void Pressed();
    void Released();
    // Left button released over the widget after it was pressed there.
    void Clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PointerWatcher(QWidget* widget);

    bool pressed_ = false;
};
