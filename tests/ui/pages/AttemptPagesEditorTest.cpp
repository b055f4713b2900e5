#include "core/tasks/Attempt.h"
#include "core/tasks/Task.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "ui/controls/DurationEdit.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/pages/AttemptPage.h"
#include "ui/pages/DialogFrameCallout.h"
#include "ui/pages/DialogFrameStyle.h"

#include "tests/support/DateAt.h"
#include "tests/support/TestGuiApplication.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTime>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

TZB_Attempt* AddAttempt(TZB_Task& task, DateTime begin, int seconds) {
    auto attempt = std::make_unique<TZB_Attempt>();
    attempt->dtBegin = begin;
    attempt->iAllSec = seconds;
    task.fAttempts.push_back(std::move(attempt));
    return task.fAttempts.back().get();
}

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

    // The editor opened on the 30-minute attempt, with the length's part from `from` selected.
    void SelectLengthPart(int from) {
        forms_.dlg_AttNew(tenOClock_, &task_);
        ASSERT_EQ(Page().teAttValue->text(), QStringLiteral("00:30:00"));
        auto* line = Page().teAttValue->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        Page().teAttValue->setFocus();
        line->setSelection(from, 2);
    }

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
        int length;
        QTime start;
        const char* whatTime;
    };
    for (const Case& c :
         {Case{At(2024, 3, 14, 15, 45, 12, 700), 5 * 60, QTime(15, 40, 12),
               "Attempt time: 15:40:12 - 15:45:12"},
          Case{At(2024, 3, 14, 0, 2, 30), 150, QTime(0, 0, 0), "Attempt time: 00:00:00 - 00:02:30"}}) {
        SCOPED_TRACE(c.whatTime);
        clock_.SetNow(c.now);
        forms_.dlg_AttNew(nullptr, &task_);
        ASSERT_TRUE(PageOpen());
        EXPECT_EQ(DialogKind, 27);
        EXPECT_EQ(Page().teAttValue->Seconds(), c.length);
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
    EXPECT_EQ(Page().teAttValue->Seconds(), 30 * 60);
    EXPECT_EQ(Page().deAttDate->date(), QDate(2024, 3, 14));
    EXPECT_EQ(Page().teAttTime->time(), QTime(10, 0, 0));
    EXPECT_TRUE(Page().lblAttNotMod->text().startsWith(QStringLiteral("The original attempt was ")));

    Page().teAttValue->SetSeconds(40 * 60);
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

// The length is no clock time: an attempt kept whole over a night runs past 23:59:59, and one of
// a whole day is 24:00:00, not a second less.
TEST_F(AttemptEditorTest, UnchangedLengthsRoundTripThroughApplyPastADay) {
    struct Case {
        int length;
        QTime start;
        const char* shown;
    };
    for (const Case& c :
         {Case{1, QTime(10, 0, 0), "00:00:01"}, Case{86399, QTime(0, 0, 0), "23:59:59"},
          Case{86400, QTime(0, 0, 0), "24:00:00"}, Case{30 * 3600, QTime(8, 0, 0), "30:00:00"}}) {
        SCOPED_TRACE(c.shown);
        TZB_Task task;
        TZB_Attempt* attempt =
            AddAttempt(task, At(2024, 3, 10, c.start.hour(), c.start.minute(), 0), c.length);
        forms_.dlg_AttNew(attempt, &task);
        ASSERT_TRUE(PageOpen());
        EXPECT_EQ(Page().teAttValue->text(), QString::fromLatin1(c.shown));
        QTest::mouseClick(forms_.btnOne(), Qt::LeftButton);
        EXPECT_FALSE(PageOpen());
        EXPECT_TRUE(DialogResultOK);
        EXPECT_EQ(DialogResultInt, c.length);
        EXPECT_EQ(DialogResultDate, At(2024, 3, 10));
        EXPECT_EQ(DialogResultTime.TimeOfDayMs(), QTime(0, 0).msecsTo(c.start));
    }
}

TEST_F(AttemptEditorTest, LengthTypedOnTheKeyboardIsApplied) {
    TZB_Task task;
    TZB_Attempt* slept = AddAttempt(task, At(2024, 3, 10, 8, 0, 0), 30 * 3600);
    const auto type = [this](const char* text) {
        DurationEdit* field = Page().teAttValue;
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromLatin1(text));
    };

    forms_.dlg_AttNew(tenOClock_, &task_);
    type("24:00:00"); // 10:00:00 for a day runs into the next one
    EXPECT_EQ(Page().teAttValue->Seconds(), 86400);
    EXPECT_EQ(Page().lblAttNotMod->text(), lng_frmDlg_AttEditorErrOverTime);
    Confirm();
    EXPECT_TRUE(PageOpen());
    type("1:15:00");
    QTest::mouseClick(forms_.btnOne(), Qt::LeftButton);
    EXPECT_FALSE(PageOpen());
    EXPECT_EQ(DialogResultInt, 75 * 60);

    forms_.dlg_AttNew(slept, &task);
    type("31:15:00");
    EXPECT_EQ(Page().teAttValue->Seconds(), 31 * 3600 + 15 * 60);
    // Up steps the part under the cursor: here the hours.
    QTest::keyClick(Page().teAttValue, Qt::Key_Home);
    QTest::keyClick(Page().teAttValue, Qt::Key_Up);
    EXPECT_EQ(Page().teAttValue->text(), QStringLiteral("32:15:00"));
    // Past midnight it may stay only at its own length.
    EXPECT_EQ(Page().lblAttNotMod->text(), lng_frmDlg_AttEditorErrOverTime);
    QTest::mouseClick(forms_.btnOne(), Qt::LeftButton);
    EXPECT_TRUE(PageOpen());
    type("30:00:00");
    QTest::mouseClick(forms_.btnOne(), Qt::LeftButton);
    EXPECT_FALSE(PageOpen());
    EXPECT_TRUE(DialogResultOK);
    EXPECT_EQ(DialogResultInt, 30 * 3600);
}

// One digit typed over a selected part is that part, as in a time field: "00:5:00" is five
// minutes, and Apply takes it rather than the length shown before.
TEST_F(AttemptEditorTest, OneDigitTypedOverAPartIsApplied) {
    struct Case {
        int selectFrom;
        const char* typed;
        const char* shown;
        int seconds;
    };
    for (const Case& c : {Case{3, "5", "00:5:00", 5 * 60}, Case{6, "7", "00:30:7", 30 * 60 + 7},
                          Case{0, "1", "1:30:00", 90 * 60}}) {
        SCOPED_TRACE(c.shown);
        ASSERT_NO_FATAL_FAILURE(SelectLengthPart(c.selectFrom));
        QTest::keyClicks(Page().teAttValue, QString::fromLatin1(c.typed));
        EXPECT_EQ(Page().teAttValue->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(Page().teAttValue->Seconds(), c.seconds);
        QTest::mouseClick(forms_.btnOne(), Qt::LeftButton);
        EXPECT_FALSE(PageOpen());
        EXPECT_TRUE(DialogResultOK);
        EXPECT_EQ(DialogResultInt, c.seconds);
    }
}

// A part typed out of range, or emptied, is no length: Apply refuses it with the reason rather than
// taking the last whole length the field held, and takes the length once it is mended.
TEST_F(AttemptEditorTest, LengthTextThatIsNoLengthIsRefusedOnApply) {
    struct Case {
        int selectFrom;
        const char* typed; // empty: the selected part is erased
        const char* shown;
        int applied; // -1: refused
    };
    for (const Case& c : {Case{3, "75", "00:75:00", -1}, Case{3, "90", "00:90:00", -1},
                          Case{6, "60", "00:30:60", -1}, Case{3, "", "00::00", -1}, Case{0, "", ":30:00", -1},
                          Case{3, "45", "00:45:00", 45 * 60}, Case{6, "59", "00:30:59", 30 * 60 + 59}}) {
        SCOPED_TRACE(c.shown);
        DialogResultOK = false;
        ASSERT_NO_FATAL_FAILURE(SelectLengthPart(c.selectFrom));
        if (*c.typed)
            QTest::keyClicks(Page().teAttValue, QString::fromLatin1(c.typed));
        else
            QTest::keyClick(Page().teAttValue, Qt::Key_Backspace);
        ASSERT_EQ(Page().teAttValue->text(), QString::fromLatin1(c.shown));
        QTest::mouseClick(forms_.btnOne(), Qt::LeftButton);
        const QString style = Page().teAttValue->property(DialogFrameStyle::kStyleProperty).toString();
        if (c.applied >= 0) {
            EXPECT_FALSE(PageOpen());
            EXPECT_TRUE(DialogResultOK);
            EXPECT_EQ(DialogResultInt, c.applied);
            EXPECT_NE(style, QStringLiteral("editstyle_lr_bad"));
            continue;
        }
        EXPECT_TRUE(PageOpen());
        EXPECT_FALSE(DialogResultOK);
        EXPECT_EQ(Page().teAttValue->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(style, QStringLiteral("editstyle_lr_bad"));
        EXPECT_TRUE(forms_.focusWidget() == Page().teAttValue ||
                    Page().teAttValue->isAncestorOf(forms_.focusWidget()));
        EXPECT_TRUE(forms_.Callout().IsOpen());
        EXPECT_EQ(forms_.Callout().Target(), Page().teAttValue);
        ASSERT_NE(forms_.Callout().Label(), nullptr);
        EXPECT_EQ(forms_.Callout().Label()->text(), lib_lng_Dlg_Text_InvalidValue);

        // Mended, the length shown is the length applied, and the field looks normal again.
        QTest::keyClick(Page().teAttValue, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Page().teAttValue, QStringLiteral("0:20:00"));
        EXPECT_EQ(Page().teAttValue->property(DialogFrameStyle::kStyleProperty).toString(),
                  QStringLiteral("editstyle_lr"));
        QTest::mouseClick(forms_.btnOne(), Qt::LeftButton);
        EXPECT_FALSE(PageOpen());
        EXPECT_TRUE(DialogResultOK);
        EXPECT_EQ(DialogResultInt, 20 * 60);
    }
}

// Types `text` key by key with each key's own text ("\b" is Backspace): QTest::keyClicks sends
// Latin-1 only.
void TypeKeys(QWidget* field, const QString& text) {
    for (const QChar c : text) {
        if (c == u'\b')
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A keyboard of another language types its own digits: the length reads them as the digits they
// stand for, on the line under the fields and on Apply.
TEST_F(AttemptEditorTest, LengthTypedInDigitsOfAnotherScriptIsApplied) {
    struct Case {
        const char16_t* typed;
        const char* whatTime;
        int applied;
    };
    for (const Case& c : {
             Case{u"00:\u0664\u0665:00", "Attempt time: 10:00:00 - 10:45:00", 45 * 60},
             Case{u"\uFF10\uFF10:\uFF14\uFF15:\uFF10\uFF10", "Attempt time: 10:00:00 - 10:45:00", 45 * 60},
             Case{u"\u0661:\u0660\u0665:\uFF10\u0969", "Attempt time: 10:00:00 - 11:05:03",
                  3600 + 5 * 60 + 3},
         }) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        forms_.dlg_AttNew(tenOClock_, &task_);
        ASSERT_TRUE(PageOpen());
        Page().teAttValue->setFocus();
        QTest::keyClick(Page().teAttValue, Qt::Key_A, Qt::ControlModifier);
        TypeKeys(Page().teAttValue, typed);
        ASSERT_EQ(Page().teAttValue->text(), typed);
        EXPECT_EQ(Page().lblAttWhatTime->text(), QString::fromLatin1(c.whatTime));
        QTest::mouseClick(forms_.btnOne(), Qt::LeftButton);
        EXPECT_FALSE(PageOpen());
        EXPECT_TRUE(DialogResultOK);
        EXPECT_EQ(DialogResultInt, c.applied);
    }
}

// While the length text is no length, the line under the fields reads nothing of it (not the last
// whole length the field held), and the history stands instead of a check of that length; a key
// that mends the text brings the reading back.
TEST_F(AttemptEditorTest, LengthTextThatIsNoLengthShowsNoReading) {
    AddAttempt(task_, At(2024, 3, 14, 10, 30, 3), 60); // "00:30:06" from 10:00:00 overlaps it
    struct Case {
        int selectFrom;
        const char* typed; // "\b" is Backspace
        const char* shown;
        const char* mend;
        const char* mendedWhatTime;
        const char* mendedCheck;
    };
    const char* const overlap = "Error: the attempt overlaps with another attempt (10:30:03 - 10:31:03).";
    const char* const unchanged = "The attempt approach has not been manually changed.";
    for (const Case& c : {
             Case{6, "60", "00:30:60", "\b", "Attempt time: 10:00:00 - 10:30:06", overlap},
             Case{3, "75", "00:75:00", "\b", "Attempt time: 10:00:00 - 10:07:00", unchanged},
             Case{3, "\b", "00::00", "5", "Attempt time: 10:00:00 - 10:05:00", unchanged},
         }) {
        SCOPED_TRACE(c.shown);
        ASSERT_NO_FATAL_FAILURE(SelectLengthPart(c.selectFrom));
        TypeKeys(Page().teAttValue, QString::fromUtf8(c.typed));
        ASSERT_EQ(Page().teAttValue->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(Page().lblAttWhatTime->text(), QString());
        EXPECT_EQ(Page().lblAttNotMod->text(), lng_frmDlg_AttEditorNotModified);
        TypeKeys(Page().teAttValue, QString::fromLatin1(c.mend));
        EXPECT_EQ(Page().lblAttWhatTime->text(), QString::fromLatin1(c.mendedWhatTime));
        EXPECT_EQ(Page().lblAttNotMod->text(), QString::fromLatin1(c.mendedCheck));
        forms_.btnOneClick(forms_.btnTwo());
    }
}

// A date-time edit refuses digits typed over its whole text: after Ctrl+A the digits go in from
// the first part on, as after a click on it.
TEST_F(AttemptEditorTest, DateAndStartFieldsTakeTypingAfterCtrlA) {
    struct Case {
        const char* what;
        bool dateField;
        const char* typed;
        QDate date;
        QTime start;
    };
    for (const Case& c : {Case{"start", false, "1115", QDate(2024, 3, 14), QTime(11, 15, 0)},
                          Case{"date", true, "9", QDate(2024, 3, 9), QTime(10, 0, 0)}}) {
        SCOPED_TRACE(c.what);
        forms_.dlg_AttNew(tenOClock_, &task_);
        ASSERT_TRUE(PageOpen());
        QAbstractSpinBox* field = c.dateField ? static_cast<QAbstractSpinBox*>(Page().deAttDate)
                                              : static_cast<QAbstractSpinBox*>(Page().teAttTime);
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(Page().deAttDate->date(), c.date);
        EXPECT_EQ(Page().teAttTime->time(), c.start);
        forms_.btnOneClick(forms_.btnTwo());
    }
}

TEST_F(AttemptEditorTest, NothingOpensWithoutATask) {
    forms_.dlg_AttNew(nullptr, nullptr);
    EXPECT_EQ(forms_.VisiblePage(), nullptr);
}

} // namespace
