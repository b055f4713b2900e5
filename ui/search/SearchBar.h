#pragma once

#include "ui/controls/ImageList.h"
#include "ui/logic/search/CompletedPeriod.h"
#include "ui/logic/search/TaskSearch.h"

#include <QWidget>

class CompletedPagerBar;
class Glyph;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QRadioButton;
class SearchBarHost;

// The search bar above the task list (lbSearchItem): the magnifier, the field edFilter, the
// completed view's dates and period toggle, the client, category, important and timed-only
// toggles and the clear glyph, with the period and client/category popups. It also makes the
// completed view's pager, which the window places under the list.
//
// Typing only edits the text; the field's text becomes the search when the list is built
// (ApplyTypedText). Nothing the bar does takes the focus out of the field, except the second
// Enter in a row, which hands it to the list.
class SearchBar : public QWidget {
    Q_OBJECT
public:
    // `pagerParent` receives the pager (hidden until the completed view needs it).
    SearchBar(SearchBarHost& host, QWidget* parent, QWidget* pagerParent);

    // The search as last applied, with whether the bar is open.
    TaskSearch& Search();
    // The field's text as it stands becomes the search's; every build of the list reads it so.
    const TaskSearch& ApplyTypedText();
    QLineEdit* Field() const { return edFilter; }
    CompletedPagerBar* Pager() const { return pnlAmoListPag; }
    // The page of the completed view, from 1.
    int Page() const;
    void ResetPage();

    // Ctrl+F and Esc: opens the bar with the focus in the field, or closes it and forgets the
    // search. In the completed view the bar stays open.
    void Toggle();
    // The chooser opened from the client or category popup closed: a chosen item becomes the
    // filter (page 1, list built again); with none (empty uid) the toggle shows the filter kept.
    void ClientOrCategoryChosen(bool category, const QString& uid);
    // Keys in the field: Esc acts as Ctrl+F, the first Enter applies the text, a second Enter in a
    // row goes to the list. True when the key was used.
    bool edFilterKeyDown(QKeyEvent* event);
    // The bar's glyphs: the period and the client/category popups, the toggles, the clear glyph.
    void f_SearchGlyphClick(Glyph* glyph);
    // The six buttons of the period popup.
    void rbFilterPeriodDayClick(QObject* sender);
    // The three buttons of the client/category popup.
    void rbCatCliAllClick(QObject* sender);

    // The period of the completed view the popup has checked.
    CompletedPeriodChoice PeriodChoice() const;
    // The dates beside the period toggle.
    void ShowPeriod(const CompletedPeriod& period);
    // After every build of the list: the period toggle and its dates belong to the completed view,
    // which also gets its pager over `taskCount` tasks; the other views hide the pager.
    void ListBuilt(bool completedView, int taskCount);

    // The glyphs' pictures (ilBlue18); they do not change with a toggle's state.
    void SetImages(const ImageList& images);
    // The hints and the period captions in the current language.
    void ApplyLanguage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPopups();
    // Each toggle's tag and resting opacity from the search state.
    void SyncToggles();
    void OpenCatCliPopup(bool category);

    SearchBarHost& host_;
    TaskSearch search_;
    bool f_FilterLastEnter = false;
    Glyph* glyFilterSearch = nullptr; // the magnifier left of the field
    QLineEdit* edFilter = nullptr;
    QLabel* lblFilterDates = nullptr;
    Glyph* glyFilterCompleted = nullptr;
    Glyph* glyFilterClient = nullptr;
    Glyph* glyFilterCategory = nullptr;
    Glyph* glyFilterImportant = nullptr;
    Glyph* glyFilterZero = nullptr;
    Glyph* glyFilterCancel = nullptr;
    QWidget* ppFilterPeriod = nullptr;
    QRadioButton* rbFilterPeriodDay = nullptr;
    QRadioButton* rbFilterPeriodWeek = nullptr;
    QRadioButton* rbFilterPeriodMonth = nullptr;
    QRadioButton* rbFilterPeriodMonth6 = nullptr;
    QRadioButton* rbFilterPeriodYear = nullptr;
    QRadioButton* rbFilterPeriodFull = nullptr;
    QWidget* ppCatCliFilter = nullptr;
    QRadioButton* rbCatCliAll = nullptr;
    QRadioButton* rbCatCliDef = nullptr;
    QRadioButton* rbCatCliSome = nullptr;
    CompletedPagerBar* pnlAmoListPag = nullptr;
};
