#pragma once

#include <QPoint>
#include <QWidget>

class Glyph;
class QLabel;

// The countdown ring of a timed popup: a faint full circle and an arc that grows clockwise
// from the top as the time runs out.
class CountdownRing : public QWidget {
    Q_OBJECT
public:
    explicit CountdownRing(QWidget* parent = nullptr);

    // The end angle of the active arc, 0..360 degrees.
    void SetSweep(int degrees);
    int Sweep() const { return sweep_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int sweep_ = 1;
};

// The window of one popup: a title bar with a close glyph (dragging it moves the window), an
// icon, a plain-text message, room for a link and a countdown ring. Frameless, above other
// windows, and it never takes the keyboard focus from the window the user works in. It frees
// itself once closed.
class NotifyPopupWindow : public QWidget {
    Q_OBJECT
public:
    NotifyPopupWindow(int width, int height);

    void SetPopupHeight(int height);
    // The message label's height below its fixed top.
    void SetTextHeight(int height);
    // The height the text takes, wrapped at the width it is given.
    int TextHeightNeeded() const;
    // The message as plain text; lines may end in CR, LF or CR LF and each shows on its own line.
    void SetMessage(const QString& text);

    QLabel* Title() const { return fTopLabel; }
    QLabel* Text() const { return fLabel; }
    Glyph* Icon() const { return fIcon; }
    Glyph* CloseGlyph() const { return fTopIcon; }
    QWidget* Content() const { return fContent; }
    CountdownRing* Ring() const { return fArcActive; }

signals:
    void FirstShown();
    // The window is closing, for whatever reason; it is deleted afterwards.
    void Closing();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* fTopPanel = nullptr;
    QLabel* fTopLabel = nullptr;
    Glyph* fTopIcon = nullptr;
    QWidget* fContent = nullptr;
    Glyph* fIcon = nullptr;
    QLabel* fLabel = nullptr;
    CountdownRing* fArcActive = nullptr;
    bool shownOnce_ = false;
    bool closing_ = false;
    bool dragging_ = false;
    QPoint dragOffset_;
};
