/*
 * Checks that the application palette, and menus drawn with the Fusion style, make disabled text
 * dimmer than enabled text, both by HSL lightness and by WCAG contrast against the window
 * background, with and without a style sheet on the menu's parent.
 */
#include "ui/forms/AppStyle.h"

#include "tests/support/TestGuiApplication.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// WCAG contrast of two colours: 1 (none) to 21 (black on white).
double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            // Linearises one sRGB channel in 0..1: small values scale linearly, larger ones follow
            // the 2.4 power curve.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Adding 0.05 to both keeps the ratio finite for black; black on white gives (1 + 0.05) / (0 +
    // 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(AppStyle, DisabledTextIsDimmerThanEnabledTextInEveryRole) {
    EnsureGuiApplication();
    const QPalette palette = AppPalette();
    const QColor background = palette.color(QPalette::Active, QPalette::Window);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        SCOPED_TRACE(int(role));
        const QColor enabled = palette.color(QPalette::Active, role);
        const QColor disabled = palette.color(QPalette::Disabled, role);
        EXPECT_LT(disabled.lightness(), enabled.lightness());
        // Lower lightness can still mean higher contrast on a light background, so both measures
        // are required to fall.
        EXPECT_LT(Contrast(disabled, background), Contrast(enabled, background));
    }
    // The etch under disabled text must not outshine the text it is under.
    for (const QPalette::ColorRole etch : {QPalette::Light, QPalette::Midlight})
        EXPECT_LE(palette.color(QPalette::Disabled, etch).lightness(),
                  palette.color(QPalette::Disabled, QPalette::Text).lightness())
            << int(etch);
}

// The brightest pixel of each entry, as a menu draws it.
int BrightestIn(const QImage& image, const QRect& area) {
    // Scans the rectangle inclusively, edge rows and columns included; an empty rectangle leaves
    // the loops unrun and yields 0.
    int brightest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            brightest = std::max(brightest, QColor(image.pixel(x, y)).lightness());
    return brightest;
}

TEST(AppStyle, DisabledMenuEntriesLookDimmer) {
    EnsureGuiApplication();
    // The unique_ptr owns the style for the whole test; widgets given it through setStyle do not
    // take ownership, so it must outlive every window and menu below.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_s));
    ASSERT_NE(fusion, nullptr);
    // The window's menus live under its style sheet; the tray menu has none.
    const struct {
        const char* name;
        const char* parentStyleSheet;
    } cases[] = {{"plain menu", nullptr}, {"menu under a style sheet", "#lyHeader { background: #171a1f; }"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setStyle(fusion.get());
        if (c.parentStyleSheet)
            window.setStyleSheet(QString::fromLatin1(c.parentStyleSheet));
        QMenu menu(&window);
        menu.setStyle(fusion.get());
        menu.setPalette(AppPalette());
        QAction* enabled = menu.addAction(u"Check for updates"_s);
        QAction* disabled = menu.addAction(u"Check for updates"_s);
        disabled->setEnabled(false);
        // Resizing to the size hint lays out both actions, so actionGeometry returns their real
        // rectangles before the grab.
        menu.resize(menu.sizeHint());
        const QImage image = menu.grab().toImage();
        const int enabledBrightest = BrightestIn(image, menu.actionGeometry(enabled));
        const int disabledBrightest = BrightestIn(image, menu.actionGeometry(disabled));
        EXPECT_LT(disabledBrightest, enabledBrightest);
    }
}

} // namespace
