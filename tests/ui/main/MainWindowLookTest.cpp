#include "ui/main/FrmMain.h"

#include "tests/support/WindowTestBase.h"

#include <QApplication>
#include <QImage>
#include <QStyle>

#include <string>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The real window over one task.
class MainWindowLook : public WindowTestBase {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        MainWindowSeams seams = Seams();
        seams.quitProgram = [](int) {};
        OpenWindow(std::move(seams));
        TestWindow::AddListedTask(u"Write the report"_s);
        TestWindow::BuildList(*window_);
        window_->resize(1060, 620);
        window_->show();
    }

    QWidget* Find(const QString& name) const { return window_->findChild<QWidget*>(name); }

    // The colour the window shows at `at` inside `place`.
    std::string ColourIn(const QImage& shown, const QWidget* place, QPoint at) const {
        return QColor(shown.pixel(place->mapTo(window_.get(), at))).name().toStdString();
    }
};

TEST_F(MainWindowLook, HeaderAndLeftColumnKeepTheirColoursAndEdges) {
    const QImage shown = window_->grab().toImage();
    const QWidget* header = Find(u"lyHeader"_s);
    const QWidget* left = Find(u"lyLeftPanel"_s);
    const struct {
        const char* what;
        const QWidget* place;
        QPoint at;
        const char* colour;
    } probes[] = {
        {"header", header, {header->width() / 2, 2}, "#171a1f"},
        {"line under the header", header, {header->width() / 2, header->height() - 1}, "#2c323b"},
        {"left column", left, {2, left->height() - 4}, "#191c21"},
        {"line right of the left column", left, {left->width() - 1, left->height() / 2}, "#2c323b"},
    };
    for (const auto& probe : probes) {
        SCOPED_TRACE(probe.what);
        EXPECT_EQ(ColourIn(shown, probe.place, probe.at), probe.colour);
    }
}

// A style sheet set on a widget polishes, and keeps rules for, every widget below it; the window's
// large areas are drawn by the application's style so that their widgets do not pay for one.
TEST_F(MainWindowLook, LargeAreasAreNotUnderAStyleSheet) {
    for (const QString& name : {u"lyMain"_s, u"lyHeader"_s, u"lyLeftPanel"_s, u"pnlAllRight"_s,
                                u"lyScrollPanels"_s, u"lyDialogBlack"_s, u"lyRealDialog"_s}) {
        SCOPED_TRACE(name.toStdString());
        QWidget* area = Find(name);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->style(), QApplication::style());
    }
}

} // namespace
