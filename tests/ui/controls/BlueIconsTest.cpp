/*
 * Checks the icon list that PaintedBlueIcons returns. Each index the window uses must paint more
 * pixels than the plain dot of an unused index, come out kBlueIconSide square (twice that at ratio
 * 2), and differ from every other used index. Every index below kBlueIconCount must give an image
 * and kBlueIconCount itself none, and PixelsOf must keep a pixmap's pixels and ratio. A window
 * test then creates the forms object before opening the main window and checks that its title
 * glyph, the text links and a page built later all receive the images.
 */
#include "ui/controls/BlueIcons.h"

#include "core/folders/AppPaths.h"
#include "core/log/Log.h"
#include "core/settings/Settings.h"
#include "core/store/ProcessObjects.h"
#include "lang/BuiltinLanguage.h"
#include "ui/controls/Controls.h"
#include "ui/controls/Glyph.h"
#include "ui/controls/PaintedIcons.h"
#include "ui/forms/FrmForms.h"
#include "ui/main/FrmMain.h"
#include "ui/main/UiProcessObjects.h"
#include "ui/pages/TwoEditPage.h"

#include "tests/support/TestGuiApplication.h"
#include "tests/support/WindowTestBase.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The indexes the window's glyphs, pages and menus show, each a symbol of its own.
struct UsedIndex {
    int index;
    const char* meaning;
};

// Both index loops below walk this table, so an index added here is checked for size, painting and
// uniqueness at once; meaning only labels failures.
constexpr UsedIndex kUsed[] = {
    {0, "period link"},  {1, "month"},         {5, "run"},         {7, "completed"},     {8, "turn off"},
    {9, "important"},    {11, "remove"},       {12, "search"},     {13, "card"},         {14, "task link"},
    {15, "text field"},  {16, "attempt"},      {17, "category"},   {18, "client"},       {19, "time"},
    {20, "completion"},  {23, "rename"},       {24, "open link"},  {25, "add"},          {26, "notes"},
    {33, "board"},       {34, "labels"},       {35, "connect"},    {37, "file"},         {38, "restore"},
    {39, "clear"},       {40, "divider"},      {41, "disconnect"}, {44, "reports"},      {45, "paste"},
    {46, "choose"},      {48, "dialog"},       {51, "folder"},     {52, "menu"},         {55, "language"},
    {61, "trigger"},     {64, "save to file"}, {65, "save"},       {66, "list"},         {69, "day"},
    {71, "show window"}, {72, "to tray"},      {75, "timed only"}, {76, "create cards"},
};

// An index nobody draws: it gets the plain dot.
constexpr int kUnusedIndex = 2;

// The size is in logical pixels, so a ratio of 2.0 yields an image of 2 * kBlueIconSide pixels per
// side, which the first test checks.
QImage Picture(const ImageList& images, int index, qreal ratio = 1.0) {
    return images.Icon(index).pixmap(QSize(kBlueIconSide, kBlueIconSide), ratio).toImage();
}

// Any nonzero alpha counts, so a faint antialiased edge pixel weighs as much as a solid one; this
// is only a rough measure of coverage.
int PaintedPixels(const QImage& image) {
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return painted;
}

class BlueIconsTest : public GuiApplicationFirst, public ::testing::Test {
protected:
    ImageList images_ = PaintedBlueIcons();
};

TEST_F(BlueIconsTest, EveryUsedIndexHasAPaintedSymbolAtBothDensities) {
    // The dot must paint something, otherwise the comparison below would also accept a symbol that
    // paints a single pixel.
    const int dotPixels = PaintedPixels(Picture(images_, kUnusedIndex));
    ASSERT_GT(dotPixels, 0);
    for (const UsedIndex& used : kUsed) {
        SCOPED_TRACE(used.meaning);
        const QImage normal = Picture(images_, used.index);
        ASSERT_EQ(normal.size(), QSize(kBlueIconSide, kBlueIconSide));
        // More than the neutral dot: a real symbol is drawn here.
        EXPECT_GT(PaintedPixels(normal), dotPixels);
        const QImage sharp = Picture(images_, used.index, 2.0);
        EXPECT_EQ(sharp.size(), QSize(2 * kBlueIconSide, 2 * kBlueIconSide)) << "the doubled pixmap";
    }
}

// j starts after i, so each pair is compared once: 44 entries give 946 comparisons, and a failure
// names both meanings.
TEST_F(BlueIconsTest, DifferentMeaningsLookDifferent) {
    for (size_t i = 0; i < std::size(kUsed); ++i)
        for (size_t j = i + 1; j < std::size(kUsed); ++j)
            EXPECT_NE(Picture(images_, kUsed[i].index), Picture(images_, kUsed[j].index))
                << kUsed[i].meaning << " and " << kUsed[j].meaning;
}

TEST_F(BlueIconsTest, EveryIndexUpToTheCountHasAnImage) {
    for (int index = 0; index < kBlueIconCount; ++index)
        EXPECT_FALSE(images_.Icon(index).isNull()) << index;
    EXPECT_GE(kBlueIconCount, 94) << "the task menu's note glyph is 93";
    // The index equal to the count already gives a null icon, which marks it as the end of the
    // list.
    EXPECT_TRUE(images_.Icon(kBlueIconCount).isNull());
}

TEST_F(BlueIconsTest, PixelsOfAPaintedPixmapAreItsPixelsAtItsRatio) {
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        QPixmap painted(24, 24);
        painted.fill(Qt::transparent);
        QPainter painter(&painted);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::blue);
        painter.drawEllipse(QRectF(3, 4, 15, 13));
        painter.end();
        // The ellipse is painted at ratio 1 on 24 by 24 device pixels and only then given the
        // ratio, so at 2.0 the pixels stay the same while the logical size halves.
        painted.setDevicePixelRatio(ratio);

        const QPixmap pixels = PixelsOf(painted);
        EXPECT_EQ(pixels.toImage(), painted.toImage());
        EXPECT_EQ(pixels.devicePixelRatio(), ratio);
    }
}

// A main window made after the dialog-page form hands its blue glyphs to the form and the links.
class BlueIconsWindowTest : public WindowTestBase {
protected:
    BlueIconsWindowTest() : WindowTestBase(Options{.uiObjects = true}) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        // The forms object must exist before OpenWindow, which is why frmForms already points at
        // it in the test below.
        forms_ = std::make_unique<TfrmForms>();
        OpenWindow();
    }

    void TearDown() override {
        // window_ comes from WindowTestBase; it is released before the forms object, the reverse
        // of the order in which they were created.
        window_.reset();
        forms_.reset();
        WindowTestBase::TearDown();
    }

    std::unique_ptr<TfrmForms> forms_;
};

TEST_F(BlueIconsWindowTest, DialogGlyphsAndTextLinksGetTheImages) {
    ASSERT_EQ(frmForms, forms_.get());
    EXPECT_FALSE(forms_->glyTitle()->Images().IsEmpty());
    EXPECT_FALSE(LinkRegistry->Imgs_TextLink().IsEmpty());

    // A dialog sets the title glyph's image index, which must then resolve to a real picture from
    // the images the window handed over.
    forms_->dlg_Ok(u"Title"_s, u"Text"_s);
    const Glyph* title = forms_->glyTitle();
    EXPECT_FALSE(title->Images().Icon(title->ImageIndex()).isNull()) << "the title glyph draws a picture";

    // Built only now, after the window gave out the images, the page still has them.
    const Glyph* chooser = forms_->twoEditPage()->glyTwoEditSel1;
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(chooser->Images().Icon(chooser->ImageIndex()).isNull()) << "a page's field glyph";
}

} // namespace
