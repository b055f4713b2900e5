/*
 * Builds and drives the window's right-hand column: a separator, the top title, the editor's two
 * tabs, a scroll box stacking six panel places, the check-list page and three bottom bars. The
 * constructor fills every place with a placeholder, and SetPanel later swaps in the real panel.
 * Each panel's linkClicked is forwarded out of this frame. Open and CloseAll choose which panel
 * and chrome show: Open hides all chrome and every other panel, then shows only what the chosen
 * kind needs. shown_ records the open kind, so WriteBarTexts and SelectTab act only on what is on
 * screen.
 */
#include "ui/panels/SidePanelFrame.h"

#include "core/tasks/Task.h"
#include "lang/LangTexts.h"
#include "ui/controls/Glyph.h"
#include "ui/controls/HoverFade.h"
#include "ui/controls/LeftClick.h"
#include "ui/controls/PaintedPlace.h"
#include "ui/panels/PanelLinkArea.h"
#include "ui/panels/PanelPlate.h"
#include "ui/panels/PlaceholderPanel.h"
#include "ui/panels/SeveralTasksPanel.h"
#include "ui/panels/SidePanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The separator is 8 wide while the column is closed and 1 wide while a panel is open; Open and
// CloseAll switch both separator widgets between these widths.
constexpr int kSeparatorClosed = 8;
constexpr int kSeparatorOpen = 1;
constexpr int kTopTitleHeight = 47;
constexpr int kTitleMargin = 20;
constexpr int kTabWidth = 153;
constexpr int kTabHeight = 40;
constexpr int kStatusBarHeight = 64;
constexpr int kBarHeight = 41;
constexpr int kBarLinkHeight = 39;
constexpr int kBlockGap = 8;
constexpr int kHideGlyphImage = 24;
constexpr qreal kHideGlyphResting = 0.6;
constexpr qreal kTabSelected = 0.25;
constexpr qreal kTabHover = 0.4;
const QColor kColumnBackground(0x20, 0x24, 0x2A);
const QColor kColumnEdge(0x2C, 0x32, 0x3B);

// The panels' places in the scroll box, in their order.
const char* const kSlotNames[] = {"pnlTaskEdit",  "pnlTaskAtt",    "pnlSettings",
                                  "pnlTrelloDop", "pnlMultiTasks", "pnlRules"};

// One of the editor's two tabs: a blue plate whose strength says whether it is chosen ("Tag" 1)
// and brightens under the pointer while it is not.
class TaskTab : public QWidget {
public:
    // The caption covers the whole tab but lets mouse events through, so Enter, Leave and clicks
    // reach the tab itself.
    explicit TaskTab(QWidget* parent) : QWidget(parent) {
        setFixedSize(kTabWidth, kTabHeight);
        setProperty("Tag", 0);
        caption_ = new QLabel(this);
        caption_->setAlignment(Qt::AlignCenter);
        caption_->setGeometry(rect());
        caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QLabel* Caption() const { return caption_; }
    qreal FillOpacity() const { return fill_; }

    // The "Tag" property (1 chosen, 0 not) is what event() reads. Deselecting clears the fill even
    // while the pointer is over the tab.
    void SetSelected(bool selected) {
        setProperty("Tag", selected ? 1 : 0);
        SetFill(selected ? kTabSelected : 0);
    }

protected:
    // Hover changes the fill only on an unchosen tab, so a chosen tab keeps its 0.25 strength
    // under the pointer.
    bool event(QEvent* event) override {
        const bool selected = property("Tag").toInt() == 1;
        if (event->type() == QEvent::Enter && !selected)
            SetFill(kTabHover);
        else if (event->type() == QEvent::Leave && !selected)
            SetFill(0);
        return QWidget::event(event);
    }

    // With no fill, nothing is drawn and the caption shows on the column's background.
    void paintEvent(QPaintEvent*) override {
        if (fill_ <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setOpacity(fill_);
        painter.setBrush(QColor(0x33, 0x98, 0xFE));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }

private:
    // The fill is also published as the fillOpacity property, and update() repaints with the new
    // strength.
    void SetFill(qreal fill) {
        fill_ = fill;
        setProperty("fillOpacity", fill);
        update();
    }

    QLabel* caption_ = nullptr;
    qreal fill_ = 0;
};

// Object names matter here: the panel places take their names from kSlotNames.
QWidget* NewPlace(const QString& name, QWidget* parent) {
    auto* widget = new QWidget(parent);
    widget->setObjectName(name);
    return widget;
}

} // namespace

// The column starts hidden with all chrome hidden; the first Open shows what it needs.
SidePanelFrame::SidePanelFrame(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("lySidePanelFrame"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // An outer place holding an inner rectangle; both widths are switched together.
    pnlSeporator3 = NewPlace(QStringLiteral("pnlSeporator3"), this);
    pnlSeporator3->setFixedWidth(kSeparatorClosed);
    auto* line = new QHBoxLayout(pnlSeporator3);
    line->setContentsMargins(0, 0, 0, 0);
    rctSeporator4 = NewPlace(QStringLiteral("rctSeporator4"), pnlSeporator3);
    rctSeporator4->setFixedWidth(kSeparatorClosed);
    line->addWidget(rctSeporator4);
    row->addWidget(pnlSeporator3);

    pnlAllRight = new PaintedPlace(kColumnBackground, Qt::LeftEdge, kColumnEdge, this);
    pnlAllRight->setObjectName(QStringLiteral("pnlAllRight"));
    pnlAllRight->setFixedWidth(kColumnWidth);
    auto* column = new QVBoxLayout(pnlAllRight);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    lyTopTitle = NewPlace(QStringLiteral("lyTopTitle"), pnlAllRight);
    // The title place is 47 high plus an 8 gap, so the tabs or first block start below it.
    lyTopTitle->setFixedHeight(kTopTitleHeight + kBlockGap);
    auto* titleBackground = new PanelPlate(lyTopTitle);
    titleBackground->setGeometry(8, 0, 310, kTopTitleHeight);
    lblTopTitle = new QLabel(lyTopTitle);
    lblTopTitle->setObjectName(QStringLiteral("lblTopTitle"));
    // Task titles are shown as written, never as markup.
    lblTopTitle->setTextFormat(Qt::PlainText);
    lblTopTitle->setWordWrap(false);
    // The label is inset 20 on each side (326 − 40 = 286 wide) and 8 from the top, 31 high (47 −
    // 16).
    lblTopTitle->setGeometry(kTitleMargin, 8, kColumnWidth - 2 * kTitleMargin, kTopTitleHeight - 16);
    column->addWidget(lyTopTitle);

    column->addWidget(BuildTabs());

    scrlBox = new QScrollArea(pnlAllRight);
    scrlBox->setObjectName(QStringLiteral("scrlBox"));
    scrlBox->setFrameShape(QFrame::NoFrame);
    scrlBox->setWidgetResizable(true);
    scrlBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A slim bar fits in the column's right margin, so it never covers the blocks' edges.
    scrlBox->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
        "QScrollBar::handle:vertical { background: #4a5260; border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    auto* panels = NewPlace(QStringLiteral("lyScrollPanels"), scrlBox);
    stack_ = new QVBoxLayout(panels);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(0);
    // Every slot gets a placeholder, so panels_ never holds null and SetPanel can always find the
    // old widget's index. Slot 4, the several-tasks place, gets its own panel type. Each
    // placeholder is built, hidden and has its link clicks forwarded. Stretch 1 lets a shown panel
    // fill the scroll box.
    for (int slot = 0; slot < int(panels_.size()); ++slot) {
        SidePanel* placeholder = slot == SlotOf(spMultiTasks)
                                     ? static_cast<SidePanel*>(new SeveralTasksPanel(panels))
                                     : new PlaceholderPanel(panels);
        placeholder->setObjectName(QString::fromLatin1(kSlotNames[slot]));
        placeholder->Build();
        placeholder->hide();
        connect(placeholder, &SidePanel::linkClicked, this, &SidePanelFrame::linkClicked);
        stack_->addWidget(placeholder, 1);
        panels_[std::size_t(slot)] = placeholder;
    }
    scrlBox->setWidget(panels);
    column->addWidget(scrlBox, 1);

    // The check-list page shares the scroll box's stretch; ShowChosenTab shows one of the two at a
    // time.
    lyCheckBox = NewPlace(QStringLiteral("lyCheckBox"), pnlAllRight);
    auto* checkLists = new QVBoxLayout(lyCheckBox);
    checkLists->setContentsMargins(0, 0, 0, 0);
    lyCheckBox->hide();
    column->addWidget(lyCheckBox, 1);

    // The editor's status bar is put here later by SetEditorStatusBar, into this empty layout.
    lyEditTask = NewPlace(QStringLiteral("lyEditTask"), pnlAllRight);
    lyEditTask->setFixedHeight(kStatusBarHeight);
    auto* statusBar = new QVBoxLayout(lyEditTask);
    statusBar->setContentsMargins(0, 0, 0, 0);
    column->addWidget(lyEditTask);

    lySettHide = BuildBottomBar(QStringLiteral("lySettHide"), QStringLiteral("f_pnl_LabelSettHide"),
                                &f_pnl_LabelSettHide, kHideBarLinkTag);
    // The bar's height includes one 8 gap below its 41-high plate.
    lySettHide->setFixedHeight(kBarHeight + kBlockGap);
    editHide = BuildHideGlyph(lySettHide, QStringLiteral("editHide"));
    column->addWidget(lySettHide);

    // The Trello bar holds what the hide bar holds: its link opens its menu, its glyph closes.
    lyTrelloDop = BuildBottomBar(QStringLiteral("lyTrelloDop"), QStringLiteral("f_pnl_TrelloDopStatus"),
                                 &f_pnl_TrelloDopStatus, kTrelloBarLinkTag);
    // The Trello bar adds two gaps, one more than the hide bar.
    lyTrelloDop->setFixedHeight(kBarHeight + 2 * kBlockGap);
    trelloHide_ = BuildHideGlyph(lyTrelloDop, QStringLiteral("editTrelloHide"));
    column->addWidget(lyTrelloDop);
    row->addWidget(pnlAllRight);

    HideChrome();
    pnlAllRight->hide();
}

// The caption label is written back through `caption`, so the frame's own label field points at
// the label created here. The link area is raised above the plate and caption so it takes the
// clicks. Its "Tag" property is what UnderLink searches for.
QWidget* SidePanelFrame::BuildBottomBar(const QString& name, const QString& captionName, QLabel** caption,
                                        int tag) {
    QWidget* bar = NewPlace(name, pnlAllRight);
    auto* background = new PanelPlate(bar);
    background->setGeometry(8, -1, 310, kBarHeight);
    *caption = new QLabel(bar);
    (*caption)->setObjectName(captionName);
    (*caption)->setTextFormat(Qt::PlainText);
    (*caption)->setGeometry(22, 0, 240, kBarHeight - 2);
    auto* link = new PanelLinkArea(bar);
    link->setObjectName(name + QStringLiteral("Link"));
    link->setGeometry(9, 0, 308, kBarLinkHeight);
    link->setProperty("Tag", tag);
    link->raise();
    // The hide bar closes the panel itself; the Trello bar's tag goes where the panels' tags go.
    if (tag == kHideBarLinkTag)
        OnLeftClick(link, [this] { emit hideRequested(); });
    else
        OnLeftClick(link, [this, tag] { emit linkClicked(tag); });
    return bar;
}

// Both bottom bars use this glyph, and in both it emits hideRequested, never linkClicked.
Glyph* SidePanelFrame::BuildHideGlyph(QWidget* bar, const QString& name) {
    auto* glyph = new Glyph(bar);
    glyph->setObjectName(name);
    // Right-aligned in the column: x = 326 − 8 − 16 − 33 = 269, and vertically centred: y = (41 −
    // 20) / 2 = 10.
    glyph->setGeometry(kColumnWidth - 8 - 16 - 33, (kBarHeight - 20) / 2, 33, 20);
    glyph->SetImageIndex(kHideGlyphImage);
    glyph->SetOpacity(kHideGlyphResting);
    FadeOnHover(glyph, kHideGlyphResting);
    OnLeftClick(glyph, [this] { emit hideRequested(); });
    glyph->raise();
    return glyph;
}

// Clicking a tab only emits tabClicked; the selection changes when SelectTab is called with that
// tab.
QWidget* SidePanelFrame::BuildTabs() {
    lyTasksTopViewPanel = NewPlace(QStringLiteral("lyTasksTopViewPanel"), pnlAllRight);
    auto* row = new QHBoxLayout(lyTasksTopViewPanel);
    row->setContentsMargins(8, 0, 8, kBlockGap);
    row->setSpacing(4);
    auto* dataTab = new TaskTab(lyTasksTopViewPanel);
    dataTab->setObjectName(QStringLiteral("rctTasksData"));
    auto* lists = new TaskTab(lyTasksTopViewPanel);
    lists->setObjectName(QStringLiteral("rctTasksCheckList"));
    rctTasksData = dataTab;
    rctTasksCheckList = lists;
    // The data tab starts chosen, matching checkListsSelected_'s initial false.
    dataTab->SetSelected(true);
    for (TaskTab* tab : {dataTab, lists}) {
        OnLeftClick(tab, [this, tab] { emit tabClicked(tab); });
        row->addWidget(tab);
    }
    row->addStretch();
    return lyTasksTopViewPanel;
}

// Maps a panel kind to its place in panels_ and kSlotNames. Both Trello kinds return 3, so they
// share one panel. spNone returns −1, which SetPanel ignores and Panel answers with null.
int SidePanelFrame::SlotOf(TShowPanel kind) {
    switch (kind) {
    case spEditTask:
        return 0;
    case spAttTask:
        return 1;
    case spSettings:
        return 2;
    case spTrelloBoards:
    case spTrelloTasks:
        return 3;
    case spMultiTasks:
        return 4;
    case spRulesEditor:
        return 5;
    case spNone:
        break;
    }
    return -1;
}

// Null panels, spNone and the panel already held are ignored. The new panel takes the old one's
// index in the stack and its visibility, and the old one is deleted.
void SidePanelFrame::SetPanel(TShowPanel kind, SidePanel* panel) {
    const int slot = SlotOf(kind);
    if (slot < 0 || !panel)
        return;
    SidePanel*& held = panels_[std::size_t(slot)];
    if (held == panel)
        return;
    const bool wasShown = held && !held->isHidden();
    const int at = stack_->indexOf(held);
    stack_->removeWidget(held);
    delete held;
    held = panel;
    // The panel is reparented to the stack's container before insertion and renamed after its
    // place.
    panel->setParent(stack_->parentWidget());
    panel->setObjectName(QString::fromLatin1(kSlotNames[slot]));
    stack_->insertWidget(at, panel, 1);
    // The order matters: Build makes the rows, SetIcons paints their glyphs from the stored
    // images_, and ApplyLanguage writes captions into the built rows.
    panel->Build();
    panel->SetIcons(images_);
    panel->ApplyLanguage();
    connect(panel, &SidePanel::linkClicked, this, &SidePanelFrame::linkClicked);
    panel->setVisible(wasShown);
}

// Returns null only for spNone; every other kind has a placeholder or a real panel.
SidePanel* SidePanelFrame::Panel(TShowPanel kind) const {
    const int slot = SlotOf(kind);
    return slot < 0 ? nullptr : panels_[std::size_t(slot)];
}

// Returns the bottom-left corner of the first matching link area in findChildren order, mapped to
// screen coordinates.
std::optional<QPoint> SidePanelFrame::UnderLink(int tag) const {
    // Only rows shown in this window: the buttons of the editor's popups carry tags too, and a
    // popup never opened would put the menu at the screen's corner.
    const QWidget* shownIn = window();
    for (const QWidget* link : findChildren<QWidget*>()) {
        const QVariant held = link->property("Tag");
        // A widget without a "Tag" property gives an invalid QVariant and is skipped; kNoLinkTag
        // rows still match a request for −1.
        if (held.isValid() && held.toInt() == tag && link->window() == shownIn && link->isVisibleTo(shownIn))
            return link->mapToGlobal(QPoint(0, link->height()));
    }
    return std::nullopt;
}

// Lists the focusable widgets under the column, in the order findChildren returns them.
QList<QWidget*> SidePanelFrame::TabStops() const {
    QList<QWidget*> stops;
    // A hidden column yields an empty list.
    if (!pnlAllRight->isVisibleTo(window()))
        return stops;
    for (QWidget* widget : pnlAllRight->findChildren<QWidget*>()) {
        // The scroll box only carries the panels; a widget with a focus proxy hands on its turn.
        if (widget == scrlBox || widget->focusProxy() || !widget->isEnabled() ||
            (widget->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !widget->isVisibleTo(window()))
            continue;
        stops.append(widget);
    }
    return stops;
}

// Null and the bar already held are ignored. A previous bar is deleted before the new one is
// placed in lyEditTask's layout.
void SidePanelFrame::SetEditorStatusBar(QWidget* bar) {
    if (!bar || bar == editorStatusBar_)
        return;
    delete editorStatusBar_;
    editorStatusBar_ = bar;
    bar->setParent(lyEditTask);
    lyEditTask->layout()->addWidget(bar);
    bar->show();
}

void SidePanelFrame::SetCheckListTab(QWidget* tab) {
    if (!tab || tab == checkListTab_)
        return;
    delete checkListTab_;
    checkListTab_ = tab;
    tab->setParent(lyCheckBox);
    lyCheckBox->layout()->addWidget(tab);
    tab->show();
}

// images_ keeps a copy so panels installed later by SetPanel receive the same icons.
void SidePanelFrame::SetIcons(const ImageList& images) {
    images_ = images;
    editHide->SetImages(images_);
    trelloHide_->SetImages(images_);
    for (SidePanel* panel : panels_)
        panel->SetIcons(images_);
    // The status bar and check-list tab get icons only when they are SidePanels; plain widgets are
    // left alone.
    for (QWidget* part : {editorStatusBar_, checkListTab_}) {
        if (auto* panel = qobject_cast<SidePanel*>(part))
            panel->SetIcons(images_);
    }
}

// The tab captions are written directly. Every panel, including hidden placeholders, and any
// SidePanel parts rewrite their own texts.
void SidePanelFrame::ApplyLanguage() {
    static_cast<TaskTab*>(rctTasksData)->Caption()->setText(lng_frmMain_TaskData);
    static_cast<TaskTab*>(rctTasksCheckList)->Caption()->setText(lng_frmMain_TaskChecklists);
    for (SidePanel* panel : panels_)
        panel->ApplyLanguage();
    for (QWidget* part : {editorStatusBar_, checkListTab_}) {
        if (auto* panel = qobject_cast<SidePanel*>(part))
            panel->ApplyLanguage();
    }
    // The language is changed from the settings panel itself: what shows now is rewritten.
    WriteBarTexts();
}

// Switches on shown_, so Open must set shown_ before calling it. The editor, several-tasks view
// and the closed state get no bar texts. The attempts panel's top title comes from its task in
// Open, not from here.
void SidePanelFrame::WriteBarTexts() {
    switch (shown_) {
    case spAttTask:
        f_pnl_LabelSettHide->setText(lng_frmMain_TaskAttHide);
        break;
    case spSettings:
        f_pnl_LabelSettHide->setText(lng_frmMain_SettHide);
        break;
    case spTrelloBoards:
    case spTrelloTasks:
    case spRulesEditor:
        ShowTopTitle(shown_ == spTrelloBoards  ? lng_frmMain_TrelloBoardEditorTitle
                     : shown_ == spTrelloTasks ? lng_frmMain_TrelloCardExcludedCardsTitle
                                               : lng_frmMain_RulesEditorTitle);
        f_pnl_TrelloDopStatus->setText(lng_frmMain_Additionally);
        break;
    default:
        break;
    }
}

// Hides the title, tabs, check-list page and all three bars; the scroll box and the column's
// visibility are untouched.
void SidePanelFrame::HideChrome() {
    for (QWidget* part : {lyTasksTopViewPanel, lyCheckBox, lyTopTitle, lySettHide, lyEditTask, lyTrelloDop})
        part->hide();
}

// Worked example: a 90-character title wider than `width`, with spaces at 5, 12 and 20. If the
// text before 12 plus "…" fits but the text before 20 does not, fits = 12. The result is the first
// 12 characters, trimmed, followed by "…".
QString SidePanelFrame::TopTitleText(const QString& title, const QFontMetrics& metrics, int width) {
    // Titles of up to 80 characters are returned whole, whatever their width.
    if (title.size() <= kTitleTrimLength)
        return title;
    const QString ellipsis = QStringLiteral("\u2026");
    if (metrics.horizontalAdvance(title) <= width)
        return title;
    // The longest run of whole words that fits with the ellipsis; a first word that is too long
    // on its own is cut where it must be.
    qsizetype fits = -1;
    // The loop starts at the first space; a space at index 0 ends it at once. fits keeps the last
    // space whose prefix still fits.
    for (qsizetype at = title.indexOf(QLatin1Char(' ')); at > 0;
         at = title.indexOf(QLatin1Char(' '), at + 1)) {
        if (metrics.horizontalAdvance(QStringView(title).left(at).toString() + ellipsis) > width)
            break;
        fits = at;
    }
    // No fitting word boundary (fits −1, or 0) means the first word alone is too long, and Qt
    // elides mid-word instead.
    if (fits <= 0)
        return metrics.elidedText(title, Qt::ElideRight, width);
    return QStringView(title).left(fits).trimmed().toString() + ellipsis;
}

// The text is trimmed against the label's current width and font, so it must be called after the
// label has its geometry.
void SidePanelFrame::ShowTopTitle(const QString& title) {
    lblTopTitle->setText(TopTitleText(title, lblTopTitle->fontMetrics(), lblTopTitle->width()));
    // The tooltip holds the full title only when it could have been trimmed (over 80 characters);
    // otherwise it is cleared.
    lblTopTitle->setToolTip(title.size() > kTitleTrimLength ? title : QString());
    lyTopTitle->show();
}

// The editor panel and the scroll box are hidden together, so the check-list page can take their
// space.
void SidePanelFrame::ShowChosenTab() {
    Panel(spEditTask)->setVisible(!checkListsSelected_);
    scrlBox->setVisible(!checkListsSelected_);
    lyCheckBox->setVisible(checkListsSelected_);
}

// spNone closes everything including the column. Every other kind narrows the separator, resets
// the chrome and hides the other panels before showing its own.
void SidePanelFrame::Open(TShowPanel kind, TZB_Task* task) {
    if (kind == spNone) {
        CloseAll(false);
        return;
    }
    pnlSeporator3->setFixedWidth(kSeparatorOpen);
    rctSeporator4->setFixedWidth(kSeparatorOpen);
    // HideChrome also hides lyCheckBox; for the editor, ShowChosenTab shows it again if the check
    // lists are chosen.
    HideChrome();
    scrlBox->show();
    // A panel that gives way to another is hidden even when the column never closed between them.
    for (SidePanel* panel : panels_) {
        if (panel != Panel(kind))
            panel->HidePanel();
    }
    // Set before any WriteBarTexts call below, which reads it.
    shown_ = kind;
    switch (kind) {
    case spEditTask:
        lyTasksTopViewPanel->show();
        lyEditTask->show();
        for (QWidget* part : {editorStatusBar_, checkListTab_}) {
            if (auto* panel = qobject_cast<SidePanel*>(part))
                panel->ShowFor(task);
        }
        Panel(spEditTask)->ShowFor(task);
        ShowChosenTab();
        break;
    case spAttTask:
        // A null task gives an empty title.
        ShowTopTitle(task ? task->fTitle : QString());
        WriteBarTexts();
        lySettHide->show();
        Panel(spAttTask)->ShowFor(task);
        break;
    case spSettings:
        WriteBarTexts();
        lySettHide->show();
        // Settings, both Trello kinds, the rules editor and the several-tasks view are shown for
        // no task.
        Panel(spSettings)->ShowFor(nullptr);
        break;
    case spTrelloBoards:
    case spTrelloTasks:
    case spRulesEditor:
        WriteBarTexts();
        lyTrelloDop->show();
        Panel(kind)->ShowFor(nullptr);
        break;
    case spMultiTasks:
        Panel(spMultiTasks)->ShowFor(nullptr);
        break;
    case spNone:
        break;
    }
    pnlAllRight->show();
}

// The column stays visible only with keepColumn, but the separator returns to its closed width
// either way. Only the hide bar among the chrome is hidden here; the rest is reset on the next
// Open.
void SidePanelFrame::CloseAll(bool keepColumn) {
    shown_ = spNone;
    pnlSeporator3->setFixedWidth(kSeparatorClosed);
    rctSeporator4->setFixedWidth(kSeparatorClosed);
    lySettHide->hide();
    pnlAllRight->setVisible(keepColumn);
    for (SidePanel* panel : panels_)
        panel->HidePanel();
    for (QWidget* part : {editorStatusBar_, checkListTab_}) {
        if (auto* panel = qobject_cast<SidePanel*>(part))
            panel->HidePanel();
    }
}

void SidePanelFrame::SelectTab(QWidget* tab) {
    if (tab != rctTasksData && tab != rctTasksCheckList)
        return;
    // The choice is kept even while the editor is closed; the next Open(spEditTask) applies it
    // through ShowChosenTab.
    checkListsSelected_ = tab == rctTasksCheckList;
    static_cast<TaskTab*>(rctTasksData)->SetSelected(!checkListsSelected_);
    static_cast<TaskTab*>(rctTasksCheckList)->SetSelected(checkListsSelected_);
    // Only what shows changes; neither page is filled again.
    if (shown_ == spEditTask)
        ShowChosenTab();
}
