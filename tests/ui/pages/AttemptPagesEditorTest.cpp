#include "core/Attempt.h"
#include "core/Task.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "ui/FrmForms.h"
#include "ui/logic/DialogState.h"
#include "ui/pages/AttemptPage.h"
#include "ui/pages/DialogFrameCallout.h"

#include "tests/support/DateAt.h"
#include "tests/support/TestGuiApplication.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTime>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

class AttemptEditorTest : public ::testing::Test, public GuiApplicationFirst {
protected:
    AttemptEditorTest() {
        SetCommonTextsEn();
        SetAppTextsEn();
        ResetDialogState();
        auto attempt = std::make_unique<TZB_Attempt>();
        attempt->dtBegin = At(2024, 3, 14, 10, 0, 0);
        attempt->iAllSec = 30 * 60;
        tenOClock_ = attempt.get();
        task_.fAttempts.push_back(std::move(attempt));
    }

    AttemptPage& Page() { return *forms_.AttemptEditor(); }
    void SetStart(int h, int m, int s) { Page().teAttTime->setTime(QTime(h, m, s)); }
    void Confirm() { forms_.btnOneClick(forms_.btnOne()); }
    bool PageOpen() { return forms_.VisiblePage() == forms_.AttemptEditor(); }

    FakeClock clock_{At(2024, 3, 14, 15, 45, 12, 700)};
    ScopedClock useClock_{clock_};
    TfrmForms forms_;
    TZB_Task task_;
    TZB_Attempt* tenOClock_ = nullptr;
};

// The offer must itself pass the check, which refuses an attempt ending later than now: five
// minutes that have just ended, or the day so far in its first five minutes.
TEST_F(AttemptEditorTest, NewAttemptOffersTheFiveMinutesJustEnded) {
    struct Case {
        DateTime now;
        QTime length;
        QTime start;
        const char* whatTime;
    };
    for (const Case& c : {Case{At(2024, 3, 14, 15, 45, 12, 700), QTime(0, 5, 0), QTime(15, 40, 12),
                               "Attempt time: 15:40:12 - 15:45:12"},
                          Case{At(2024, 3, 14, 0, 2, 30), QTime(0, 2, 30), QTime(0, 0, 0),
                               "Attempt time: 00:00:00 - 00:02:30"}}) {
        SCOPED_TRACE(c.whatTime);
        clock_.SetNow(c.now);
        forms_.dlg_AttNew(nullptr, &task_);
        ASSERT_TRUE(PageOpen());
        EXPECT_EQ(DialogKind, 27);
        EXPECT_EQ(Page().teAttValue->time(), c.length);
        EXPECT_EQ(Page().deAttDate->date(), QDate(2024, 3, 14));
        EXPECT_EQ(Page().teAttTime->time(), c.start);
        EXPECT_EQ(Page().lblAttWhatTime->text(), QString::fromLatin1(c.whatTime));
        EXPECT_EQ(Page().lblAttNotMod->text(), lng_frmDlg_AttEditorNotModified);
        QTest::mouseClick(forms_.btnOne(), Qt::LeftButton);
        EXPECT_FALSE(PageOpen());
        EXPECT_TRUE(DialogResultOK);
    }
}

// Time not yet spent would count in today's total at once.
TEST_F(AttemptEditorTest, AttemptEndingLaterThanNowIsRefusedUntilMovedBack) {
    forms_.dlg_AttNew(nullptr, &task_);
    ASSERT_TRUE(PageOpen());
    Page().teAttTime->setFocus();
    QTest::keyClick(Page().teAttTime, Qt::Key_Up); // an hour later: 16:40:12 - 16:45:12
    ASSERT_EQ(Page().teAttTime->time(), QTime(16, 40, 12));
    EXPECT_EQ(Page().lblAttNotMod->text(), QStringLiteral("Error: the attempt ends later than now."));
    QTest::mouseClick(forms_.btnOne(), Qt::LeftButton);
    EXPECT_TRUE(PageOpen());
    EXPECT_FALSE(DialogResultOK);

    // Its end at the current second passes.
    Page().teAttTime->setFocus();
    QTest::keyClick(Page().teAttTime, Qt::Key_Down);
    EXPECT_EQ(Page().lblAttNotMod->text(), lng_frmDlg_AttEditorNotModified);
    QTest::mouseClick(forms_.btnOne(), Qt::LeftButton);
    EXPECT_FALSE(PageOpen());
    EXPECT_TRUE(DialogResultOK);
    EXPECT_EQ(DialogResultInt, 300);
    EXPECT_EQ(DialogResultTime.TimeOfDayMs(), QTime(0, 0).msecsTo(QTime(15, 40, 12)));
}

TEST_F(AttemptEditorTest, RefusedAttemptKeepsThePageOpenWithTheReasonAndNoCallout) {
    forms_.dlg_AttNew(nullptr, &task_);
    SetStart(10, 30, 0); // touches the 10:00:00-10:30:00 attempt
    EXPECT_EQ(Page().lblAttNotMod->text(),
              QStringLiteral("Error: the attempt overlaps with another attempt (10:00:00 - 10:30:00)."));
    Confirm();
    EXPECT_TRUE(PageOpen());
    EXPECT_FALSE(forms_.Callout().IsOpen());
    EXPECT_FALSE(DialogResultOK);

    SetStart(10, 30, 1);
    EXPECT_EQ(Page().lblAttNotMod->text(), lng_frmDlg_AttEditorNotModified);
    Confirm();
    EXPECT_FALSE(PageOpen());
    EXPECT_TRUE(DialogResultOK);
    EXPECT_EQ(DialogResultInt, 300);
    EXPECT_EQ(DialogResultTime.TimeOfDayMs(), QTime(0, 0).msecsTo(QTime(10, 30, 1)));
    EXPECT_EQ(DialogResultDate, At(2024, 3, 14));
}

TEST_F(AttemptEditorTest, CancelAfterAConfirmedPageReportsNotOk) {
    forms_.dlg_AttNew(nullptr, &task_);
    Confirm();
    ASSERT_TRUE(DialogResultOK);
    forms_.dlg_AttNew(nullptr, &task_);
    forms_.btnOneClick(forms_.btnTwo());
    EXPECT_FALSE(PageOpen());
    EXPECT_FALSE(DialogResultOK);
}

TEST_F(AttemptEditorTest, EditedAttemptShowsItsValuesAndHistoryAndIsNotComparedWithItself) {
    tenOClock_->SetDefSeconds(45 * 60);
    tenOClock_->SetDefBegin(At(2024, 3, 14, 9, 0, 0));
    forms_.dlg_AttNew(tenOClock_, &task_);
    EXPECT_EQ(Page().teAttValue->time(), QTime(0, 30, 0));
    EXPECT_EQ(Page().deAttDate->date(), QDate(2024, 3, 14));
    EXPECT_EQ(Page().teAttTime->time(), QTime(10, 0, 0));
    EXPECT_TRUE(Page().lblAttNotMod->text().startsWith(QStringLiteral("The original attempt was ")));

    Page().teAttValue->setTime(QTime(0, 40, 0));
    Confirm();
    EXPECT_FALSE(PageOpen());
    EXPECT_TRUE(DialogResultOK);
    EXPECT_EQ(DialogResultInt, 40 * 60);
}

// Enter and Esc as the user types them: at the widget that has the focus.
TEST_F(AttemptEditorTest, EnterWalksLengthDateStartThenApplyAndEscCancels) {
    forms_.dlg_AttNew(nullptr, &task_);
    const auto press = [this](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(forms_.focusWidget(), &event);
    };
    const auto focused = [this](QWidget* field) {
        return forms_.focusWidget() == field || field->isAncestorOf(forms_.focusWidget());
    };
    ASSERT_TRUE(focused(Page().teAttValue));
    press(Qt::Key_Return);
    EXPECT_TRUE(focused(Page().deAttDate));
    press(Qt::Key_Enter);
    EXPECT_TRUE(focused(Page().teAttTime));
    press(Qt::Key_Return);
    EXPECT_TRUE(focused(forms_.btnOne()));
    EXPECT_TRUE(PageOpen());

    Page().teAttTime->setFocus();
    press(Qt::Key_Escape);
    EXPECT_FALSE(PageOpen());
    EXPECT_FALSE(DialogResultOK);
}

TEST_F(AttemptEditorTest, NothingOpensWithoutATask) {
    forms_.dlg_AttNew(nullptr, nullptr);
    EXPECT_EQ(forms_.VisiblePage(), nullptr);
}

} // namespace
