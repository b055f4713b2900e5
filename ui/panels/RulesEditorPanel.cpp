/*
 * Shows the rules as a QListWidget of rows rebuilt from RulesEditorRows(rules_): one-pixel
 * spacers, a bold head per rule with a menu glyph, indented word-wrapped trigger rows and a final
 * add-rule row. Each row's widget ignores the mouse; a filter on the list's viewport sends presses
 * to lstBoxRulesMouseDown and lstBoxRulesDblClick, which choose by the row's kind and the press's
 * place and open the menus. What the menus enable, and what their entries do, is left to logic_;
 * the panel keeps rows_ index for index with the list's items and redraws. BuildBlocks makes the
 * list and the menus, so it must run before texts or rows are set.
 */
#include "ui/panels/RulesEditorPanel.h"

#include "core/rules/RulesEngine.h"
#include "core/tasks/ColorLabel.h"
#include "lang/LangTexts.h"
#include "ui/controls/Glyph.h"
#include "ui/controls/LeftClick.h"
#include "ui/controls/ListPresses.h"
#include "ui/controls/WidgetOpacity.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidgetAction>

using namespace Qt::StringLiterals;

namespace {

// Sizes in pixels; the row heights are fixed per kind and set as each item's size hint in AddRow.
constexpr int kMargin = 8;
constexpr int kSpacerHeight = 1;
constexpr int kHeadHeight = 35;
constexpr int kTriggerHeight = 46;
constexpr int kAddNewHeight = 36;
constexpr int kGlyphSide = 18;
// kAddNewLeftImage and kMenuImage are indexes into images_, the image list given to SetIcons.
constexpr int kAddNewLeftImage = 25;
constexpr int kMenuImage = 52;
// Opacity of the add row and of a head's menu glyph while not hovered.
constexpr qreal kDimmed = 0.6;
// Colour squares paint at kSquareEnabled while enabled and at kSquareDisabled while the new-rule
// menu has disabled their colour.
constexpr qreal kSquareEnabled = 0.8;
constexpr qreal kSquareDisabled = 0.1;
constexpr int kSquareSide = 16;

// The base colours of the squares, in tag order.
constexpr TLabelColors kSquareColours[] = {lcYellow, lcBlue, lcRed,  lcOrange, lcBlack,
                                           lcSky,    lcPink, lcLime, lcGreen,  lcPurple};

// One colour square of the new-rule menu.
class ColourSwatch final : public QWidget {
public:
    ColourSwatch(QWidget* parent, QColor colour) : QWidget(parent), colour_(colour) {
        setFixedSize(kSquareSide, kSquareSide);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Opacity is read from isEnabled at paint time; ToggleNewRuleMenu repaints each square
        // after enabling or disabling it.
        painter.setOpacity(isEnabled() ? kSquareEnabled : kSquareDisabled);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour_);
        painter.drawRoundedRect(QRectF(rect()), 3, 3);
    }

private:
    QColor colour_;
};

QLabel* PlainLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Rule and trigger texts come from the user and from Trello: never markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

// A fixed 18-pixel glyph showing entry `image` of `images`; its name lets later code find it with
// findChild.
Glyph* RowGlyph(QWidget* parent, const QString& name, const ImageList& images, int image) {
    auto* glyph = new Glyph(parent);
    glyph->setObjectName(name);
    glyph->setFixedSize(kGlyphSide, kGlyphSide);
    glyph->SetImages(images);
    glyph->SetImageIndex(image);
    return glyph;
}

// Row layout with `left` pixels of left margin, kMargin on the right and between items, none above
// or below.
QHBoxLayout* RowLayout(QWidget* row, int left) {
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(left, 0, kMargin, 0);
    line->setSpacing(kMargin);
    return line;
}

} // namespace

// Nothing is built here: the list and menus come from BuildBlocks, so lstBoxRules stays null until
// then and Refill does nothing.
RulesEditorPanel::RulesEditorPanel(QWidget* parent, TQVL_Rules& rules, RulesEditorHost& host)
    : SidePanel(parent), rules_(rules), logic_(rules, host) {}

RulesEditorPanel::~RulesEditorPanel() = default;

void RulesEditorPanel::BuildBlocks() {
    // The static_cast needs SidePanel's layout to be a QVBoxLayout.
    auto* box = static_cast<QVBoxLayout*>(layout());
    box->setContentsMargins(kMargin, 0, kMargin, kMargin);
    lstBoxRules = new QListWidget(this);
    lstBoxRules->setObjectName(u"lstBoxRules"_s);
    lstBoxRules->setFrameShape(QFrame::NoFrame);
    lstBoxRules->setSelectionMode(QAbstractItemView::SingleSelection);
    lstBoxRules->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    lstBoxRules->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Mouse tracking lets itemEntered fire with no button held, which drives ShowHover.
    lstBoxRules->setMouseTracking(true);
    // The presses are the page's own: the selection and the menus follow its rules.
    lstBoxRules->viewport()->installEventFilter(this);
    connect(lstBoxRules, &QListWidget::itemEntered, this,
            [this](QListWidgetItem* item) { ShowHover(lstBoxRules->row(item)); });
    // Index 0 puts the list above whatever the layout already holds; stretch 1 gives it the spare
    // height.
    box->insertWidget(0, lstBoxRules, 1);
    BuildMenus();
}

void RulesEditorPanel::BuildMenus() {
    ppNewRule = new QMenu(this);
    ppNewRule->setObjectName(u"ppNewRule"_s);
    const std::pair<NewRuleEntry, const char*> newRules[] = {{NewRuleEntry::Important, "lblNewRuleImp"},
                                                             {NewRuleEntry::Client, "lblNewRuleClient"},
                                                             {NewRuleEntry::Category, "lblNewRuleCategory"},
                                                             {NewRuleEntry::Group, "lblNewRuleGroup"},
                                                             {NewRuleEntry::Complete, "lblNewRuleComplete"}};
    for (const auto& [entry, name] : newRules) {
        // Entries start without text, which ApplyLanguage fills; each action is kept under
        // int(entry) so ToggleNewRuleMenu can enable it by entry.
        QAction* action = ppNewRule->addAction(QString());
        action->setObjectName(QString::fromLatin1(name));
        newRuleActions_.insert(int(entry), action);
        connect(action, &QAction::triggered, this, [this, entry = entry] { logic_.ChooseNewRule(entry); });
    }
    auto* colours = new QWidgetAction(ppNewRule);
    colours->setDefaultWidget(BuildColourLine());
    ppNewRule->addAction(colours);
    // ToggleNewRuleMenu brightens the add row, the list's last row, and ShowHover leaves that row
    // alone while this menu shows, so closing the menu must dim it again.
    connect(ppNewRule, &QMenu::aboutToHide, this, [this] {
        if (QWidget* addNew = RowWidget(lstBoxRules->count() - 1))
            SetWidgetOpacity(addNew, kDimmed);
    });

    ppRulesHead = new QMenu(this);
    ppRulesHead->setObjectName(u"ppRulesHead"_s);
    addTrigger_ = ppRulesHead->addAction(QString());
    addTrigger_->setObjectName(u"glyRulesAddNewTrigger"_s);
    removeRule_ = ppRulesHead->addAction(QString());
    removeRule_->setObjectName(u"glyRulesRemoveHead"_s);
    // ppRulesHead->pos() is the head menu's screen position, so the add-trigger menu opens where
    // the head menu stood.
    connect(addTrigger_, &QAction::triggered, this, [this] { OpenAddTriggerMenu(ppRulesHead->pos()); });
    // Both head entries act on the rule ToggleRuleMenu handed to SetPopupRule.
    connect(removeRule_, &QAction::triggered, this, [this] { logic_.AskRemovePopupRule(); });

    ppAddNewTrigger = new QMenu(this);
    ppAddNewTrigger->setObjectName(u"ppAddNewTrigger"_s);
    const std::pair<TriggerEntry, const char*> triggers[] = {
        {TriggerEntry::Title, "lblRlsTrgTaskTitle"},
        {TriggerEntry::NewTask, "lblRlsTrgNewTask"},
        {TriggerEntry::TrelloBoard, "lblRlsTrgTrelloBoard"},
        {TriggerEntry::TrelloList, "lblRlsTrgTrelloList"},
        {TriggerEntry::TrelloListTitle, "lblRlsTrgTrelloListTitle"},
        {TriggerEntry::TrelloLabel, "lblRlsTrgTrelloLabel"},
        {TriggerEntry::CardAssigned, "lblRlsTrgTrelloInCard"},
        {TriggerEntry::Archived, "lblRlsTrgTrelloArchived"},
        {TriggerEntry::Client, "lblRlsTrgClient"},
        {TriggerEntry::Category, "lblRlsTrgCategory"}};
    for (const auto& [entry, name] : triggers) {
        QAction* action = ppAddNewTrigger->addAction(QString());
        action->setObjectName(QString::fromLatin1(name));
        // Keyed by int(entry) so OpenAddTriggerMenu can enable exactly the entries logic_ lists.
        triggerActions_.insert(int(entry), action);
        connect(action, &QAction::triggered, this, [this, entry = entry] { logic_.ChooseTrigger(entry); });
    }

    ppRulesMainEdit = new QMenu(this);
    ppRulesMainEdit->setObjectName(u"ppRulesMainEdit"_s);
    editTrigger_ = ppRulesMainEdit->addAction(QString());
    editTrigger_->setObjectName(u"glyRulesMainEdit"_s);
    removeTrigger_ = ppRulesMainEdit->addAction(QString());
    removeTrigger_->setObjectName(u"glyRulesMainRemove"_s);
    // Edit and remove act on the trigger selected by the last press on a trigger row.
    connect(editTrigger_, &QAction::triggered, this, [this] { logic_.EditSelectedTrigger(); });
    connect(removeTrigger_, &QAction::triggered, this, [this] { logic_.RemoveSelectedTrigger(); });
}

QWidget* RulesEditorPanel::BuildColourLine() {
    // The colour line sits inside ppNewRule as a QWidgetAction, below the five rule entries.
    auto* line = new QWidget(ppNewRule);
    line->setObjectName(u"lyNewRuleColors"_s);
    auto* row = new QVBoxLayout(line);
    row->setContentsMargins(kMargin, 4, kMargin, 4);
    colourCaption_ = PlainLabel(line, u"lblNewRuleLabel"_s, QString());
    row->addWidget(colourCaption_);
    auto* squares = new QHBoxLayout;
    squares->setSpacing(4);
    row->addLayout(squares);
    // Tag t, counted from 1, gets kSquareColours[t-1], the name rctNewRuleColor<t> and the
    // property Tag = t, and t is what ChooseNewRuleColour receives.
    for (int tag = 1; tag <= int(kNewRuleColours.size()); ++tag) {
        auto* square = new ColourSwatch(line, QColor::fromRgba(BaseColorBlock(kSquareColours[tag - 1])));
        square->setObjectName(u"rctNewRuleColor%1"_s.arg(tag));
        square->setProperty("Tag", tag);
        OnLeftClick(square, [this, square, tag] {
            // A disabled square does nothing, so a colour the logic left out cannot be chosen.
            if (!square->isEnabled())
                return;
            // The menu closes first, so its aboutToHide dims the add row before the logic acts on
            // the choice.
            ppNewRule->close();
            logic_.ChooseNewRuleColour(tag);
        });
        squares->addWidget(square);
        // colourSquares_[t-1] holds the square of tag t, as ColourSquare and ToggleNewRuleMenu
        // expect.
        colourSquares_.append(square);
    }
    squares->addStretch();
    return line;
}

void RulesEditorPanel::ApplyLanguage() {
    // Build runs first, as the actions below must already exist: value() gives a null pointer for
    // an entry never added.
    Build();
    newRuleActions_.value(int(NewRuleEntry::Important))->setText(lng_frmRules_addRlsImportant);
    newRuleActions_.value(int(NewRuleEntry::Client))->setText(lng_frmRules_addRlsClient);
    newRuleActions_.value(int(NewRuleEntry::Category))->setText(lng_frmRules_addRlsCategory);
    newRuleActions_.value(int(NewRuleEntry::Group))->setText(lng_frmRules_addRlsMoveToGroup);
    newRuleActions_.value(int(NewRuleEntry::Complete))->setText(lng_frmRules_addRlsComplete);
    colourCaption_->setText(lng_frmRules_addRlsLabel);
    addTrigger_->setText(lng_frmRules_AddTrigger);
    removeRule_->setText(lng_frmRules_Remove);
    const std::pair<TriggerEntry, const QString*> triggers[] = {
        {TriggerEntry::Title, &lng_frmRules_lblTaskTitle},
        {TriggerEntry::NewTask, &lng_frmRules_lblThisIsNewTask},
        {TriggerEntry::TrelloBoard, &lng_frmRules_lblTrelloBoard},
        {TriggerEntry::TrelloList, &lng_frmRules_lblTrelloList},
        {TriggerEntry::TrelloListTitle, &lng_frmRules_lblTrelloListTitleMenu},
        {TriggerEntry::TrelloLabel, &lng_frmRules_lblTrelloLabel},
        {TriggerEntry::CardAssigned, &lng_frmRules_lblTrelloInCard},
        {TriggerEntry::Archived, &lng_frmRules_lblTrelloArchived},
        {TriggerEntry::Client, &lng_frmRules_lblClient},
        {TriggerEntry::Category, &lng_frmRules_lblCategory}};
    // Each trigger entry's text is looked up by the same keys BuildMenus used.
    for (const auto& [entry, text] : triggers)
        triggerActions_.value(int(entry))->setText(*text);
    editTrigger_->setText(lng_frmRules_lblEditTrigger);
    removeTrigger_->setText(lng_frmRules_lblRemoveTrigger);
    // A hidden panel keeps its old rows until f_BuildRulesList runs again, as ShowTask does.
    if (!isHidden())
        f_BuildRulesList();
}

void RulesEditorPanel::SetIcons(const ImageList& images) {
    SidePanel::SetIcons(images);
    // images_ is kept for the glyphs of rows built later; rows already shown change only through a
    // refill.
    images_ = images;
    if (!isHidden())
        Refill();
}

// The rows do not depend on the task; showing any task just rebuilds them.
void RulesEditorPanel::ShowTask(TZB_Task*) {
    f_BuildRulesList();
}

// ---- the rows ----

void RulesEditorPanel::f_BuildRulesList() {
    // The rules' captions are rebuilt before the rows are made from the rules.
    rules_.RebuildRulesCaption();
    Refill();
}

void RulesEditorPanel::Refill() {
    // Before BuildBlocks there is no list and nothing to fill.
    if (!lstBoxRules)
        return;
    // The scroll offset and the selected trigger survive the rebuild: the trigger is found again
    // by its pointer among the new rows, and if it is gone no row becomes current.
    const int scrolled = lstBoxRules->verticalScrollBar()->value();
    const TRuleTrigger* selected = logic_.SelectedTrigger();
    // Updates stay off while the items are cleared and added again, so the list is never painted
    // half built.
    lstBoxRules->setUpdatesEnabled(false);
    lstBoxRules->clear();
    // rows_[i] describes list item i; every other method relies on that match.
    rows_ = RulesEditorRows(rules_);
    for (const RulesEditorRow& row : rows_)
        AddRow(row);
    for (int i = 0; i < rows_.size(); ++i)
        if (selected && rows_[i].trigger == selected)
            lstBoxRules->setCurrentRow(i);
    lstBoxRules->setUpdatesEnabled(true);
    // Restored once the items exist; QScrollBar clamps a value past the new maximum, so 400 in a
    // list that now scrolls to 250 gives 250.
    lstBoxRules->verticalScrollBar()->setValue(scrolled);
}

// Updates head texts in place without rebuilding the list, so scroll position and selection stay
// untouched.
void RulesEditorPanel::f_RefreshRulesRows() {
    for (int i = 0; i < rows_.size(); ++i) {
        RulesEditorRow& row = rows_[i];
        if (row.kind != RulesRowKind::Head)
            continue;
        // A broken rule's head reads lng_frmRules_BadRule instead of its title.
        row.text = row.rule->Broken() ? lng_frmRules_BadRule : row.rule->Title();
        // The label is set only when its text differs, and skipped when row i has no widget.
        if (auto* label = RowWidget(i) ? RowWidget(i)->findChild<QLabel*>(u"HeadLabel"_s) : nullptr;
            label && label->text() != row.text)
            label->setText(row.text);
    }
}

void RulesEditorPanel::AddRow(const RulesEditorRow& row) {
    auto* item = new QListWidgetItem(lstBoxRules);
    QWidget* widget = nullptr;
    // Spacer rows keep this one-pixel height and a dimmed blank widget.
    int height = kSpacerHeight;
    switch (row.kind) {
    case RulesRowKind::Spacer:
        widget = new QWidget;
        widget->setObjectName(u"kos"_s);
        SetWidgetOpacity(widget, kDimmed);
        break;
    case RulesRowKind::Head:
        widget = HeadWidget(row);
        height = kHeadHeight;
        break;
    case RulesRowKind::Trigger:
        widget = TriggerWidget(row);
        height = kTriggerHeight;
        break;
    case RulesRowKind::AddNew:
        widget = AddNewWidget();
        height = kAddNewHeight;
        break;
    }
    // Only trigger rows can be selected; the others answer presses of their own.
    item->setFlags(row.kind == RulesRowKind::Trigger ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                                     : Qt::ItemIsEnabled);
    // Width 0: the list gives each row its width; only the height is fixed by kind.
    item->setSizeHint(QSize(0, height));
    // Presses reach the list, which decides by the row and the place.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The list takes ownership of the row's widget.
    lstBoxRules->setItemWidget(item, widget);
}

QWidget* RulesEditorPanel::HeadWidget(const RulesEditorRow& row) {
    auto* widget = new QWidget;
    widget->setObjectName(u"RulesHeadRow"_s);
    QHBoxLayout* line = RowLayout(widget, kMargin);
    // Head row: the rule's icon, the bold title taking the spare width, then the dimmed menu glyph
    // named RulesHead that ShowHover and lstBoxRulesMouseDown look up by name.
    line->addWidget(RowGlyph(widget, u"HeadIcon"_s, images_, row.image));
    QLabel* label = PlainLabel(widget, u"HeadLabel"_s, row.text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    line->addWidget(label, 1);
    Glyph* menu = RowGlyph(widget, u"RulesHead"_s, images_, kMenuImage);
    menu->SetOpacity(kDimmed);
    line->addWidget(menu);
    return widget;
}

QWidget* RulesEditorPanel::TriggerWidget(const RulesEditorRow& row) {
    auto* widget = new QWidget;
    widget->setObjectName(u"RulesTriggerRow"_s);
    // Triggers are indented by twice the margin under their head; the text wraps within the fixed
    // row height.
    QHBoxLayout* line = RowLayout(widget, kMargin * 2);
    line->addWidget(RowGlyph(widget, u"TriggerIcon"_s, images_, row.image));
    QLabel* label = PlainLabel(widget, u"TriggerLabel"_s, row.text);
    label->setWordWrap(true);
    line->addWidget(label, 1);
    return widget;
}

QWidget* RulesEditorPanel::AddNewWidget() {
    auto* widget = new QWidget;
    widget->setObjectName(u"RulesAddNew"_s);
    QHBoxLayout* line = RowLayout(widget, kMargin);
    line->addWidget(RowGlyph(widget, u"RulesAddNewIcon"_s, images_, kAddNewLeftImage));
    line->addWidget(PlainLabel(widget, u"RulesAddNewLabel"_s, lng_frmRules_AddRule), 1);
    line->addWidget(RowGlyph(widget, u"RulesAddNewMenu"_s, images_, kMenuImage));
    // Starts dimmed; ShowHover or an open new-rule menu bring it to full opacity.
    SetWidgetOpacity(widget, kDimmed);
    return widget;
}

void RulesEditorPanel::ShowHover(int hovered) {
    // The add row and a head's menu glyph come up to full opacity under the pointer; the add row
    // also stays so while its menu is open.
    for (int i = 0; i < rows_.size() && i < lstBoxRules->count(); ++i) {
        // E.g. hovered 3: row 3 at 1.0 and every other head glyph or add row at kDimmed; hovered
        // -1 dims them all.
        const qreal opacity = i == hovered ? 1.0 : kDimmed;
        auto* glyph =
            rows_[i].kind == RulesRowKind::Head ? RowWidget(i)->findChild<Glyph*>(u"RulesHead"_s) : nullptr;
        // Rows other than heads and the add row are left as they are.
        if (glyph)
            glyph->SetOpacity(opacity);
        else if (rows_[i].kind == RulesRowKind::AddNew && !ppNewRule->isVisible())
            SetWidgetOpacity(RowWidget(i), opacity);
    }
}

QWidget* RulesEditorPanel::RowWidget(int row) const {
    // Null for a row out of range or before the list is built.
    QListWidgetItem* item = lstBoxRules ? lstBoxRules->item(row) : nullptr;
    return item ? lstBoxRules->itemWidget(item) : nullptr;
}

QWidget* RulesEditorPanel::ColourSquare(int tag) const {
    // Tags run from 1; 0 or a tag past the last square gives null.
    return tag >= 1 && tag <= colourSquares_.size() ? colourSquares_[tag - 1] : nullptr;
}

// Gives the row under a viewport point and writes its index, -1 when off the rows; the pointer
// into rows_ lasts only until the next Refill.
const RulesEditorRow* RulesEditorPanel::RowAt(const QPoint& pos, int* index) const {
    QListWidgetItem* item = lstBoxRules->itemAt(pos);
    const int row = item ? lstBoxRules->row(item) : -1;
    if (index)
        *index = row;
    return row >= 0 && row < rows_.size() ? &rows_[row] : nullptr;
}

// ---- presses and menus ----

bool RulesEditorPanel::eventFilter(QObject* watched, QEvent* event) {
    if (lstBoxRules && watched == lstBoxRules->viewport()) {
        // An event TakeListPress takes goes no further; the pointer leaving the list dims every
        // row.
        if (TakeListPress(
                event,
                [this](const QPoint& pos, Qt::MouseButton button) { lstBoxRulesMouseDown(pos, button); },
                [this](const QPoint& pos) { lstBoxRulesDblClick(pos); }))
            return true;
        if (event->type() == QEvent::Leave)
            ShowHover(-1);
    }
    return SidePanel::eventFilter(watched, event);
}

void RulesEditorPanel::lstBoxRulesMouseDown(const QPoint& pos, Qt::MouseButton button) {
    int index = -1;
    const RulesEditorRow* row = RowAt(pos, &index);
    const QPoint global = lstBoxRules->viewport()->mapToGlobal(pos);
    // A point off the rows counts as a spacer, so it ends below by clearing the selection, just as
    // a spacer row does.
    const RulesRowKind kind = row ? row->kind : RulesRowKind::Spacer;
    // Only the left button opens or closes the new-rule menu from the add row.
    if (kind == RulesRowKind::AddNew && button == Qt::LeftButton) {
        ToggleNewRuleMenu(global);
        return;
    }
    if (kind == RulesRowKind::Head) {
        // The right button acts as a click on the head's menu glyph.
        const QWidget* glyph = RowWidget(index)->findChild<QWidget*>(u"RulesHead"_s);
        // The glyph's rect in viewport coordinates, so it can be tested against the press point.
        const QRect place(glyph->mapTo(lstBoxRules->viewport(), QPoint()), glyph->size());
        if (button == Qt::RightButton || (button == Qt::LeftButton && place.contains(pos)))
            ToggleRuleMenu(row->rule, global);
        return;
    }
    if (kind == RulesRowKind::Trigger) {
        // Any button selects the trigger in the list and in logic_; only the right button also
        // opens its menu.
        lstBoxRules->setCurrentRow(index);
        logic_.SelectTrigger(row->trigger);
        if (button == Qt::RightButton)
            OpenTriggerMenu(index, global);
        return;
    }
    // Outside the rows.
    lstBoxRules->clearSelection();
    // Spacers lead here too: the list and the logic both lose their selection.
    logic_.SelectTrigger(nullptr);
}

void RulesEditorPanel::lstBoxRulesDblClick(const QPoint& pos) {
    int index = -1;
    const RulesEditorRow* row = RowAt(pos, &index);
    // Only a trigger row reacts: it is selected, then edited.
    if (!row || row->kind != RulesRowKind::Trigger)
        return;
    lstBoxRules->setCurrentRow(index);
    logic_.SelectTrigger(row->trigger);
    logic_.EditSelectedTrigger();
}

void RulesEditorPanel::ToggleNewRuleMenu(const QPoint& at) {
    // A press while the menu is open only closes it.
    if (ppNewRule->isVisible()) {
        ppNewRule->close();
        return;
    }
    // The logic decides which entries and colour tags are offered; every action and square it does
    // not list is disabled.
    const NewRuleMenuState state = logic_.NewRuleMenu();
    for (auto it = newRuleActions_.cbegin(); it != newRuleActions_.cend(); ++it)
        it.value()->setEnabled(state.entries.contains(NewRuleEntry(it.key())));
    for (int tag = 1; tag <= colourSquares_.size(); ++tag) {
        colourSquares_[tag - 1]->setEnabled(state.colourTags.contains(tag));
        // Repainted so the square shows its new enabled state at once.
        colourSquares_[tag - 1]->update();
    }
    // Kept bright while the menu is open; aboutToHide undoes this.
    if (QWidget* addNew = RowWidget(lstBoxRules->count() - 1))
        SetWidgetOpacity(addNew, 1.0);
    // No entry starts highlighted from an earlier opening.
    ppNewRule->setActiveAction(nullptr);
    ppNewRule->popup(at);
}

void RulesEditorPanel::ToggleRuleMenu(TRules* rule, const QPoint& at) {
    if (ppRulesHead->isVisible()) {
        ppRulesHead->close();
        return;
    }
    // The rule goes to the logic before the menu shows, so the add-trigger and remove entries act
    // on it.
    logic_.SetPopupRule(rule);
    ppRulesHead->setActiveAction(nullptr);
    ppRulesHead->popup(at);
}

void RulesEditorPanel::OpenAddTriggerMenu(const QPoint& at) {
    // Only the trigger kinds the logic returns are enabled.
    const QList<TriggerEntry> enabled = logic_.AddTriggerMenu();
    for (auto it = triggerActions_.cbegin(); it != triggerActions_.cend(); ++it)
        it.value()->setEnabled(enabled.contains(TriggerEntry(it.key())));
    ppAddNewTrigger->setActiveAction(nullptr);
    ppAddNewTrigger->popup(at);
}

void RulesEditorPanel::OpenTriggerMenu(int row, const QPoint& at) {
    // Keeps the list's current row on the trigger the menu is for; editing is enabled as the logic
    // allows, removing always.
    lstBoxRules->setCurrentRow(row);
    editTrigger_->setEnabled(logic_.CanEditSelected());
    ppRulesMainEdit->setActiveAction(nullptr);
    ppRulesMainEdit->popup(at);
}
