/*
 * Implements the task editor side panel. BuildBlocks lays out rows for the title and link edits,
 * time, attempts, client, category, the label pills, plan, limit, repeat, extras and the note. The
 * panel holds only the task's uid (filledUid_), so every action looks the task up again through
 * the host's store. Filling goes through FillTaskEditor into ApplyFill, which also caches the last
 * fill in shown_ so pills are rebuilt only when they change. Edits commit on focus loss or Enter
 * (eventFilter → ApplyEdits → Commit*). Popup choices arrive through the *MenuClick handlers.
 * After a change, each path calls host_.TaskChanged and refills through UpdateFromTask.
 */
#include "ui/panels/TaskEditorPanel.h"

#include "core/log/Log.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "ui/controls/LeftClick.h"
#include "ui/controls/PopupToggle.h"
#include "ui/controls/WidgetOpacity.h"
#include "ui/logic/panels/TaskEditorEdits.h"
#include "ui/logic/panels/TaskEditorPills.h"
#include "ui/panels/TaskEditorHost.h"
#include "ui/panels/TaskEditorStatusBar.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int kColumnWidth = 326;
// An edit covers a row from x 50 to 300: 250 wide and 45 high, one less than the row pitch.
constexpr QRect kEdit(50, 1, 300 - 50, 45);
constexpr QRect kNoteText(52, 57, 240, 60);
constexpr int kPillHeight = 26;
constexpr int kPillGlyphWidth = 10;
constexpr int kPillGlyphRightMargin = 12;
constexpr qreal kNoteOpacity = 0.6;
// The labels rectangle stands 8 in from the block's left; its contents are placed from there.
constexpr QPoint kLabelsOrigin(8, 0);

// The icons of the rows (ilBlue18).
enum RowIcon {
    kIconTitle = 15,    // text field
    kIconTime = 19,     // clock
    kIconAttempts = 16, // stopwatch
    kIconClient = 18,   // person
    kIconCategory = 17, // tag
    kIconLabels = 34,   // bookmark
    kIconPlan = 1,      // month calendar
    kIconLimit = 75,    // hourglass
    kIconRepeat = 38,   // circular arrow
    kIconLink = 14,     // chain
    kIconExtras = 52,   // menu dots
    kIconNote = 93      // note
};

// The labels block's rectangle with the line under its caption.
class LabelsPlate : public QWidget {
public:
    // Mouse events pass through the plate to the block's pills and rows.
    explicit LabelsPlate(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(0xFF313F47));
        painter.setBrush(QColor(0xFF3D4E57));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        // The separating line sits at y 46, under the caption row, starting at x 44 where row
        // captions start.
        painter.fillRect(QRect(44, 46, 264, 1), QColor(0xFF313F47));
    }
};

// One colour pill: its label's title and a glyph that takes the label off.
class LabelPillWidget : public QWidget {
public:
    // The text area is the width minus a 7 left inset and the 10-wide glyph with its 12 margin.
    // Example: a pill 80 wide leaves 80 − 7 − 10 − 12 = 51 for text, elided at the right, with the
    // full title as tooltip.
    LabelPillWidget(QWidget* parent, const EditorLabelPill& pill, int width)
        : QWidget(parent), color_(pill.color) {
        setObjectName(QStringLiteral("labelPill"));
        resize(width, kPillHeight);
        auto* text = new QLabel(this);
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignCenter);
        const QRect textArea(7, 0, width - 7 - kPillGlyphWidth - kPillGlyphRightMargin, kPillHeight - 1);
        text->setGeometry(textArea);
        text->setText(text->fontMetrics().elidedText(pill.text, Qt::ElideRight, textArea.width()));
        text->setToolTip(pill.text);
        remove = new QLabel(QStringLiteral("\u2715"), this);
        remove->setObjectName(QStringLiteral("labelPillRemove"));
        remove->setGeometry(width - kPillGlyphWidth - kPillGlyphRightMargin, 0, kPillGlyphWidth, kPillHeight);
        SetWidgetOpacity(remove, 0.6);
    }

    // Public so BuildPills can enable the glyph and hook its click.
    QLabel* remove = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(color_));
        painter.drawRoundedRect(QRectF(rect()), 5, 5);
    }

private:
    QRgb color_;
};

// The "Add" pill: a dashed outline around its text.
class AddPillWidget : public QLabel {
public:
    // Starts at half opacity and brightens fully while the pointer is over it.
    AddPillWidget(QWidget* parent, const QString& text, int width) : QLabel(text, parent) {
        setObjectName(QStringLiteral("labelPillAdd"));
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        setContentsMargins(7, 0, 7, 0);
        resize(width, kPillHeight);
        SetWidgetOpacity(this, 0.5);
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Enter)
            SetWidgetOpacity(this, 1);
        else if (e->type() == QEvent::Leave)
            SetWidgetOpacity(this, 0.6);
        return QLabel::event(e);
    }
    void paintEvent(QPaintEvent* e) override {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        }
        QLabel::paintEvent(e);
    }
};

// Setting an unchanged text is skipped, so refills that rewrite every caption cause no needless
// relayout or repaint.
void SetCaption(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

// The edit's height is taken from kEdit, and its vertical place follows the row's caption, one
// pixel higher.
QLineEdit* NewRowEdit(QWidget* block, const SidePanelRow& row, const char* name, int maxLength) {
    auto* edit = new QLineEdit(block);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(kEdit.translated(0, row.caption->y() - 1));
    edit->setMaxLength(maxLength);
    edit->setFrame(false);
    edit->setProperty("style", QStringLiteral("transparentedit"));
    // The row's link area reports nothing; the edit takes the clicks.
    row.link->setAttribute(Qt::WA_TransparentForMouseEvents);
    edit->raise();
    return edit;
}

} // namespace

// Popup actions and buttons are wired to handlers here. Repeat buttons map by index to none,
// weekly and monthly. Hour buttons carry their hour count in their "Tag" property. "No limit"
// means 0 hours and "no plan" means no button. Both "my" entries open the limit page.
TaskEditorPanel::TaskEditorPanel(TaskEditorHost& host, QWidget* parent) : SidePanel(parent), host_(host) {
    setObjectName(QStringLiteral("pnlTaskEdit"));
    popups_ = BuildTaskEditorPopups(this);
    connect(popups_.important, &QAction::triggered, this, [this] { ApplyEdits(popups_.important); });
    connect(popups_.dontStopOnIdle, &QAction::triggered, this,
            [this] { ApplyEdits(popups_.dontStopOnIdle); });
    connect(popups_.dontSync, &QAction::triggered, this, [this] { ApplyEdits(popups_.dontSync); });
    connect(popups_.removeTrelloLabel, &QAction::triggered, this, &TaskEditorPanel::RemoveTrelloLabelClick);

    const TTaskRepeat repeats[] = {tsk_rp_None, tsk_rp_Weekly, tsk_rp_Monthly};
    for (std::size_t i = 0; i < popups_.repeatButtons.size(); ++i) {
        const TTaskRepeat value = repeats[i];
        connect(popups_.repeatButtons[i], &QToolButton::clicked, this,
                [this, value] { RepeatMenuClick(value); });
    }
    for (QToolButton* button : popups_.hourButtons) {
        const int hours = button->property("Tag").toInt();
        connect(button, &QToolButton::clicked, this, [this, hours] { LimitMenuClick(hours); });
    }
    connect(popups_.noLimit, &QAction::triggered, this, [this] { LimitMenuClick(0); });
    connect(popups_.myLimit, &QAction::triggered, this, &TaskEditorPanel::MyLimitOrPlanClick);
    for (std::size_t i = 0; i < popups_.planButtons.size(); ++i) {
        const PlanButton button = TaskEditorPopups::PlanButtonAt(static_cast<int>(i));
        connect(popups_.planButtons[i], &QToolButton::clicked, this,
                [this, button] { PlanMenuClick(button); });
    }
    connect(popups_.noPlan, &QAction::triggered, this, [this] { PlanMenuClick(std::nullopt); });
    connect(popups_.myPlan, &QAction::triggered, this, &TaskEditorPanel::MyLimitOrPlanClick);
}

// Without this, a FocusOut sent while the edits are torn down would reach eventFilter and call
// ApplyEdits on a panel mid-destruction.
TaskEditorPanel::~TaskEditorPanel() {
    // The edits lose the focus as they go: that must not commit anything any more.
    if (titleEdit_)
        titleEdit_->removeEventFilter(this);
    if (linkEdit_)
        linkEdit_->removeEventFilter(this);
}

// Six blocks of 3, 2, 1, 3, 2 and 2 rows. The title and link rows use kNoLinkTag because their
// edits take the clicks. The labels block starts at one row and is resized by BuildPills to fit
// its pills.
void TaskEditorPanel::BuildBlocks() {
    QWidget* head = AddBlock(3);
    const SidePanelRow titleRow = AddRow(head, 0, kIconTitle, kNoLinkTag);
    titleEdit_ = NewRowEdit(head, titleRow, "f_pnl_EditTaskName", kTitleMaxLength);
    titleEdit_->installEventFilter(this);
    time_ = AddRow(head, 1, kIconTime, kNoLinkTag);
    time_.caption->setObjectName(QStringLiteral("f_pnl_LabelTaskTimeCount"));
    attempts_ = AddRow(head, 2, kIconAttempts, kTagAttempts);
    attempts_.caption->setObjectName(QStringLiteral("f_pnl_LabelTaskAttCount"));

    QWidget* names = AddBlock(2);
    client_ = AddRow(names, 0, kIconClient, kTagClient);
    client_.caption->setObjectName(QStringLiteral("f_pnl_LabelTaskClient"));
    category_ = AddRow(names, 1, kIconCategory, kTagCategory);
    category_.caption->setObjectName(QStringLiteral("f_pnl_LabelTaskCategory"));

    labelsBlock_ = AddBlock(1);
    labelsBlock_->setObjectName(QStringLiteral("f_pnl_TrelloLabelRct"));
    labelsPlate_ = new LabelsPlate(labelsBlock_);
    // The rectangle's icon (14, 16) and caption (44, 1) stand where a row's stand in the block.
    const SidePanelRow labelsRow = AddRow(labelsBlock_, 0, kIconLabels, kNoLinkTag);
    // The labels caption is only a heading; clicks pass through to the pills.
    labelsRow.link->setAttribute(Qt::WA_TransparentForMouseEvents);
    labelsCaption_ = labelsRow.caption;
    labelsCaption_->setObjectName(QStringLiteral("f_pnl_LabelTrelloLabel"));
    // A hidden label kept only for its font metrics, which BuildPills uses to measure pill texts.
    textWidth_ = new QLabel(labelsBlock_);
    textWidth_->setObjectName(QStringLiteral("lblTextWidth"));
    textWidth_->hide();

    QWidget* dates = AddBlock(3);
    plan_ = AddRow(dates, 0, kIconPlan, kTagPlan);
    plan_.caption->setObjectName(QStringLiteral("f_pnl_LabelTaskPlanComplete"));
    limit_ = AddRow(dates, 1, kIconLimit, kTagLimit);
    limit_.caption->setObjectName(QStringLiteral("f_pnl_LabelTaskTimeLimit"));
    repeat_ = AddRow(dates, 2, kIconRepeat, kTagRepeat);
    repeat_.caption->setObjectName(QStringLiteral("f_pnl_LabelTaskRepeat"));

    QWidget* linkBlock = AddBlock(2);
    const SidePanelRow linkRow = AddRow(linkBlock, 0, kIconLink, kNoLinkTag);
    linkEdit_ = NewRowEdit(linkBlock, linkRow, "f_pnl_EditTaskLink", kLinkMaxLength);
    linkEdit_->installEventFilter(this);
    // Its arrow comes with the panel's first show (showEvent).
    openLink_ = linkEdit_->addAction(QIcon(), QLineEdit::TrailingPosition);
    openLink_->setObjectName(QStringLiteral("acOpenTaskLink"));
    connect(openLink_, &QAction::triggered, this, [this] {
        const TZB_Task* task = FilledTask();
        if (task && !host_.OpenLink(task->fLink))
            LogIt(QStringLiteral("Task link not opened: the address is not one the program opens"));
    });
    extras_ = AddRow(linkBlock, 1, kIconExtras, kTagExtras);
    extras_.caption->setObjectName(QStringLiteral("f_pnl_LabelTaskDop"));

    noteBlock_ = AddBlock(2);
    // The note block gets a fixed height of its own instead of two row pitches, to fit the preview
    // text.
    SetBlockHeight(noteBlock_, kNoteBlockHeight);
    note_ = AddRow(noteBlock_, 0, kIconNote, kTagNote);
    note_.caption->setObjectName(QStringLiteral("f_pnl_LabelTaskMemo"));
    noteText_ = new QLabel(noteBlock_);
    noteText_->setObjectName(QStringLiteral("f_pnl_LabelTaskDesk"));
    noteText_->setTextFormat(Qt::PlainText);
    noteText_->setWordWrap(true);
    noteText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    noteText_->setGeometry(kNoteText);
    SetWidgetOpacity(noteText_, kNoteOpacity);
    // The note row's link area stays in front, so a click on the preview opens the note too.
    noteText_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Build runs first so a language call before the first show finds the rows; later Build calls do
// nothing.
void TaskEditorPanel::ApplyLanguage() {
    Build();
    popups_.ApplyLanguage();
    labelsCaption_->setText(lng_frmMain_TaskLabels);
    extras_.caption->setText(lng_frmMain_TaskRepeatAdditionally);
    note_.caption->setText(lng_frmMain_TaskOpenMemo);
    // The texts that depend on the language are written again.
    if (TZB_Task* task = FilledTask(); task && Task())
        ApplyFill(FillTaskEditor(*task, Context(*task)), false);
}

void TaskEditorPanel::showEvent(QShowEvent* event) {
    SidePanel::showEvent(event);
    // The style looks the arrow up in the desktop's icon theme, which takes tens of milliseconds the
    // first time; the panel never shows at start, so the window's start does not wait for it.
    if (openLink_ && openLink_->icon().isNull())
        openLink_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
}

// A null bar only clears the pointer. When a fill has already been shown, the new bar gets its
// status at once rather than waiting for the next fill.
void TaskEditorPanel::AttachStatusBar(TaskEditorStatusBar* bar) {
    statusBar_ = bar;
    if (!bar)
        return;
    // After toggling completion, the panel refills so the bar and captions show the new state.
    connect(bar, &TaskEditorStatusBar::completionToggled, this, [this] {
        if (TZB_Task* task = FilledTask())
            host_.ToggleCompleted(*task);
        UpdateFromTask();
    });
    connect(bar, &TaskEditorStatusBar::hideClicked, this, [this] { host_.HideEditor(); });
    connect(bar, &TaskEditorStatusBar::deleteClicked, this, [this] {
        if (TZB_Task* task = FilledTask())
            host_.AskDeleteTask(*task);
    });
    if (anyShown_)
        bar->SetStatus(shown_.status, shown_.statusEntry);
}

// Resolves the uid against the current store at every call, so a deleted or replaced task is never
// reached through a stale pointer.
TZB_Task* TaskEditorPanel::FilledTask() const {
    return EditedTask(host_.Store(), filledUid_);
}

// The running task and its attempt seconds are filled only when there is a store. A card is
// requested only for Trello-linked tasks.
TaskEditorContext TaskEditorPanel::Context(const TZB_Task& task) const {
    TaskEditorContext context;
    const TZB_Main* store = host_.Store();
    context.store = store;
    if (store) {
        context.runningTask = store->ActiveTask();
        context.runningAttemptSeconds = store->GetActiveAttSec();
    }
    if (task.fLinkType == lnk_Trello)
        context.card = host_.TrelloCard(task);
    return context;
}

// A null task only forgets the uid; the edits and captions keep their last contents.
void TaskEditorPanel::ShowTask(TZB_Task* task) {
    Build();
    if (!task) {
        filledUid_.clear();
        return;
    }
    // Also counts as another task on the very first fill (nothing shown yet), which forces the
    // edits to take the task's texts.
    const bool otherTask = task->fUID != filledUid_ || !anyShown_;
    // This must run before filledUid_ changes, because ApplyEdits finds its target through
    // FilledTask, which reads filledUid_.
    if (otherTask && !filledUid_.isEmpty()) {
        // Text typed for the previous task goes to that task, never to this one.
        if (titleEdit_->text() != filledTitle_)
            ApplyEdits(titleEdit_);
        if (linkEdit_->text() != filledLink_)
            ApplyEdits(linkEdit_);
    }
    filledUid_ = task->fUID;
    // Menus opened for the previous task are closed before the new fill.
    popups_.CloseAll();
    ApplyFill(FillTaskEditor(*task, Context(*task)), otherTask);
}

// Refills only while the panel is showing a task, and never forces the edits.
void TaskEditorPanel::UpdateFromTask() {
    if (!Task())
        return;
    if (TZB_Task* task = FilledTask())
        ApplyFill(FillTaskEditor(*task, Context(*task)), false);
}

// Tasks are compared by pointer with the currently resolved task; changes to other tasks are
// ignored.
void TaskEditorPanel::TaskModified(const TZB_Task* task) {
    if (task && Task() && task == FilledTask())
        UpdateFromTask();
}

// Only the time and attempt captions are rewritten. shown_ is updated too, so it stays in step
// with what is displayed.
void TaskEditorPanel::RefreshTimes() {
    const TZB_Task* task = Task() ? FilledTask() : nullptr;
    if (!task)
        return;
    shown_.totalTime = EditorTotalTimeText(*task, Context(*task));
    shown_.attemptCount = EditorAttemptCountText(*task);
    SetCaption(time_.caption, shown_.totalTime);
    SetCaption(attempts_.caption, shown_.attemptCount);
}

// Unless forced, MayRefillEdit decides from the focus, the current text and the last filled text
// whether the edit may be overwritten. The cursor goes to 0 so a long text shows its start.
void TaskEditorPanel::SetEditText(QLineEdit* edit, QString& filled, const QString& text, bool force) {
    if (!force && !MayRefillEdit(edit->hasFocus(), edit->text(), filled))
        return;
    if (edit->text() != text) {
        edit->setText(text);
        edit->setCursorPosition(0);
    }
    // ShowTask compares the edit with this value to detect typing. A text cut by maxLength must
    // therefore be recorded as the edit holds it, or every over-long title would look edited.
    filled = edit->text(); // the edit may hold less than the text
}

void TaskEditorPanel::ApplyFill(const TaskEditorFill& fill, bool forceEdits) {
    SetEditText(titleEdit_, filledTitle_, fill.title, forceEdits);
    SetEditText(linkEdit_, filledLink_, fill.link, forceEdits);
    linkEdit_->setReadOnly(fill.linkReadOnly);
    openLink_->setEnabled(fill.linkOpens);
    SetCaption(time_.caption, fill.totalTime);
    SetCaption(attempts_.caption, fill.attemptCount);
    SetCaption(client_.caption, fill.client);
    SetCaption(category_.caption, fill.category);
    SetCaption(plan_.caption, fill.plan);
    SetCaption(limit_.caption, fill.limit);
    SetCaption(repeat_.caption, fill.repeat);
    SetCaption(noteText_, fill.notePreview);
    popups_.important->setChecked(fill.important);
    popups_.dontStopOnIdle->setChecked(fill.dontStopOnIdle);
    popups_.dontSync->setChecked(fill.dontSync);
    // The extras menu's "remove Trello label" entry follows whether the link is read-only;
    // ToggleExtrasMenu sets it again from the task when the menu opens.
    popups_.removeTrelloLabel->setEnabled(fill.linkReadOnly);
    // Computed before shown_ is overwritten below, since it compares the new fill with the
    // previous one. The first fill always builds the pills.
    const bool pillsChanged = !anyShown_ || fill.pills != shown_.pills || fill.addPill != shown_.addPill ||
                              fill.pillGlyphsEnabled != shown_.pillGlyphsEnabled;
    if (statusBar_)
        statusBar_->SetStatus(fill.status, fill.statusEntry);
    shown_ = fill;
    anyShown_ = true;
    if (pillsChanged)
        BuildPills(fill);
}

void TaskEditorPanel::BuildPills(const TaskEditorFill& fill) {
    // A pill may be the one whose glyph was just clicked: it goes once its click is over.
    for (QWidget* pill : std::as_const(pills_)) {
        pill->hide();
        pill->deleteLater();
    }
    pills_.clear();

    // Widths are listed pill by pill, with the Add pill's width last, so places[i] and widths[i]
    // refer to the same pill.
    QList<int> widths;
    const QFontMetrics metrics = textWidth_->fontMetrics();
    for (const EditorLabelPill& pill : fill.pills)
        widths.append(LabelPillWidth(metrics.horizontalAdvance(pill.text)));
    if (fill.addPill)
        widths.append(AddPillWidth(metrics.horizontalAdvance(lib_lng_btn_Add)));
    // Before the panel has been resized, its width is not yet meaningful, so the column width 326
    // is used instead.
    const int panelWidth = testAttribute(Qt::WA_Resized) ? width() : kColumnWidth;
    const PillPlacement placement = PlacePills(widths, panelWidth, fill.pills.isEmpty() && fill.cardMissing);

    // A Trello task with its card shows the card's labels; any other task its own.
    const bool ownLabels = !fill.linkReadOnly || fill.cardMissing;
    for (qsizetype i = 0; i < fill.pills.size(); ++i) {
        auto* pill = new LabelPillWidget(labelsBlock_, fill.pills[i], widths[i]);
        pill->move(placement.places[i] + kLabelsOrigin);
        pill->remove->setEnabled(fill.pillGlyphsEnabled);
        if (fill.pillGlyphsEnabled) {
            // The index is captured at build time. Any change to the pills rebuilds them through
            // ApplyFill, so the index matches the list that was filled.
            const int index = static_cast<int>(i);
            OnLeftClick(pill->remove, [this, index, ownLabels] {
                TZB_Task* task = FilledTask();
                if (!task)
                    return;
                if (!ownLabels) {
                    host_.RemoveCardLabel(*task, index);
                } else if (RemoveOwnLabel(host_.Store(), *task, index, CurrentClock().Now())) {
                    host_.TaskChanged(*task);
                }
                UpdateFromTask();
            });
        }
        pill->show();
        pills_.append(pill);
    }
    if (fill.addPill) {
        auto* add = new AddPillWidget(labelsBlock_, lib_lng_btn_Add, widths.last());
        add->move(placement.places.last() + kLabelsOrigin);
        // The callout opens under the Add pill's bottom-left corner, in screen coordinates.
        OnLeftClick(add, [this, add] {
            if (TZB_Task* task = FilledTask())
                host_.OpenLabelCallout(*task, add->mapToGlobal(QPoint(0, add->height())));
        });
        add->show();
        pills_.append(add);
    }
    // The block and its plate take the height PlacePills computed for the rows of pills; the plate
    // is 310 wide from the labels origin.
    SetBlockHeight(labelsBlock_, placement.blockHeight);
    labelsPlate_->setGeometry(QRect(kLabelsOrigin, QSize(310, placement.blockHeight)));
}

// Both edits commit on losing focus and on Return or Enter.
bool TaskEditorPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == titleEdit_ || watched == linkEdit_) {
        if (event->type() == QEvent::FocusOut) {
            ApplyEdits(watched);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ApplyEdits(watched);
                // Enter is consumed after committing, so QLineEdit does not handle the key as
                // well.
                return true;
            }
        }
    }
    return SidePanel::eventFilter(watched, event);
}

// Popups close first. With no uid nothing is committed. Any sender other than the edits and the
// three flag actions only causes a refill.
void TaskEditorPanel::ApplyEdits(QObject* sender) {
    popups_.CloseAll();
    if (filledUid_.isEmpty())
        return;
    TZB_Task* task = FilledTask();
    if (!task) {
        // The task was deleted while the edit was open: the text has nowhere to go.
        if (sender == titleEdit_ || sender == linkEdit_)
            LogIt(QStringLiteral("Task edit dropped: its task no longer exists"));
        return;
    }
    if (sender == titleEdit_)
        CommitTitle(*task);
    else if (sender == linkEdit_)
        CommitLink(*task);
    else if (sender == popups_.important || sender == popups_.dontStopOnIdle || sender == popups_.dontSync)
        CommitFlags(*task, sender);
    UpdateFromTask();
}

void TaskEditorPanel::CommitTitle(TZB_Task& task) {
    // TitleEditChange gives nothing when there is nothing to commit: for example, text equal to
    // the last fill or to the task's title.
    const std::optional<QString> title = TitleEditChange(titleEdit_->text(), filledTitle_, task.fTitle);
    // Committed or not, the edit's text is settled: a refresh may write the task's title again.
    filledTitle_ = titleEdit_->text();
    if (!title)
        return;
    // A Trello task's new title is queued for its card before the local title is applied.
    if (task.fIsTrelloTask)
        host_.QueueTrelloTitle(task, *title);
    // Listeners are told only when ApplyTitle reports a change.
    if (ApplyTitle(task, *title))
        AfterChange(task);
}

void TaskEditorPanel::CommitLink(TZB_Task& task) {
    const std::optional<QString> link = LinkEditChange(linkEdit_->text(), filledLink_, task.fLink);
    filledLink_ = linkEdit_->text();
    if (link && ApplyLink(task, *link))
        AfterChange(task);
}

void TaskEditorPanel::CommitFlags(TZB_Task& task, QObject* sender) {
    const bool wasImportant = task.fImportant;
    // By the time triggered fires, the checkable actions have already toggled, so their checked
    // states are the new flags.
    const TaskFlags flags{popups_.important->isChecked(), popups_.dontStopOnIdle->isChecked(),
                          popups_.dontSync->isChecked()};
    if (!ApplyFlags(task, flags))
        return;
    AfterChange(task);
    // The task moves to the top only when this very action turned importance on.
    if (sender == popups_.important && task.fImportant && !wasImportant)
        host_.MoveImportantToTop(task);
}

void TaskEditorPanel::AfterChange(TZB_Task& task) {
    host_.TaskChanged(task);
}

// Returns true for every tag the editor owns, even when there is no task, so the caller does not
// route those tags elsewhere. Unknown tags return false.
bool TaskEditorPanel::HandleLink(int tag) {
    TZB_Task* task = FilledTask();
    switch (tag) {
    case kTagExtras:
        ToggleExtrasMenu();
        return true;
    case kTagRepeat:
        ToggleRepeatMenu();
        return true;
    case kTagLimit:
        OpenLimitMenu();
        return true;
    case kTagPlan:
        OpenPlanMenu();
        return true;
    case kTagClient:
    case kTagCategory:
        if (task)
            host_.OpenChooser(*task, tag == kTagClient);
        return true;
    case kTagAttempts:
        if (task)
            host_.ShowAttempts(*task);
        return true;
    case kTagStatus:
        if (statusBar_ && task)
            statusBar_->ToggleStatusMenu();
        return true;
    case kTagNote:
        if (task)
            host_.OpenNote(*task);
        return true;
    default:
        return false;
    }
}

void TaskEditorPanel::ToggleExtrasMenu() {
    const TZB_Task* task = FilledTask();
    if (!task)
        return;
    // The removal entry is enabled for Trello tasks when the menu opens.
    popups_.removeTrelloLabel->setEnabled(task->fIsTrelloTask);
    TogglePopupUnder(popups_.extras, extras_.link);
}

void TaskEditorPanel::ToggleRepeatMenu() {
    const TZB_Task* task = FilledTask();
    if (!task)
        return;
    // A Trello task never repeats: its menu only closes.
    if (task->fIsTrelloTask) {
        popups_.repeat->close();
        return;
    }
    // The menu's mark is set to the task's current repeat before it shows.
    popups_.ShowRepeatMark(task->fTaskRepeat);
    TogglePopupUnder(popups_.repeat, repeat_.link);
}

void TaskEditorPanel::OpenLimitMenu() {
    // A click on the row while its menu is open closes it without refilling the marks.
    if (popups_.limit->isVisible()) {
        popups_.limit->close();
        return;
    }
    const TZB_Task* task = FilledTask();
    if (!task)
        return;
    popups_.ShowLimitMarks(LimitMenuMarksFor(task->fTimeLimit));
    TogglePopupUnder(popups_.limit, limit_.link);
}

void TaskEditorPanel::OpenPlanMenu() {
    if (popups_.plan->isVisible()) {
        popups_.plan->close();
        return;
    }
    const TZB_Task* task = FilledTask();
    if (!task)
        return;
    // The plan marks depend on the current moment as well as the task's plan.
    popups_.ShowPlanMarks(PlanMenuMarksFor(task->fPlanToComplete, CurrentClock().Now()));
    TogglePopupUnder(popups_.plan, plan_.link);
}

void TaskEditorPanel::LimitMenuClick(int hours) {
    popups_.limit->close();
    TZB_Task* task = FilledTask();
    // Hours become minutes, e.g. 2 → 120; 0 comes from "no limit".
    if (task && ApplyLimit(*task, hours * 60))
        AfterChange(*task);
    UpdateFromTask();
}

void TaskEditorPanel::PlanMenuClick(std::optional<PlanButton> button) {
    popups_.plan->close();
    TZB_Task* task = FilledTask();
    if (!task)
        return;
    // No button (the "no plan" entry) gives an empty DateTime, which clears the plan.
    const DateTime plan = button ? PlanButtonMoment(*button, CurrentClock().Now()) : DateTime();
    // An unchanged plan returns before refilling and before any card write.
    if (!ApplyPlan(*task, plan))
        return;
    AfterChange(*task);
    UpdateFromTask();
    // The card keeps its own due date; it follows when it differs.
    if (task->fLinkType == lnk_Trello) {
        const std::optional<EditorTrelloCard> card = host_.TrelloCard(*task);
        if (card && card->due != plan)
            host_.QueueTrelloDue(*task, plan);
    }
}

void TaskEditorPanel::MyLimitOrPlanClick() {
    popups_.limit->close();
    popups_.plan->close();
    if (TZB_Task* task = FilledTask())
        host_.OpenLimitPage(*task);
}

void TaskEditorPanel::RepeatMenuClick(TTaskRepeat repeat) {
    popups_.repeat->close();
    TZB_Task* task = FilledTask();
    if (!task || !ApplyRepeat(*task, repeat))
        return;
    AfterChange(*task);
    // The repeating tasks are examined right after a repeat change, before the panel refills.
    host_.CheckRepeatingTasks();
    UpdateFromTask();
}

void TaskEditorPanel::RemoveTrelloLabelClick() {
    popups_.extras->close();
    TZB_Task* task = FilledTask();
    // Listeners are told only if RemoveTrelloLink changed the task, but the panel refills either
    // way.
    if (task && RemoveTrelloLink(*task))
        AfterChange(*task);
    UpdateFromTask();
}
