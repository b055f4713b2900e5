#pragma once

#include <QRect>
#include <QWidget>

class QKeyEvent;

// The dimmed layer over the main window's client area while a dialog page is open
// ("lyDialogBlack"). The dim area ("rctBlack") takes every mouse press meant for the window
// below; the pages sit in "lyRealDialog", which has no layout manager: the page frame places the
// title bar, the page and the button bar in it, and the layer sizes and centres it. Keyboard
// focus stays inside the page; the window's shortcuts stay live.
class DialogLayer : public QWidget {
    Q_OBJECT
public:
    explicit DialogLayer(QWidget* parent = nullptr);
    // Lets go of the application's focus changes first: deleting the pages moves the focus while
    // the layer is already half destroyed.
    ~DialogLayer() override;

    QWidget* Dim() const { return dim_; }
    QWidget* RealDialog() const { return realDialog_; }

    // Fixed: the page area is exactly W by H in the middle; otherwise it fills the layer less W on
    // the left and right and H at the top and bottom. Shows the layer on top, with the focus inside.
    void ShowDialog(bool fixed, int w, int h);
    // Where the page area goes in a layer of `size`.
    static QRect PageRect(QSize size, bool fixed, int w, int h);

signals:
    // A press on the dim area, or Esc inside the page: the page's close glyph should act.
    void cancelRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void PlacePage();
    // The page's widgets that Tab may reach: page by page in the order the pages lie in, each
    // page's in focus-chain order.
    QList<QWidget*> TabStops() const;
    // Focus that left the open layer comes back to the page.
    void KeepFocusInside(QWidget* now);

    QWidget* dim_ = nullptr;
    QWidget* realDialog_ = nullptr;
    QMetaObject::Connection focusWatch_;
    bool fixed_ = true;
    int w_ = 0;
    int h_ = 0;
};
