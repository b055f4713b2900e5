#pragma once

#include <QWidget>

// The idle page's clock face: a grey ring with a blue arc from the top, clockwise, whose end
// angle grows from 0 to 360 degrees as the countdown runs out.
class IdleArc final : public QWidget {
public:
    explicit IdleArc(QWidget* parent = nullptr);

    void SetEndAngle(int degrees);
    int EndAngle() const { return endAngle_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int endAngle_ = 0;
};
