/*
 * Sets the application-wide style and palette. ApplyAppStyle switches to Fusion only when
 * QStyleFactory can create it, otherwise keeping the platform style, and it sets the palette from
 * AppPalette either way. AppPalette builds a fresh QPalette on each call, so a caller's copy can
 * be changed without affecting others.
 */
#include "ui/forms/AppStyle.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

void ApplyAppStyle() {
    // create returns null for a style name it does not know; in that case the current style stays
    // and the palette below is still applied.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QApplication::setPalette(AppPalette());
}

QPalette AppPalette() {
    const QColor window(0x1E, 0x22, 0x28);
    const QColor base(0x25, 0x2A, 0x31);
    const QColor raised(0x2B, 0x31, 0x39);
    const QColor text(0xE3, 0xE7, 0xED);
    const QColor muted(0x7D, 0x87, 0x94);
    const QColor accent(0x3B, 0x82, 0xC4);

    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, raised);
    palette.setColor(QPalette::ToolTipBase, raised);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, muted);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, raised);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x6F, 0xB1, 0xF0));
    palette.setColor(QPalette::Mid, QColor(0x3A, 0x41, 0x4B));
    palette.setColor(QPalette::Dark, QColor(0x14, 0x17, 0x1B));
    // setColor without a group sets the colour for every group, so these three text roles are
    // overridden here in the Disabled group alone, which makes disabled text muted.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, muted);
    // The style etches disabled menu text with Light one pixel down and right; the default, near
    // white, made disabled entries the brightest in the menu. On the background the etch vanishes.
    palette.setColor(QPalette::Disabled, QPalette::Light, window);
    // Midlight gets the same background colour as Light, for the same etched text.
    palette.setColor(QPalette::Disabled, QPalette::Midlight, window);
    return palette;
}
