/*
 * Builds the four popups of the task editor's rows (extras, repeat, limit and plan) and keeps
 * their checks and marks in step with what the editor shows. BuildTaskEditorPopups creates every
 * menu, entry and button under one parent and gathers them into a TaskEditorPopups value. It then
 * sets their texts through ApplyLanguage, which reaches into each entry and so must run only after
 * all of them exist. The Show*Mark(s) methods only set checked or visible state from the marks
 * they are given. PlanButtonAt turns a flat plan-button index back into its day and hour.
 */
#include "ui/panels/TaskEditorPopups.h"

#include "core/text/DurationText.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

constexpr char16_t kCheckMark[] = u"\u2713";
// Width of each button grid: with five per line, the seventh button (i = 6) lands at row 1, column
// 1.
constexpr int kButtonsPerLine = 5;
constexpr int kRepeatValues = 3;

QMenu* NewMenu(QWidget* parent, const char* name) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction* NewCheckEntry(QMenu* menu, const char* name) {
    QAction* action = menu->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    return action;
}

QToolButton* NewMarkButton(QWidget* parent, const QString& text) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setCheckable(true); // checked: the mark under the button
    button->setAutoRaise(true);
    return button;
}

// Hidden until ShowLimitMarks or ShowPlanMarks makes it visible for the chosen caption.
QLabel* NewCheck(QWidget* parent) {
    auto* check = new QLabel(QString::fromUtf16(kCheckMark), parent);
    check->setVisible(false);
    return check;
}

// A caption with its check at the right, above a grid of buttons.
QWidget* ButtonRows(QMenu* menu, QLabel*& caption, QLabel*& check, QList<QToolButton*> buttons) {
    // The block is parented to the menu, so the menu owns the caption, the check and every button
    // placed in it.
    auto* widget = new QWidget(menu);
    auto* rows = new QVBoxLayout(widget);
    rows->setContentsMargins(8, 4, 8, 4);
    auto* head = new QHBoxLayout;
    caption = new QLabel(widget);
    caption->setTextFormat(Qt::PlainText);
    check = NewCheck(widget);
    head->addWidget(caption, 1);
    head->addWidget(check);
    rows->addLayout(head);
    auto* grid = new QGridLayout;
    for (int i = 0; i < buttons.size(); ++i) {
        // Callers create the buttons with no parent; reparenting them here ties their lifetime to
        // the menu.
        buttons[i]->setParent(widget);
        grid->addWidget(buttons[i], i / kButtonsPerLine, i % kButtonsPerLine);
    }
    rows->addLayout(grid);
    // A QWidgetAction puts the whole caption-and-grid block into the menu as a single entry.
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(widget);
    menu->addAction(action);
    return widget;
}

} // namespace

TaskEditorPopups BuildTaskEditorPopups(QWidget* parent) {
    TaskEditorPopups p;

    p.extras = NewMenu(parent, "ppEditTaskDop");
    p.important = NewCheckEntry(p.extras, "chkEditTaskImportant");
    p.extras->addSeparator();
    p.dontStopOnIdle = NewCheckEntry(p.extras, "chkEditTaskDontStop");
    p.dontSync = NewCheckEntry(p.extras, "chkEditTaskNoSync");
    p.extras->addSeparator();
    p.removeTrelloLabel = p.extras->addAction(QString());
    p.removeTrelloLabel->setObjectName(QStringLiteral("lbTaskRemoveTrelloLabel"));

    p.repeat = NewMenu(parent, "ppEditTaskRepeat");
    {
        auto* row = new QWidget(p.repeat);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 4, 8, 4);
        const char* names[kRepeatValues] = {"glyRepeatNone", "glyRepeatWeekly", "glyRepeatMonthly"};
        for (int i = 0; i < kRepeatValues; ++i) {
            p.repeatButtons[i] = NewMarkButton(row, QString());
            p.repeatButtons[i]->setObjectName(QString::fromLatin1(names[i]));
            line->addWidget(p.repeatButtons[i]);
        }
        auto* action = new QWidgetAction(p.repeat);
        action->setDefaultWidget(row);
        p.repeat->addAction(action);
    }

    p.limit = NewMenu(parent, "ppEditTaskLimit");
    {
        QList<QToolButton*> buttons;
        for (std::size_t i = 0; i < kLimitHourButtons.size(); ++i) {
            p.hourButtons[i] = NewMarkButton(nullptr, QString::number(kLimitHourButtons[i]));
            // The "Tag" property holds the hour count. ApplyLanguage reads it for the tooltip, and
            // ShowLimitMarks compares it with the marked hours.
            p.hourButtons[i]->setProperty("Tag", kLimitHourButtons[i]);
            buttons.append(p.hourButtons[i]);
        }
        ButtonRows(p.limit, p.standardLimitCaption, p.standardLimitCheck, buttons);
        p.limit->addSeparator();
        p.myLimit = NewCheckEntry(p.limit, "lbEditTaskMyLimit");
        p.limit->addSeparator();
        p.noLimit = NewCheckEntry(p.limit, "lbEditTaskNoLimit");
        // A closing line under the last entry, which a menu would otherwise drop.
        p.limit->setSeparatorsCollapsible(false);
        p.limit->addSeparator();
    }

    p.plan = NewMenu(parent, "ppEditTaskPlan");
    // Two passes, today and then tomorrow. The index is day * perDay + h, so with four hours per
    // day tomorrow's buttons fill indexes 4 to 7, which PlanButtonAt decodes.
    for (int day = 0; day < 2; ++day) {
        QList<QToolButton*> buttons;
        for (std::size_t h = 0; h < kPlanButtonHours.size(); ++h) {
            const int index = day * static_cast<int>(kPlanButtonHours.size()) + static_cast<int>(h);
            p.planButtons[index] = NewMarkButton(nullptr, QString::number(kPlanButtonHours[h]));
            p.planButtons[index]->setProperty("Tag", kPlanButtonHours[h]);
            buttons.append(p.planButtons[index]);
        }
        if (day == 0)
            ButtonRows(p.plan, p.todayCaption, p.todayCheck, buttons);
        else
            ButtonRows(p.plan, p.tomorrowCaption, p.tomorrowCheck, buttons);
        p.plan->addSeparator();
    }
    p.myPlan = NewCheckEntry(p.plan, "lbEditTaskMyPlan");
    p.plan->addSeparator();
    p.noPlan = NewCheckEntry(p.plan, "lbEditTaskNoPlan");

    // The texts are set only now, once every entry and button exists, because ApplyLanguage
    // dereferences each one.
    p.ApplyLanguage();
    return p;
}

void TaskEditorPopups::ApplyLanguage() {
    important->setText(lng_frmMain_TaskImportant);
    dontStopOnIdle->setText(lng_frmMain_TaskDontStop);
    dontSync->setText(lng_frmMain_TaskDontSync);
    removeTrelloLabel->setText(lng_frmMain_TaskRemoveTrelloLabel);

    const QString repeatTexts[kRepeatValues] = {lng_frmMain_TaskRepeatNone, lng_frmMain_RepeatWeekly,
                                                lng_frmMain_RepeatMonthly};
    for (int i = 0; i < kRepeatValues; ++i) {
        repeatButtons[i]->setText(repeatTexts[i]);
        repeatButtons[i]->setToolTip(repeatTexts[i]);
    }

    standardLimitCaption->setText(lng_frmMain_TaskLimitStd);
    for (QToolButton* button : hourButtons)
        button->setToolTip(FormatText(lng_frmMain_TaskLimit,
                                      {SecondsToString(button->property("Tag").toInt() * 3600, false)}));
    myLimit->setText(lng_frmMain_TaskMyLimit);
    noLimit->setText(lng_frmMain_TaskLimitNone);

    todayCaption->setText(lib_lng_Date_DToday);
    tomorrowCaption->setText(lib_lng_Date_DTomorrow);
    for (std::size_t i = 0; i < planButtons.size(); ++i) {
        const PlanButton button = PlanButtonAt(static_cast<int>(i));
        // The hour is padded to two digits, so hour 9 reads "09:00".
        const QString time = QStringLiteral("%1:00").arg(button.hour, 2, 10, QLatin1Char('0'));
        planButtons[i]->setToolTip(FormatText(
            button.day == PlanDay::Today ? lng_frmMain_PlanTodayAt : lng_frmMain_PlanTomorrowAt, {time}));
    }
    myPlan->setText(lng_frmMain_TaskMyPlanDT);
    noPlan->setText(lng_frmMain_TaskDeadlineNone);
}

void TaskEditorPopups::ShowRepeatMark(TTaskRepeat value) {
    const TTaskRepeat values[kRepeatValues] = {tsk_rp_None, tsk_rp_Weekly, tsk_rp_Monthly};
    // At most one button is checked: the one whose value equals `value`, and none if it matches no
    // listed value.
    for (int i = 0; i < kRepeatValues; ++i)
        repeatButtons[i]->setChecked(values[i] == value);
}

void TaskEditorPopups::ShowLimitMarks(const LimitMenuMarks& marks) {
    noLimit->setChecked(marks.check == LimitCheck::NoLimit);
    standardLimitCheck->setVisible(marks.check == LimitCheck::Standard);
    myLimit->setChecked(marks.check == LimitCheck::Custom);
    for (QToolButton* button : hourButtons)
        button->setChecked(marks.markedHours != 0 && button->property("Tag").toInt() == marks.markedHours);
}

void TaskEditorPopups::ShowPlanMarks(const PlanMenuMarks& marks) {
    noPlan->setChecked(marks.check == PlanCheck::NoDeadline);
    todayCheck->setVisible(marks.check == PlanCheck::Today);
    tomorrowCheck->setVisible(marks.check == PlanCheck::Tomorrow);
    myPlan->setChecked(marks.check == PlanCheck::Custom);
    for (std::size_t i = 0; i < planButtons.size(); ++i)
        planButtons[i]->setChecked(marks.marked && *marks.marked == PlanButtonAt(static_cast<int>(i)));
}

PlanButton TaskEditorPopups::PlanButtonAt(int index) {
    const int perDay = static_cast<int>(kPlanButtonHours.size());
    // Indexes below perDay map to today and the rest to tomorrow, and the hour comes from the
    // index modulo perDay. With four hours per day, index 5 gives tomorrow at kPlanButtonHours[1].
    return {index < perDay ? PlanDay::Today : PlanDay::Tomorrow, kPlanButtonHours[index % perDay]};
}

void TaskEditorPopups::CloseAll() {
    // Only the menus that are visible get closed; hidden ones are left alone.
    for (QMenu* menu : {extras, repeat, limit, plan})
        if (menu->isVisible())
            menu->close();
}
