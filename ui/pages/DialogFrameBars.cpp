/*
 * Fills the two strips that frame every page and returns the created widgets so the caller can
 * wire them; each widget is a child of the strip it sits in. BuildTitleBar sets the top strip's
 * height and dark look, then lays out a row of title glyph, stretching title label and close
 * glyph. The close glyph gets its own one-entry image list holding a painted close image.
 * BuildButtonBar stacks a two-pixel line above a row of three fixed-size buttons that a leading
 * stretch pushes to the right.
 */
#include "ui/pages/DialogFrameBars.h"

#include "ui/controls/Glyph.h"
#include "ui/controls/PaintedIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace DialogFrameBars {

namespace {

constexpr int kGlyphSize = 18;
constexpr int kCloseImage = 4;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 33;
constexpr int kButtonMargin = 15;
constexpr int kLineHeight = 2;

// Every frame button is 120 by 33 and takes the given object name.
QPushButton* NewButton(const char* name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(kButtonWidth, kButtonHeight);
    // Enter on the focused button presses it: the end of the pages' Enter chains.
    button->setAutoDefault(true);
    return button;
}

} // namespace

TitleBar BuildTitleBar(QWidget* lyTopView) {
    TitleBar bar;
    // Only the height changes, to 42; the width stays as the strip has it.
    lyTopView->resize(lyTopView->width(), kTitleHeight);
    // The same dynamic property the validation styles key on.
    lyTopView->setProperty("styleLookup", QStringLiteral("pushpanel_seporator"));
    lyTopView->setAttribute(Qt::WA_StyledBackground);
    lyTopView->setStyleSheet(
        QStringLiteral("#lyTopView { background: #2f3a40; border-bottom: 1px solid #1f272b; }"));
    auto* row = new QHBoxLayout(lyTopView);
    row->setContentsMargins(8, 0, 12, 0);
    row->setSpacing(8);

    bar.glyTitle = new Glyph(lyTopView);
    bar.glyTitle->setObjectName(QStringLiteral("glyTitle"));
    bar.glyTitle->setFixedSize(kGlyphSize, kGlyphSize);
    row->addWidget(bar.glyTitle);

    bar.lblTitle = new QLabel(lyTopView);
    bar.lblTitle->setObjectName(QStringLiteral("lblTitle"));
    bar.lblTitle->setStyleSheet(QStringLiteral("color: white; font-weight: 600;"));
    // Stretch factor 1 lets the title take all room between the glyphs, which keeps the close
    // glyph at the right edge.
    row->addWidget(bar.lblTitle, 1);

    bar.glyCloseDialog = new Glyph(lyTopView);
    bar.glyCloseDialog->setObjectName(QStringLiteral("glyCloseDialog"));
    bar.glyCloseDialog->setFixedSize(kGlyphSize, kGlyphSize);
    ImageList whitePack;
    // The pack holds only the close image, at the index SetImageIndex then selects.
    whitePack.Set(kCloseImage, PaintedCloseGlyph());
    bar.glyCloseDialog->SetImages(whitePack);
    bar.glyCloseDialog->SetImageIndex(kCloseImage);
    // Its dimmed look and hover come with the glyph button the form makes of it.
    row->addWidget(bar.glyCloseDialog);
    return bar;
}

ButtonBar BuildButtonBar(QWidget* lyBottomButtons) {
    ButtonBar bar;
    lyBottomButtons->resize(lyBottomButtons->width(), kButtonBarHeight);
    auto* column = new QVBoxLayout(lyBottomButtons);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* line = new QWidget(lyBottomButtons);
    line->setObjectName(QStringLiteral("lineBottomButtons"));
    line->setFixedHeight(kLineHeight);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: #2C393F;"));
    column->addWidget(line);

    // Each button keeps 15 on every side and a 15 strip follows the last, as the bar was drawn.
    auto* row = new QHBoxLayout();
    // The height adds up to the strip's: 2 of line + 15 + 33 + 15 = 65. The row needs at least 15
    // + 3 * 120 + 2 * 30 + 30 = 465 wide.
    row->setContentsMargins(kButtonMargin, kButtonMargin, 2 * kButtonMargin, kButtonMargin);
    row->setSpacing(2 * kButtonMargin);
    // The stretch comes first, so spare width opens at the left.
    row->addStretch(1);
    bar.btnOne = NewButton("btnOne", lyBottomButtons);
    bar.btnTwo = NewButton("btnTwo", lyBottomButtons);
    bar.btnThr = NewButton("btnThr", lyBottomButtons);
    row->addWidget(bar.btnOne);
    row->addWidget(bar.btnTwo);
    row->addWidget(bar.btnThr);
    column->addLayout(row);
    return bar;
}

} // namespace DialogFrameBars
