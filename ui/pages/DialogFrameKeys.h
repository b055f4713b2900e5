#pragma once

#include <QObject>

#include <functional>

class QWidget;

// What Esc and Enter mean in a page's field.
enum class DialogFieldKey { None, Cancel, Next };

// The meaning of `key` (a Qt::Key) in a page's field.
DialogFieldKey DialogFieldKeyOf(int key);

// Watches the key presses of page fields and hands Esc and Enter to the frame; the handler says
// whether it used the key (an unused key goes on to the field).
class DialogFrameKeys : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(QWidget* field, DialogFieldKey key)>;

    DialogFrameKeys(Handler handler, QObject* parent = nullptr);

    // Starts watching `field`; watching it twice is harmless.
    void Watch(QWidget* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler handler_;
};
