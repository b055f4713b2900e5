/*
 * Builds and runs the task list's search bar: a text field, a row of filter glyphs, a dates label
 * for the completed view, two popups of radio choices and the completed view's pager. The bar owns
 * a TaskSearch state. Glyph clicks, popup choices and Enter change that state and then call back
 * into the SearchBarHost (SearchChanged, PeriodChosen, ChooseClientOrCategory,
 * FocusListRequested), which can read the state through Search(). Toggle glyphs keep their on/off
 * state in a "Tag" property and show it by opacity. ListBuilt, run after a build, switches the
 * period glyph, the dates label and the pager between the completed view and the other views.
 */
#include "ui/search/SearchBar.h"

#include "lang/LangTexts.h"
#include "ui/controls/Glyph.h"
#include "ui/controls/LeftClick.h"
#include "ui/controls/WidgetOpacity.h"
#include "ui/search/CompletedPagerBar.h"
#include "ui/search/SearchBarHost.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// Images of ilBlue18; they stay the same whatever the toggle's state.
constexpr int kImageImportant = 9;
constexpr int kImageZero = 75;
constexpr int kImageClient = 18;
constexpr int kImageCategory = 17;
constexpr int kImageCompleted = 20;
constexpr int kImageClear = 39;
constexpr int kImageSearch = 12;

constexpr qreal kToggleOnOpacity = 1.0;
constexpr qreal kToggleOffOpacity = 0.6;
constexpr int kGlyphSide = 26;

// The toggle state lives in the glyph's tag, as the other glyphs of the window keep theirs.
constexpr const char* kTag = "Tag";

// A tag of 1 means on; any other value, including a missing property (which converts to 0), means
// off.
bool TagOn(const QWidget* widget) {
    return widget->property(kTag).toInt() == 1;
}

void SetToggle(Glyph* glyph, bool on) {
    glyph->setProperty(kTag, on ? 1 : 0);
    // Opacity is the only visible sign of a toggle's state.
    glyph->SetOpacity(on ? kToggleOnOpacity : kToggleOffOpacity);
}

// Full opacity under the pointer; leaving restores the value the tag asks for.
class ToggleHover : public QObject {
public:
    explicit ToggleHover(Glyph* glyph) : QObject(glyph), glyph_(glyph) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Disabled glyphs are ignored, so hovering cannot reveal the period glyph while it is
        // hidden outside the completed view.
        if (watched == glyph_ && glyph_->isEnabled()) {
            if (event->type() == QEvent::Enter)
                glyph_->SetOpacity(kToggleOnOpacity);
            else if (event->type() == QEvent::Leave)
                glyph_->SetOpacity(TagOn(glyph_) ? kToggleOnOpacity : kToggleOffOpacity);
        }
        // Always lets the event through, so the glyph's own handling and OnLeftClick still see it.
        return false;
    }

private:
    Glyph* glyph_;
};

// A small panel that closes when anything outside it is pressed.
QFrame* NewPopup(const QString& name, QWidget* parent) {
    // With Qt::Popup the frame is a top-level window that Qt closes on a press outside it.
    auto* popup = new QFrame(parent, Qt::Popup);
    popup->setObjectName(name);
    popup->setFrameShape(QFrame::StyledPanel);
    return popup;
}

QRadioButton* NewRadio(const QString& name, QWidget* popup, QButtonGroup* group) {
    auto* button = new QRadioButton(popup);
    button->setObjectName(name);
    // The popup must already have a layout; BuildPopups creates the QVBoxLayout before adding any
    // radios.
    popup->layout()->addWidget(button);
    // The group makes the radios exclusive and reports their clicks through buttonClicked.
    group->addButton(button);
    return button;
}

void ShowPopupUnder(QWidget* popup, QWidget* anchor) {
    // The popup is sized first, so its width is known for the alignment below.
    popup->adjustSize();
    // The popup's right edge lines up with the anchor's right edge, just below it. For example, a
    // 26-pixel glyph and a 120-pixel popup put the popup's left edge at -94 in glyph coordinates.
    popup->move(anchor->mapToGlobal(QPoint(anchor->width() - popup->width(), anchor->height())));
    popup->show();
}

} // namespace

// ---- building ----

SearchBar::SearchBar(SearchBarHost& host, QWidget* parent, QWidget* pagerParent)
    : QWidget(parent), host_(host) {
    setObjectName(u"lbSearchItem"_s);
    setFixedHeight(44);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(4);
    glyFilterSearch = new Glyph(this);
    glyFilterSearch->setObjectName(u"glyFilterSearch"_s);
    glyFilterSearch->setFixedSize(kGlyphSide, kGlyphSide);
    glyFilterSearch->SetImageIndex(kImageSearch);
    row->addWidget(glyFilterSearch);
    // Typing only edits the text; Enter applies it (edFilterKeyDown).
    edFilter = new QLineEdit(this);
    edFilter->setObjectName(u"edFilter"_s);
    edFilter->setMaxLength(200);
    // The field's key presses go through eventFilter, so Enter and Escape are handled before the
    // line edit sees them.
    edFilter->installEventFilter(this);
    row->addWidget(edFilter, 1);

    lblFilterDates = new QLabel(this);
    lblFilterDates->setObjectName(u"lblFilterDates"_s);
    lblFilterDates->setTextFormat(Qt::PlainText);
    lblFilterDates->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblFilterDates->hide();
    SetWidgetOpacity(lblFilterDates, 0.5);
    row->addWidget(lblFilterDates);

    const struct {
        Glyph** glyph;
        const char* name;
        int image;
    } glyphs[] = {
        {&glyFilterCompleted, "glyFilterCompleted", kImageCompleted},
        {&glyFilterClient, "glyFilterClient", kImageClient},
        {&glyFilterCategory, "glyFilterCategory", kImageCategory},
        {&glyFilterImportant, "glyFilterImportant", kImageImportant},
        {&glyFilterZero, "glyFilterZero", kImageZero},
        {&glyFilterCancel, "glyFilterCancel", kImageClear},
    };
    for (const auto& made : glyphs) {
        auto* glyph = new Glyph(this);
        glyph->setObjectName(QString::fromLatin1(made.name));
        glyph->setFixedSize(kGlyphSide, kGlyphSide);
        glyph->SetImageIndex(made.image);
        glyph->setCursor(Qt::PointingHandCursor);
        // Each toggle starts off, with tag 0 and the off opacity.
        glyph->setProperty(kTag, 0);
        glyph->SetOpacity(kToggleOffOpacity);
        // ToggleHover is parented to the glyph, so it is deleted with it.
        glyph->installEventFilter(new ToggleHover(glyph));
        // All glyphs share one click handler, which tells them apart by pointer.
        OnLeftClick(glyph, [this, glyph] { f_SearchGlyphClick(glyph); });
        row->addWidget(glyph);
        *made.glyph = glyph;
    }
    // The period toggle belongs to the completed view alone.
    glyFilterCompleted->SetOpacity(0);
    // Disabled, the glyph is also ignored by ToggleHover; ListBuilt enables it for the completed
    // view.
    glyFilterCompleted->setEnabled(false);

    BuildPopups();
    // The pager lives in pagerParent rather than in the bar, but the bar keeps it and passes its
    // pageChosen on to the host.
    pnlAmoListPag = new CompletedPagerBar(pagerParent);
    connect(pnlAmoListPag, &CompletedPagerBar::pageChosen, this, [this] { host_.PageChosen(); });
    ApplyLanguage();
}

void SearchBar::BuildPopups() {
    // Both popups are children of the bar, so they are deleted with it.
    ppFilterPeriod = NewPopup(u"ppFilterPeriod"_s, this);
    new QVBoxLayout(ppFilterPeriod);
    auto* periods = new QButtonGroup(ppFilterPeriod);
    rbFilterPeriodDay = NewRadio(u"rbFilterPeriodDay"_s, ppFilterPeriod, periods);
    rbFilterPeriodWeek = NewRadio(u"rbFilterPeriodWeek"_s, ppFilterPeriod, periods);
    rbFilterPeriodMonth = NewRadio(u"rbFilterPeriodMonth"_s, ppFilterPeriod, periods);
    rbFilterPeriodMonth6 = NewRadio(u"rbFilterPeriodMonth6"_s, ppFilterPeriod, periods);
    rbFilterPeriodYear = NewRadio(u"rbFilterPeriodYear"_s, ppFilterPeriod, periods);
    rbFilterPeriodFull = NewRadio(u"rbFilterPeriodFull"_s, ppFilterPeriod, periods);
    // Month is checked at the start, which is also the choice PeriodChoice falls back to.
    rbFilterPeriodMonth->setChecked(true);
    connect(periods, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton* button) { rbFilterPeriodDayClick(button); });

    ppCatCliFilter = NewPopup(u"ppCatCliFilter"_s, this);
    // The tag says which filter the shared popup edits: 1 for category, 0 for client.
    // OpenCatCliPopup sets it each time before showing the popup.
    ppCatCliFilter->setProperty(kTag, 0);
    new QVBoxLayout(ppCatCliFilter);
    auto* choices = new QButtonGroup(ppCatCliFilter);
    rbCatCliAll = NewRadio(u"rbCatCliAll"_s, ppCatCliFilter, choices);
    rbCatCliDef = NewRadio(u"rbCatCliDef"_s, ppCatCliFilter, choices);
    rbCatCliSome = NewRadio(u"rbCatCliSome"_s, ppCatCliFilter, choices);
    connect(choices, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton* button) { rbCatCliAllClick(button); });
}

void SearchBar::SetImages(const ImageList& images) {
    for (Glyph* glyph : {glyFilterSearch, glyFilterCompleted, glyFilterClient, glyFilterCategory,
                         glyFilterImportant, glyFilterZero, glyFilterCancel})
        glyph->SetImages(images);
}

void SearchBar::ApplyLanguage() {
    glyFilterCompleted->setToolTip(lng_frmHint_FilterCompletedPeriod);
    glyFilterClient->setToolTip(lng_frmHint_FilterClient);
    glyFilterCategory->setToolTip(lng_frmHint_FilterCategory);
    glyFilterImportant->setToolTip(lng_frmHint_FilterImportant);
    glyFilterZero->setToolTip(lng_frmHint_FilterNoneZeroAtt);
    glyFilterCancel->setToolTip(lng_frmHint_FilterClear);
    rbFilterPeriodDay->setText(lng_frmReport_ppPeriodDay);
    rbFilterPeriodWeek->setText(lng_frmReport_ppPeriodWeek);
    rbFilterPeriodMonth->setText(lng_frmReport_ppPeriodMonth);
    rbFilterPeriodMonth6->setText(lng_frmReport_ppPeriodSixMonth);
    rbFilterPeriodYear->setText(lng_frmReport_ppPeriodYear);
    rbFilterPeriodFull->setText(lng_frmReport_ppPeriodFull);
}

// ---- the search ----

TaskSearch& SearchBar::Search() {
    // shown is refreshed from the bar's visibility on every read, so a caller always sees whether
    // the bar is open.
    search_.shown = !isHidden();
    return search_;
}

const TaskSearch& SearchBar::ApplyTypedText() {
    // Only here, on Enter, does the typed text reach the search state.
    search_.text = edFilter->text();
    return Search();
}

int SearchBar::Page() const {
    return pnlAmoListPag->Page();
}

void SearchBar::ResetPage() {
    pnlAmoListPag->ResetPage();
}

// ---- after a build ----

void SearchBar::ListBuilt(bool completedView, int taskCount) {
    // Outside the completed view, the period glyph gets opacity 0, is disabled and becomes
    // transparent to the mouse, so it neither shows nor takes clicks, and the pager is hidden. In
    // the completed view the period toggle is always shown as on.
    lblFilterDates->setVisible(completedView);
    glyFilterCompleted->setProperty(kTag, completedView ? 1 : 0);
    glyFilterCompleted->SetOpacity(completedView ? kToggleOnOpacity : 0);
    glyFilterCompleted->setEnabled(completedView);
    glyFilterCompleted->setAttribute(Qt::WA_TransparentForMouseEvents, !completedView);
    if (completedView)
        pnlAmoListPag->ShowFor(taskCount);
    else
        pnlAmoListPag->hide();
}

// ---- the bar's controls ----

void SearchBar::SyncToggles() {
    SetToggle(glyFilterImportant, search_.onlyImportant);
    SetToggle(glyFilterZero, search_.onlyWithTime);
    SetToggle(glyFilterClient, search_.byClient);
    SetToggle(glyFilterCategory, search_.byCategory);
    // The period toggle is shown only while its opacity is not 0.
    if (glyFilterCompleted->Opacity() != 0)
        SetToggle(glyFilterCompleted, TagOn(glyFilterCompleted));
}

void SearchBar::Toggle() {
    // Any toggle breaks an Enter pair, so the next Enter applies the text again.
    f_FilterLastEnter = false;
    // The completed view keeps its search bar open.
    if (host_.CompletedViewShown() && !isHidden())
        return;
    // Closing drops the text and every filter, reports the change to the host, and leaves shown
    // false.
    if (!isHidden()) {
        hide();
        edFilter->clear();
        search_.Reset();
        search_.shown = false;
        SyncToggles();
        host_.SearchChanged();
        return;
    }
    show();
    search_.shown = true;
    // Opening clears the chosen client and category values; the search is not rerun until Enter or
    // a filter changes.
    search_.client.clear();
    search_.category.clear();
    edFilter->setFocus();
}

bool SearchBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edFilter && event->type() == QEvent::KeyPress)
        return edFilterKeyDown(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

bool SearchBar::edFilterKeyDown(QKeyEvent* event) {
    const int key = event->key();
    // Escape goes through Toggle, which closes the bar, except in the completed view, where the
    // bar stays open.
    if (key == Qt::Key_Escape) {
        Toggle();
        return true;
    }
    // Any other key ends an Enter pair and goes on to the line edit.
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        f_FilterLastEnter = false;
        return false;
    }
    // The first Enter applies the search from page 1 and keeps focus in the field. A second Enter
    // in a row, with no other key between, moves focus to the list instead.
    if (!f_FilterLastEnter) {
        f_FilterLastEnter = true;
        ResetPage();
        host_.SearchChanged();
        edFilter->setFocus();
        edFilter->deselect();
        return true;
    }
    f_FilterLastEnter = false;
    host_.FocusListRequested();
    return true;
}

void SearchBar::f_SearchGlyphClick(Glyph* glyph) {
    // Clear resets the text, the page and all four filters, turns the period glyph off and sets
    // the period back to Month, then asks for a rebuild. In the completed view it asks through
    // PeriodChosen, because the period changed too.
    if (glyph == glyFilterCancel) {
        edFilter->clear();
        search_.text.clear();
        ResetPage();
        search_.byCategory = false;
        search_.category.clear();
        search_.onlyWithTime = false;
        search_.byClient = false;
        search_.client.clear();
        search_.onlyImportant = false;
        SyncToggles();
        // The rebuild turns the period toggle on again in the completed view.
        SetToggle(glyFilterCompleted, false);
        rbFilterPeriodMonth->setChecked(true);
        if (host_.CompletedViewShown())
            host_.PeriodChosen();
        else
            host_.SearchChanged();
        return;
    }
    if (glyph == glyFilterCompleted) {
        ShowPopupUnder(ppFilterPeriod, glyFilterCompleted);
        return;
    }
    if (glyph == glyFilterClient || glyph == glyFilterCategory) {
        OpenCatCliPopup(glyph == glyFilterCategory);
        return;
    }
    // Only these two glyphs flip their state directly; any other glyph leaves the state alone.
    if (glyph == glyFilterImportant)
        search_.onlyImportant = !search_.onlyImportant;
    else if (glyph == glyFilterZero)
        search_.onlyWithTime = !search_.onlyWithTime;
    else
        return;
    SyncToggles();
    // Any filter change starts again from page 1.
    ResetPage();
    host_.SearchChanged();
}

void SearchBar::OpenCatCliPopup(bool category) {
    ppCatCliFilter->setProperty(kTag, category ? 1 : 0);
    rbCatCliAll->setText(category ? lng_frmCharts_rbAllCategories : lng_frmCharts_rbAllClients);
    rbCatCliSome->setText(category ? lng_frmCharts_rbSelectedCategory : lng_frmCharts_rbSelectedClient);
    rbCatCliDef->setText(lib_lng_Global_Default);
    const QString& value = category ? search_.category : search_.client;
    const QString blank = category ? u"CTG0"_s : u"CLG0"_s;
    // The radio follows the current value: empty checks "all", a value equal to blank checks
    // Default, and anything else checks "selected".
    QRadioButton* checked = value.isEmpty() ? rbCatCliAll : value == blank ? rbCatCliDef : rbCatCliSome;
    checked->setChecked(true);
    ShowPopupUnder(ppCatCliFilter, category ? glyFilterCategory : glyFilterClient);
}

void SearchBar::rbCatCliAllClick(QObject* sender) {
    ppCatCliFilter->hide();
    // The popup's tag, set when it was opened, says whether the client or the category is being
    // edited.
    const bool category = TagOn(ppCatCliFilter);
    bool& on = category ? search_.byCategory : search_.byClient;
    QString& value = category ? search_.category : search_.client;
    if (sender == rbCatCliAll) {
        on = false;
        value.clear();
    } else if (sender == rbCatCliDef) {
        on = true;
        value = category ? u"CTG0"_s : u"CLG0"_s;
    } else if (sender == rbCatCliSome) {
        on = true;
        SyncToggles();
        host_.ChooseClientOrCategory(category, value);
        return;
    } else {
        return;
    }
    SyncToggles();
    ResetPage();
    host_.SearchChanged();
}

void SearchBar::ClientOrCategoryChosen(bool category, const QString& uid) {
    bool& on = category ? search_.byCategory : search_.byClient;
    QString& value = category ? search_.category : search_.client;
    // An empty uid means the pick was cancelled, so the toggle falls back to whether a value was
    // already set. For example, choosing "selected" with no previous client turns the toggle back
    // off, and nothing is searched.
    if (uid.isEmpty()) {
        on = !value.isEmpty();
        SyncToggles();
        return;
    }
    // A real uid is stored and the search reruns from page 1.
    on = true;
    value = uid;
    SyncToggles();
    ResetPage();
    host_.SearchChanged();
}

// ---- the period of the completed view ----

CompletedPeriodChoice SearchBar::PeriodChoice() const {
    // The buttons stand in the order of the choices.
    const QRadioButton* const buttons[] = {rbFilterPeriodDay,    rbFilterPeriodWeek, rbFilterPeriodMonth,
                                           rbFilterPeriodMonth6, rbFilterPeriodYear, rbFilterPeriodFull};
    // Falls back to Month when no radio is checked; otherwise the index of the checked radio
    // becomes the choice, for example Year at index 4.
    auto choice = CompletedPeriodChoice::Month;
    for (int i = 0; i < int(std::size(buttons)); ++i) {
        if (buttons[i]->isChecked())
            choice = static_cast<CompletedPeriodChoice>(i);
    }
    return choice;
}

void SearchBar::ShowPeriod(const CompletedPeriod& period) {
    lblFilterDates->setText(CompletedPeriodText(period));
}

void SearchBar::rbFilterPeriodDayClick(QObject* sender) {
    // Clicking an already checked radio also reaches this handler, so the host is told even when
    // the period did not change.
    if (auto* button = qobject_cast<QRadioButton*>(sender))
        button->setChecked(true);
    ppFilterPeriod->hide();
    host_.PeriodChosen();
}
