/*
 * Lays out the panel for several selected tasks. It has three counter rows, then action rows built
 * from a table that groups rows into blocks by number. It adds two small choice popups and the
 * task editor's limit and plan popups. Every click becomes a signal (linkClicked, entryClicked,
 * limitChosen, planChosen, pageAsked) for the window to act on. Rows are found again by their
 * link's Tag property. ShowCounts stores the counts before drawing them, so ApplyLanguage can
 * redraw them in a new language. It also works when called before BuildBlocks.
 */
#include "ui/panels/SeveralTasksPanel.h"

#include "core/store/TaskStore.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"
#include "ui/controls/Glyph.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {

// Pictures of ilBlue18 beside the rows.
constexpr int kCountIcon = 66;
constexpr int kTimeIcon = 19;
constexpr int kCompletedIcon = 20;
constexpr int kReportIcon = 44;
constexpr int kImportantIcon = 9;
constexpr int kTrelloIcon = 76;
constexpr int kClientIcon = 18;
constexpr int kCategoryIcon = 17;
constexpr int kLabelIcon = 34;
constexpr int kGroupIcon = 51;
constexpr int kPlanIcon = 1;
constexpr int kLimitIcon = 75;
constexpr int kStatusIcon = 7;
constexpr int kDeleteIcon = 11;

// Icon opacity for a row turned off by SetRowEnabled.
constexpr qreal kDisabledOpacity = 0.65;

QMenu* NewChoiceMenu(QWidget* parent, const char* name) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QLatin1StringView(name));
    return menu;
}

QAction* NewEntry(QMenu* menu, const char* name) {
    // The text starts empty; ApplyLanguage fills it.
    QAction* entry = menu->addAction(QString());
    entry->setObjectName(QLatin1StringView(name));
    return entry;
}

// The editor's menus live once more under this panel: their names say so.
void RenameUnder(QObject* root, const QString& prefix) {
    // The root and every named descendant get the prefix; for example, a child "x" becomes
    // "MLT_x". Unnamed objects stay unnamed.
    root->setObjectName(prefix + root->objectName());
    for (QObject* child : root->findChildren<QObject*>())
        if (!child->objectName().isEmpty())
            child->setObjectName(prefix + child->objectName());
}

} // namespace

SeveralTasksPanel::SeveralTasksPanel(QWidget* parent) : SidePanel(parent) {}

void SeveralTasksPanel::BuildBlocks() {
    // A three-row block for the count, the total time and the completed counter; these rows have
    // no link tag.
    QWidget* counters = AddBlock(3);
    f_pnl_MLT_Count = AddRow(counters, 0, kCountIcon, kNoLinkTag).caption;
    f_pnl_MLT_Time = AddRow(counters, 1, kTimeIcon, kNoLinkTag).caption;
    f_pnl_MLT_Completed = AddRow(counters, 2, kCompletedIcon, kNoLinkTag).caption;
    f_pnl_MLT_Count->setObjectName(QStringLiteral("f_pnl_MLT_Count"));
    f_pnl_MLT_Time->setObjectName(QStringLiteral("f_pnl_MLT_Time"));
    f_pnl_MLT_Completed->setObjectName(QStringLiteral("f_pnl_MLT_Completed"));

    // A block number only groups rows. Rows with the same number must be adjacent in kRows,
    // because a new block starts whenever the number changes.
    struct RowPlace {
        int block; // rows with the same number share a block
        int tag;
        int icon;
        const char* caption;
        const char* link;
    };
    static constexpr RowPlace kRows[] = {
        {0, TagReport, kReportIcon, "f_pnl_MLT_Report", nullptr},
        {1, TagImportant, kImportantIcon, "f_pnl_MLT_Important", nullptr},
        {2, TagTrello, kTrelloIcon, "f_pnl_MLT_TrelloTasks", "f_pnl_MLT_IMG_TrelloTasks"},
        {3, TagClient, kClientIcon, "f_pnl_MLT_Client", nullptr},
        {3, TagCategory, kCategoryIcon, "f_pnl_MLT_Category", nullptr},
        {4, TagLabels, kLabelIcon, "f_pnl_MLT_Label", nullptr},
        {5, TagMerge, kGroupIcon, "f_pnl_MLT_CreateGroup", "f_pnl_MLT_IMG_GroupTask"},
        {5, TagMove, kGroupIcon, "f_pnl_MLT_MoveToGroup", "f_pnl_MLT_IMG_MoveGroup"},
        {6, TagPlan, kPlanIcon, "f_pnl_MLT_Plan", "f_pnl_MLT_IMG_Plan"},
        {6, TagLimit, kLimitIcon, "f_pnl_MLT_Limit", "f_pnl_MLT_IMG_Limit"},
        {7, TagStatus, kStatusIcon, "f_pnl_MLT_Complete", nullptr},
        {8, TagDelete, kDeleteIcon, "f_pnl_MLT_Delete", nullptr},
    };
    QWidget* block = nullptr;
    int blockNumber = -1;
    int row = 0;
    for (const RowPlace& place : kRows) {
        if (place.block != blockNumber) {
            // Counts every table row with this number. For example, block 3 holds Client and
            // Category, so it gets AddBlock(2) with rows 0 and 1.
            int rowsInBlock = 0;
            for (const RowPlace& other : kRows)
                rowsInBlock += other.block == place.block ? 1 : 0;
            block = AddBlock(rowsInBlock);
            blockNumber = place.block;
            row = 0;
        }
        SidePanelRow made = AddRow(block, row++, place.icon, place.tag);
        made.caption->setObjectName(QLatin1StringView(place.caption));
        if (place.link)
            made.link->setObjectName(QLatin1StringView(place.link));
        // rows_ keeps kRows order, and Row(tag) searches it.
        rows_.append(made);
    }

    ppMLT_Important = NewChoiceMenu(this, "ppMLT_Important");
    // The untitled section is the menu's first action; ApplyLanguage later sets its text as the
    // "choose a value" header.
    ppMLT_Important->addSection(QString());
    important_ = NewEntry(ppMLT_Important, "glyMLT_Important");
    notImportant_ = NewEntry(ppMLT_Important, "glyMLT_ImportantNot");
    ppMLT_Complete = NewChoiceMenu(this, "ppMLT_Complete");
    ppMLT_Complete->addSection(QString());
    complete_ = NewEntry(ppMLT_Complete, "glyMLT_Complete");
    reopen_ = NewEntry(ppMLT_Complete, "glyMLT_UnComplete");
    const std::pair<QAction*, SeveralTasksEntry> entries[] = {
        {important_, SeveralTasksEntry::Important},
        {notImportant_, SeveralTasksEntry::NotImportant},
        {complete_, SeveralTasksEntry::Complete},
        {reopen_, SeveralTasksEntry::Reopen},
    };
    // The structured binding is copied in with an init-capture, because before C++20 a lambda
    // cannot capture a structured binding directly.
    for (const auto& [action, entry] : entries)
        connect(action, &QAction::triggered, this, [this, entry = entry] { emit entryClicked(entry); });

    // The editor's limit and plan menus; the other two it builds are never opened here.
    menus_ = BuildTaskEditorPopups(this);
    // All four editor menus are renamed, so their object names differ from the task editor's own
    // copies.
    for (QMenu* menu : {menus_.extras, menus_.repeat, menus_.limit, menus_.plan})
        RenameUnder(menu, QStringLiteral("MLT_"));
    for (QToolButton* button : menus_.hourButtons) {
        // A button's Tag holds hours, and the signal carries minutes; for example, Tag 2 emits
        // 120.
        const int hours = button->property("Tag").toInt();
        connect(button, &QToolButton::clicked, this, [this, hours] { emit limitChosen(hours * 60); });
    }
    // Zero minutes stands for "no limit".
    connect(menus_.noLimit, &QAction::triggered, this, [this] { emit limitChosen(0); });
    connect(menus_.myLimit, &QAction::triggered, this, [this] { emit pageAsked(SeveralTasksField::Limit); });
    for (std::size_t i = 0; i < menus_.planButtons.size(); ++i) {
        // The button's position in planButtons is mapped to its PlanButton value by PlanButtonAt.
        const PlanButton button = TaskEditorPopups::PlanButtonAt(static_cast<int>(i));
        connect(menus_.planButtons[i], &QToolButton::clicked, this,
                [this, button] { emit planChosen(button); });
    }
    // An empty optional stands for "no deadline".
    connect(menus_.noPlan, &QAction::triggered, this, [this] { emit planChosen(std::nullopt); });
    connect(menus_.myPlan, &QAction::triggered, this, [this] { emit pageAsked(SeveralTasksField::Plan); });
}

void SeveralTasksPanel::ApplyLanguage() {
    // Redraws the stored counts in the new language; before BuildBlocks this only stores them
    // again.
    ShowCounts(counts_);
    // rows_ is empty until BuildBlocks runs, so there are no captions or menus to translate yet.
    if (rows_.isEmpty())
        return;
    const std::pair<int, const QString*> captions[] = {
        {TagReport, &lng_frmMain_MLT_Report},
        {TagImportant, &lng_frmMain_MLT_Important},
        {TagTrello, &lng_frmMain_TaskCreateInTrello},
        {TagClient, &lng_frmMain_MLT_Client},
        {TagCategory, &lng_frmMain_MLT_Category},
        {TagLabels, &lng_frmMain_MLT_Label},
        {TagMerge, &lng_frmMain_MLT_CreateGroup},
        {TagMove, &lng_frmMain_MLT_MoveToGroup},
        {TagPlan, &lng_frmMain_MLT_Plan},
        {TagLimit, &lng_frmMain_MLT_Limit},
        {TagStatus, &lng_frmMain_MLT_Status},
        {TagDelete, &lng_frmMain_MLT_Delete},
    };
    // Every tag listed here is in kRows, so Row finds a real caption for each.
    for (const auto& [tag, text] : captions)
        Row(tag).caption->setText(*text);
    // The first action is the section header added in BuildBlocks.
    ppMLT_Important->actions().constFirst()->setText(lng_frmMain_MLT_ChooseValue);
    ppMLT_Complete->actions().constFirst()->setText(lng_frmMain_MLT_ChooseValue);
    important_->setText(lng_frmMain_TaskImportant);
    notImportant_->setText(lng_frmMain_TaskNotImportant);
    complete_->setText(lng_frmMain_TaskSetCompleted);
    reopen_->setText(lng_frmMain_TaskSetUnCompleted);
    menus_.ApplyLanguage();
}

void SeveralTasksPanel::ShowCounts(const SeveralTasksCounts& counts) {
    counts_ = counts;
    if (!f_pnl_MLT_Count)
        return;
    f_pnl_MLT_Count->setText(FormatText(lng_frmMain_MLT_Count, {counts.count}));
    f_pnl_MLT_Time->setText(
        FormatText(lng_frmMain_MLT_Time, {TZB_Main::SecondsToString(counts.seconds, false)}));
    // Two values are passed: the completed count and the total, as in "completed of count".
    f_pnl_MLT_Completed->setText(FormatText(lng_frmMain_MLT_Completed, {counts.completed, counts.count}));
}

void SeveralTasksPanel::SetTrelloEnabled(bool enabled) {
    SetRowEnabled(TagTrello, enabled);
}

void SeveralTasksPanel::SetGroupRowsEnabled(bool enabled) {
    SetRowEnabled(TagMerge, enabled);
    SetRowEnabled(TagMove, enabled);
}

void SeveralTasksPanel::SetRowEnabled(int tag, bool enabled) {
    const SidePanelRow row = Row(tag);
    // An unknown tag, or a call before BuildBlocks, gives Row's empty result with a null link, and
    // nothing changes.
    if (!row.link)
        return;
    row.link->setEnabled(enabled);
    row.caption->setEnabled(enabled);
    row.icon->setEnabled(enabled);
    // Dims the icon as well as disabling it.
    row.icon->SetOpacity(enabled ? 1.0 : kDisabledOpacity);
}

// Linear search on each row's link Tag property. It returns the first match, or a default
// SidePanelRow with null pointers when no row has the tag.
SidePanelRow SeveralTasksPanel::Row(int tag) const {
    for (const SidePanelRow& row : rows_)
        if (row.link->property("Tag").toInt() == tag)
            return row;
    return {};
}

void SeveralTasksPanel::ClearMenuMarks() {
    // Several tasks have no one value to show: nothing is ticked or marked.
    menus_.noLimit->setChecked(false);
    menus_.myLimit->setChecked(false);
    // The "standard limit" and today/tomorrow check marks are hidden, not just unchecked.
    menus_.standardLimitCheck->setVisible(false);
    for (QToolButton* button : menus_.hourButtons)
        button->setChecked(false);
    menus_.noPlan->setChecked(false);
    menus_.myPlan->setChecked(false);
    menus_.todayCheck->setVisible(false);
    menus_.tomorrowCheck->setVisible(false);
    for (QToolButton* button : menus_.planButtons)
        button->setChecked(false);
}

// Only status, importance, plan and limit have popups; any other tag returns without effect.
void SeveralTasksPanel::TogglePopup(int tag) {
    QMenu* menu = nullptr;
    switch (tag) {
    case TagStatus:
        menu = ppMLT_Complete;
        break;
    case TagImportant:
        menu = ppMLT_Important;
        break;
    case TagPlan:
        menu = menus_.plan;
        break;
    case TagLimit:
        menu = menus_.limit;
        break;
    default:
        return;
    }
    // Clears the highlighted entry so the menu does not reopen with the last hovered action
    // selected.
    menu->setActiveAction(nullptr);
    // A second click on the same row closes the open popup.
    if (menu->isVisible()) {
        menu->close();
        return;
    }
    ClearMenuMarks();
    const SidePanelRow row = Row(tag);
    // Opens at the bottom-left corner of the row's link area, mapped to screen coordinates.
    menu->popup(row.link->mapToGlobal(QPoint(0, row.link->height())));
}

void SeveralTasksPanel::ClosePopups() {
    // The menus are null before BuildBlocks, hence the null check.
    for (QMenu* menu : {ppMLT_Important, ppMLT_Complete, menus_.limit, menus_.plan})
        if (menu && menu->isVisible())
            menu->close();
}
