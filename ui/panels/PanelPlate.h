#pragma once

#include <QWidget>

// The dark rounded plate behind a side panel's blocks, the column's bars and the editor's status
// bar; clicks pass through it to what lies in front.
class PanelPlate : public QWidget {
public:
    explicit PanelPlate(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
