#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

// The callout of a refused value: a small panel with a pointer at its bottom, centred above the
// refused control, in the control's window. A click anywhere else closes it, as popups close.
class DialogFrameCallout : public QObject {
    Q_OBJECT
public:
    explicit DialogFrameCallout(QObject* parent = nullptr);
    ~DialogFrameCallout() override;

    // Shows `text` pointing at `control`; nothing without a control.
    void ShowAt(const QString& text, QWidget* control);
    void Hide();
    bool IsOpen() const;
    // The popup ("ppInfo"), its panel's label ("lblInfo") and the control it points at; null
    // until first shown.
    QWidget* Popup() const { return ppInfo_; }
    QLabel* Label() const { return lblInfo_; }
    QWidget* Target() const { return target_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build(QWidget* window);
    void Place();

    QPointer<QWidget> ppInfo_;
    QPointer<QLabel> lblInfo_;
    QPointer<QWidget> target_;
    bool watching_ = false;
};
