/*
 * Checks the page that renames the ten colour labels: what it shows on opening, and what Apply and
 * Cancel leave in the labels and in the save queue. The fixture installs English texts, a clean
 * dialog state, a host that records DialogKind at each close and a save handler that only records
 * the requested kinds.
 */
#include "ui/pages/ColorLabelNamesPage.h"

#include "core/settings/SaveSettingsKind.h"
#include "core/tasks/ColorLabel.h"
#include "lang/BuiltinLanguage.h"
#include "lang/LangTexts.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/pages/DialogHostWindow.h"

#include "tests/support/ScopedLabelPack.h"
#include "tests/support/TestGuiApplication.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Keeps the value of DialogKind at each close; showing is ignored.
class CountingHost : public DialogHostWindow {
public:
    void ShowDialog(bool, int, int) override {}
    void CloseDialog() override { kinds.push_back(DialogKind); }
    std::vector<int> kinds;
};

class ColorLabelNamesPageTest : public ::testing::Test, public GuiApplicationFirst {
protected:
    ColorLabelNamesPageTest() {
        SetCommonTextsEn();
        SetAppTextsEn();
        ResetDialogState();
        DialogHost = &host_;
        SetSettingsSaveHandler([this](TSaveSettings kind) { queued_.push_back(kind); });
    }
    // The save handler and DialogHost point into this fixture, so both are cleared before its
    // members are destroyed.
    ~ColorLabelNamesPageTest() override {
        SetSettingsSaveHandler({});
        DialogHost = nullptr;
        ResetDialogState();
    }

    ColorLabelNamesPage& Page() { return *forms_.LabelNamesPage(); }
    QLineEdit* Field(int index) { return Page().edColor[static_cast<std::size_t>(index)]; }

    ScopedLabelPack pack_;
    CountingHost host_;
    std::vector<TSaveSettings> queued_;
    TfrmForms forms_;
};

TEST_F(ColorLabelNamesPageTest, OpensWithTheLabelsOwnNamesOrTheColourNames) {
    // A stale kind; opening this page must reset it to 0.
    DialogKind = 38;
    ColorLabelSky->UserTitle = u"Ideas"_s;
    forms_.dlg_SetColorLabelsName();
    ASSERT_EQ(forms_.VisiblePage(), &Page());
    EXPECT_EQ(DialogKind, 0);
    EXPECT_EQ(forms_.lblTitle()->text(), u"Label names for tasks"_s);
    EXPECT_EQ(forms_.btnOne()->text(), u"Apply"_s);
    EXPECT_EQ(forms_.btnTwo()->text(), u"Cancel"_s);
    // Only Sky has a user title; every other field falls back to the colour name.
    const char* const shown[] = {"Yellow", "Blue", "Red",  "Orange", "Black",
                                 "Ideas",  "Pink", "Lime", "Green",  "Purple"};
    for (int i = 0; i < LabelPatternLength; ++i) {
        EXPECT_EQ(Field(i)->objectName(), u"edColor%1"_s.arg(i + 1));
        EXPECT_EQ(Field(i)->text(), QString::fromLatin1(shown[i])) << i;
        EXPECT_EQ(Field(i)->maxLength(), 30);
    }

    // Enter walks the fields, then to Apply.
    for (int i = 0; i < LabelPatternLength; ++i) {
        EXPECT_EQ(Page().NextInChain(Field(i)),
                  i + 1 < LabelPatternLength ? static_cast<QWidget*>(Field(i + 1)) : forms_.btnOne());
    }
}

TEST_F(ColorLabelNamesPageTest, ApplyNamesTheLabelsAndQueuesThemCancelLeavesThem) {
    ColorLabelSky->UserTitle = u"Ideas"_s;
    forms_.dlg_SetColorLabelsName();
    Field(0)->setText(u" Urgent"_s);
    Field(1)->setText(u"BLUE"_s);
    Field(5)->clear();
    // Cancel drops the edits: Sky keeps its title and no save is queued.
    forms_.btnOneClick(forms_.btnTwo());
    EXPECT_TRUE(ColorLabelYellow->UserTitle.isEmpty());
    EXPECT_EQ(ColorLabelSky->UserTitle, u"Ideas"_s);
    EXPECT_TRUE(queued_.empty());

    forms_.dlg_SetColorLabelsName();
    Field(0)->setText(u" Urgent"_s);
    Field(1)->setText(u"BLUE"_s);
    Field(5)->clear();
    // Apply trims the leading space, drops a name equal to the colour name apart from case, and
    // clears the emptied one, so Title falls back to 'Blue' and 'Sky'.
    forms_.btnOneClick(forms_.btnOne());
    EXPECT_EQ(forms_.VisiblePage(), nullptr);
    EXPECT_EQ(ColorLabelYellow->UserTitle, u"Urgent"_s);
    EXPECT_EQ(ColorLabelYellow->Title, u"Urgent"_s);
    EXPECT_TRUE(ColorLabelBlue->UserTitle.isEmpty());
    EXPECT_EQ(ColorLabelBlue->Title, u"Blue"_s);
    EXPECT_TRUE(ColorLabelSky->UserTitle.isEmpty());
    EXPECT_EQ(ColorLabelSky->Title, u"Sky"_s);
    EXPECT_EQ(queued_, std::vector<TSaveSettings>{ssMain});
    // One ssMain save, and both closes (Cancel, then Apply) ran with DialogKind 0.
    EXPECT_EQ(host_.kinds, (std::vector<int>{0, 0}));
}

} // namespace
