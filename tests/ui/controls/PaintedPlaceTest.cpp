/*
 * Checks PaintedPlace by rendering it over a white 60x40 parent and reading single pixels: a line
 * along exactly one chosen edge, and rounded corners through which the parent's white shows.
 */
#include "ui/controls/PaintedPlace.h"

#include "tests/support/TestGuiApplication.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>

namespace {

const QColor kFill(0x17, 0x1A, 0x1F);
const QColor kLine(0x2C, 0x32, 0x3B);

// Compares colours as "#rrggbb" strings, so alpha is dropped and a failing check prints readable
// hex.
std::string ColourAt(const QImage& image, QPoint at) {
    return QColor(image.pixel(at)).name().toStdString();
}

// A place on a white parent, as the window shows it.
QImage Shown(QWidget& parent, PaintedPlace* place) {
    parent.setAutoFillBackground(true);
    parent.setPalette(QPalette(Qt::white));
    parent.resize(60, 40);
    // The place fills the whole parent, so its edges are the image's rows 0 and 39 and columns 0
    // and 59.
    place->setGeometry(parent.rect());
    return parent.grab().toImage();
}

TEST(PaintedPlace, DrawsItsLineOnTheOneEdgeItNames) {
    EnsureGuiApplication();
    const struct {
        Qt::Edge edge;
        QPoint onLine;
        QPoint besideLine;
    } cases[] = {
        {Qt::TopEdge, {30, 0}, {30, 1}},
        {Qt::BottomEdge, {30, 39}, {30, 38}},
        {Qt::LeftEdge, {0, 20}, {1, 20}},
        {Qt::RightEdge, {59, 20}, {58, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.edge));
        QWidget parent;
        // The parent owns the place through Qt parenting and deletes it when the iteration ends.
        const QImage image = Shown(parent, new PaintedPlace(kFill, c.edge, kLine, &parent));
        EXPECT_EQ(ColourAt(image, c.onLine), kLine.name().toStdString());
        EXPECT_EQ(ColourAt(image, c.besideLine), kFill.name().toStdString());
        // The opposite edge has no line.
        EXPECT_EQ(ColourAt(image, QPoint(59, 39) - c.onLine), kFill.name().toStdString());
    }
}

TEST(PaintedPlace, RoundedCornersShowWhatLiesBehind) {
    EnsureGuiApplication();
    QWidget parent;
    const QImage image = Shown(parent, new PaintedPlace(kFill, 10, &parent));
    EXPECT_EQ(ColourAt(image, {30, 20}), kFill.name().toStdString());
    EXPECT_EQ(ColourAt(image, {30, 0}), kFill.name().toStdString());
    // With radius 10 each outermost corner pixel lies outside the rounded shape, so the parent's
    // white must show there.
    for (const QPoint corner : {QPoint(0, 0), QPoint(59, 0), QPoint(0, 39), QPoint(59, 39)})
        EXPECT_EQ(ColourAt(image, corner), "#ffffff") << corner.x() << ',' << corner.y();
}

} // namespace
