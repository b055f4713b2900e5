#pragma once

class QString;

// What the search bar tells the window that shows the task list. The bar keeps the search, the
// completed view's period choice and its page; the window builds the list from them.
class SearchBarHost {
public:
    virtual ~SearchBarHost() = default;

    // True while the completed view is on screen: the bar stays open there and has a period.
    virtual bool CompletedViewShown() const = 0;
    // The search changed (Enter, a toggle, a client or category, cleared, the bar closed): the
    // list is built again under it.
    virtual void SearchChanged() = 0;
    // A period was chosen (the clear glyph chooses this month): the completed view is entered
    // anew, its period taken from the bar's choice at the current time.
    virtual void PeriodChosen() = 0;
    // The second Enter in a row: the focus moves to the list's first row.
    virtual void FocusListRequested() = 0;
    // The pager moved to another page of the completed view: the list is built again.
    virtual void PageChosen() = 0;
    // "Only selected client/category": the chooser opens with the filter's value preselected;
    // its answer comes back through SearchBar::ClientOrCategoryChosen.
    virtual void ChooseClientOrCategory(bool category, const QString& current) = 0;
};
