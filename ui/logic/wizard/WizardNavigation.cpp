/*
 * Moves the wizard between pages and enables Prev and Next according to the mode, the folder test,
 * the data choice and the Trello switch. Next either moves at once or returns work for the caller
 * to do. The caller then reports the outcome through FolderTested, ConnectBegun, ConnectFailed or
 * BoardsScanned, each of which acts only while the wizard is still on the page it expects.
 */
#include "ui/logic/wizard/WizardNavigation.h"

void WizardNavigation::Open(WizardMode mode) {
    mode_ = mode;
    oldPlace_ = false;
    choice_ = WizardDataChoice::None;
    // The Trello mode starts on the sign-in page with Trello switched on and Prev disabled.
    trelloOn_ = mode == WizardMode::Trello;
    if (mode == WizardMode::Trello)
        Show(TrelloSignInPage, false, true);
    else
        Show(FirstPage, false, true);
}

void WizardNavigation::Show(int page, bool prev, bool next) {
    page_ = page;
    prevEnabled_ = prev;
    nextEnabled_ = next;
}

WizardWork WizardNavigation::Next() {
    if (!nextEnabled_)
        return WizardWork::None;
    switch (page_) {
    case FirstPage:
        Show(FolderPage, true, true);
        return WizardWork::None;
    case FolderPage:
        // Stays on the folder page; FolderTested moves on once the test ends.
        return WizardWork::TestFolder;
    case FoundDataPage:
        // Reusing the found data skips the Trello pages.
        Show(choice_ == WizardDataChoice::Reuse ? DonePage : TrelloSignInPage, prevEnabled_, true);
        return WizardWork::None;
    case TrelloSignInPage:
        // With Trello off, the sign-in page leads straight to the done page.
        if (trelloOn_)
            return WizardWork::ConnectTrello;
        Show(DonePage, true, nextEnabled_);
        return WizardWork::None;
    case BoardsPage:
        Show(TrelloSettingsPage, prevEnabled_, nextEnabled_);
        // Moves to the settings page at once and asks the caller to count the tasks.
        return WizardWork::CountTasks;
    case TrelloSettingsPage:
        Show(DonePage, prevEnabled_, nextEnabled_);
        return WizardWork::None;
    case DonePage:
        return WizardWork::Finish;
    default:
        return WizardWork::None;
    }
}

void WizardNavigation::Prev() {
    if (!prevEnabled_)
        return;
    switch (page_) {
    case FolderPage:
        Show(FirstPage, false, nextEnabled_);
        break;
    case FoundDataPage:
        Show(FolderPage, true, true);
        break;
    case TrelloSignInPage:
        // Going back from sign-in returns to the found-data page only when the folder held data,
        // and Next stays off there until a choice is made.
        if (oldPlace_)
            Show(FoundDataPage, true, choice_ != WizardDataChoice::None);
        else
            Show(FolderPage, true, true);
        break;
    case BoardsPage:
        Show(TrelloSignInPage, PrevOnSignInPage(), true);
        break;
    case TrelloSettingsPage:
        Show(BoardsPage, true, true);
        break;
    case DonePage:
        // Retraces the route Next took to reach the done page: from found data on reuse, from
        // settings with Trello on, otherwise from sign-in.
        if (oldPlace_ && choice_ == WizardDataChoice::Reuse)
            Show(FoundDataPage, true, true);
        else if (trelloOn_)
            Show(TrelloSettingsPage, true, true);
        else
            Show(TrelloSignInPage, PrevOnSignInPage(), true);
        break;
    default:
        break;
    }
}

void WizardNavigation::SetDataChoice(WizardDataChoice choice) {
    choice_ = choice;
    // The choice enables Next only while the found-data page is shown.
    if (page_ == FoundDataPage)
        nextEnabled_ = choice != WizardDataChoice::None;
}

void WizardNavigation::LanguageChanged() {
    Show(FirstPage, false, nextEnabled_);
}

void WizardNavigation::FolderTested(bool usable, bool holdsData) {
    // An unusable folder leaves the wizard on the folder page unchanged.
    if (page_ != FolderPage || !usable)
        return;
    oldPlace_ = holdsData;
    if (holdsData)
        Show(FoundDataPage, prevEnabled_, choice_ != WizardDataChoice::None);
    else
        Show(TrelloSignInPage, prevEnabled_, true);
}

void WizardNavigation::ConnectBegun() {
    if (page_ != TrelloSignInPage)
        return;
    // Both buttons stay off while the board scan runs; BoardsScanned or ConnectFailed turns them
    // back on.
    prevEnabled_ = false;
    nextEnabled_ = false;
}

void WizardNavigation::ConnectFailed() {
    if (page_ != TrelloSignInPage)
        return;
    prevEnabled_ = PrevOnSignInPage();
    nextEnabled_ = true;
}

void WizardNavigation::BoardsScanned() {
    if (page_ != TrelloSignInPage)
        return;
    Show(BoardsPage, true, true);
}
