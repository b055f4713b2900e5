/*
 * Drives the limits page through TfrmForms. dlg_SetLimit opens it with a plan time, a limit in
 * minutes and a flag. Confirm and btnOne/btnTwo close it, and each test then reads the outcome
 * from the shared DialogResultOK, DialogResultPlanDT and DialogResultInt values. The fixed clock
 * makes the offered defaults predictable. The tests check both what the page shows on opening and
 * what it hands back.
 */
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/pages/DialogFrameCallout.h"
#include "ui/pages/DialogFrameStyle.h"
#include "ui/pages/LimitsPage.h"

#include "tests/support/DateAt.h"
#include "tests/support/TestGuiApplication.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace {

// Each test starts with English texts and a reset dialog state, so results left by an earlier test
// cannot be mistaken for this one's.
class LimitsPageTest : public ::testing::Test, public GuiApplicationFirst {
protected:
    LimitsPageTest() {
        SetCommonTextsEn();
        SetAppTextsEn();
        ResetDialogState();
    }

    LimitsPage& Page() { return *forms_.LimitPage(); }
    void Confirm() { forms_.btnOneClick(forms_.btnOne()); }
    bool PageOpen() { return forms_.VisiblePage() == forms_.LimitPage(); }
    // The page marks deLimitTime through this dynamic property: "editstyle_lr" when accepted,
    // "editstyle_lr_bad" when refused.
    QString LimitStyle() { return Page().deLimitTime->property(DialogFrameStyle::kStyleProperty).toString(); }

    // Members are built in declaration order, so clock_ and useClock_ are already in place when
    // forms_ is constructed.
    FakeClock clock_{At(2024, 3, 14, 15, 45, 12)};
    ScopedClock useClock_{clock_};
    TfrmForms forms_;
};

TEST_F(LimitsPageTest, WithoutPlanOrLimitOffersTomorrowNoonAndHalfAnHour) {
    // A zero DateTime and a limit of 0 leave both boxes unticked. The page then offers noon on the
    // day after the clock's day and a 30-minute limit.
    forms_.dlg_SetLimit(DateTime(), 0, true);
    ASSERT_TRUE(PageOpen());
    EXPECT_EQ(DialogKind, 45);
    EXPECT_FALSE(Page().cbLimitPlanTo->isChecked());
    EXPECT_FALSE(Page().cbLimitTime->isChecked());
    EXPECT_FALSE(Page().teLimitPlanTo->isEnabled());
    EXPECT_EQ(Page().deLimitPlanTo->date(), QDate(2024, 3, 15));
    EXPECT_EQ(Page().teLimitPlanTo->time(), QTime(12, 0));
    EXPECT_EQ(Page().deLimitTime->text(), QStringLiteral("00:30"));

    // Ticking the plan box brings the time field with it.
    Page().cbLimitPlanTo->setChecked(true);
    EXPECT_TRUE(Page().teLimitPlanTo->isEnabled());
    Confirm();
    EXPECT_TRUE(DialogResultOK);
    // Only the plan box was ticked, so the plan comes back and the limit is 0.
    EXPECT_EQ(DialogResultPlanDT, At(2024, 3, 15, 12, 0));
    EXPECT_EQ(DialogResultInt, 0);
}

TEST_F(LimitsPageTest, PlanAndLimitGoBackAsTheyCame) {
    forms_.dlg_SetLimit(At(2024, 4, 2, 17, 30), 135, false);
    EXPECT_EQ(DialogKind, 22);
    // The limit is shown as hours and minutes: 135 minutes is 2 h 15 min, so "02:15".
    EXPECT_EQ(Page().deLimitTime->text(), QStringLiteral("02:15"));
    Confirm();
    EXPECT_FALSE(PageOpen());
    EXPECT_TRUE(DialogResultOK);
    EXPECT_EQ(DialogResultPlanDT, At(2024, 4, 2, 17, 30));
    EXPECT_EQ(DialogResultInt, 135);

    // Cancelling the next one reports nothing to apply.
    forms_.dlg_SetLimit(At(2024, 4, 2, 17, 30), 135, false);
    forms_.btnOneClick(forms_.btnTwo());
    EXPECT_FALSE(DialogResultOK);
}

TEST_F(LimitsPageTest, UntickedLimitReturnsNoneWhateverItsText) {
    forms_.dlg_SetLimit(DateTime(), 90, false);
    // With its box unticked, the limit text is never read. The result is 0, and the plan stays
    // zero because none was passed in.
    Page().deLimitTime->setText(QStringLiteral("nonsense"));
    Page().cbLimitTime->setChecked(false);
    Confirm();
    EXPECT_FALSE(PageOpen());
    EXPECT_EQ(DialogResultInt, 0);
    EXPECT_TRUE(DialogResultPlanDT.IsZero());
}

TEST_F(LimitsPageTest, EnterWalksPlanDatePlanTimeLimitThenApplyPassingSwitchedOffFields) {
    // Focuses a field, sends Return to whatever then has the focus, and reports where the focus
    // moved.
    const auto enterIn = [this](QWidget* field) {
        field->setFocus();
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(forms_.focusWidget(), &event);
        return forms_.focusWidget();
    };
    forms_.dlg_SetLimit(At(2024, 4, 2, 17, 30), 60, false);
    EXPECT_EQ(enterIn(Page().deLimitPlanTo), Page().teLimitPlanTo);
    EXPECT_EQ(enterIn(Page().teLimitPlanTo), Page().deLimitTime);
    EXPECT_EQ(enterIn(Page().deLimitTime), forms_.btnOne());

    // An unticked box takes its fields out of the walk. With the plan off, Enter from the plan
    // date goes straight to the limit; with both off, it goes to Apply.
    Page().cbLimitPlanTo->setChecked(false);
    EXPECT_EQ(enterIn(Page().deLimitPlanTo), Page().deLimitTime);
    Page().cbLimitTime->setChecked(false);
    EXPECT_EQ(enterIn(Page().deLimitPlanTo), forms_.btnOne());
    EXPECT_TRUE(PageOpen());
}

// Runs the refusal test once for each text given to INSTANTIATE_TEST_SUITE_P.
class LimitsPageRefusal : public LimitsPageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LimitsPageRefusal, ImpossibleLimitIsRefusedWithTheCalloutUntilMended) {
    forms_.dlg_SetLimit(DateTime(), 60, false);
    // Each parameter is a text the page must refuse. Apply leaves the page open and shows the
    // callout on the limit field.
    Page().deLimitTime->setText(QString::fromUtf8(GetParam()));
    Confirm();
    EXPECT_TRUE(PageOpen());
    EXPECT_FALSE(DialogResultOK);
    EXPECT_TRUE(forms_.Callout().IsOpen());
    EXPECT_EQ(forms_.Callout().Target(), Page().deLimitTime);
    EXPECT_EQ(forms_.Callout().Label()->text(), lib_lng_Dlg_Text_InvalidValue);
    EXPECT_EQ(LimitStyle(), QStringLiteral("editstyle_lr_bad"));

    // "1:05" is 60 + 5 = 65 minutes. Once mended, the style returns to normal.
    Page().deLimitTime->setText(QStringLiteral("1:05"));
    Confirm();
    EXPECT_FALSE(PageOpen());
    EXPECT_TRUE(DialogResultOK);
    EXPECT_EQ(DialogResultInt, 65);
    EXPECT_EQ(LimitStyle(), QStringLiteral("editstyle_lr"));
}

INSTANTIATE_TEST_SUITE_P(Texts, LimitsPageRefusal,
                         ::testing::Values("1:75", "100:00", "2:5", "abc", "", "-1:00"));

} // namespace
