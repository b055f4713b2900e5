#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

// A place that paints its own plain background: a colour with a one-pixel line along one edge, or
// a colour under rounded corners. A style sheet draws the same, but a style sheet set on a place
// polishes and keeps rules for every widget below it, which costs memory for each of them.
class PaintedPlace : public QWidget {
public:
    PaintedPlace(const QColor& fill, Qt::Edge lineEdge, const QColor& line, QWidget* parent);
    PaintedPlace(const QColor& fill, qreal cornerRadius, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    qreal cornerRadius_ = 0;
    std::optional<std::pair<Qt::Edge, QColor>> line_;
};
