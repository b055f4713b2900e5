#pragma once

#include <QColor>
#include <QWidget>

#include <cstdint>

// A rounded rectangle filled with one colour and no outline: the colour boxes of the group page
// and the colour bars and pills of the label pages.
class ColorSwatch : public QWidget {
public:
    ColorSwatch(QWidget* parent, std::uint32_t argb, int radius);

    QColor Color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    int radius_;
};
