#pragma once

#include <QWidget>

// The invisible area in front of a panel row or a bottom bar that takes its clicks: while the
// pointer is over it, a light plate shows that the row can be clicked.
class PanelLinkArea : public QWidget {
public:
    explicit PanelLinkArea(QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
