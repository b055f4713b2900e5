#pragma once

// The first-run wizard's pages and buttons, without widgets. The wizard shows what this says and
// does the work Next asks for (testing the folder, signing in to Trello, counting the tasks,
// finishing), then reports the outcome here.
//
// Pages: 1 language and board view, 2 data folder, 3 data found in that folder, 4 Trello
// sign-in, 5 Trello boards, 6 last Trello settings, 7 done.
enum class WizardMode {
    FirstRun = 0,
    Trello = 1, // the Trello pages only, from the Trello menu
};

// What to do with data found in the chosen folder (page 3).
enum class WizardDataChoice { None, StartAfresh, Reuse };

// The work Next asks for before the wizard moves on.
enum class WizardWork { None, TestFolder, ConnectTrello, CountTasks, Finish };

class WizardNavigation {
public:
    static constexpr int FirstPage = 1;
    static constexpr int FolderPage = 2;
    static constexpr int FoundDataPage = 3;
    static constexpr int TrelloSignInPage = 4;
    static constexpr int BoardsPage = 5;
    static constexpr int TrelloSettingsPage = 6;
    static constexpr int DonePage = 7;

    // The opener's number: 1 the Trello mode, anything else the first run.
    static WizardMode ModeOf(int whatType) {
        return whatType == 1 ? WizardMode::Trello : WizardMode::FirstRun;
    }

    // Starts afresh: the first page of the mode, Trello on in the Trello mode.
    void Open(WizardMode mode);

    WizardMode Mode() const { return mode_; }
    int Page() const { return page_; }
    bool PrevEnabled() const { return prevEnabled_; }
    bool NextEnabled() const { return nextEnabled_; }
    // Next reads "Complete" on the last page.
    bool NextCompletes() const { return page_ == DonePage; }
    // The chosen folder holds data ("zb_Tasks.xml" or "Zorbatik.ini").
    bool OldPlace() const { return oldPlace_; }
    WizardDataChoice DataChoice() const { return choice_; }
    bool TrelloOn() const { return trelloOn_; }

    // --- the user's input ---
    WizardWork Next();
    void Prev();
    void SetDataChoice(WizardDataChoice choice);
    void SetTrelloOn(bool on) { trelloOn_ = on; }
    // A new language shows the first page again.
    void LanguageChanged();

    // --- outcomes of the work ---
    void FolderTested(bool usable, bool holdsData);
    // The sign-in succeeded and the board scan runs: nothing to click until it ends.
    void ConnectBegun();
    // A refused code or a failed sign-in: the user may correct the code or go back.
    void ConnectFailed();
    void BoardsScanned();

private:
    void Show(int page, bool prev, bool next);
    // Previous on the sign-in page: never back before it in the Trello mode.
    bool PrevOnSignInPage() const { return mode_ == WizardMode::FirstRun; }

    WizardMode mode_ = WizardMode::FirstRun;
    int page_ = FirstPage;
    bool prevEnabled_ = false;
    bool nextEnabled_ = true;
    bool oldPlace_ = false;
    WizardDataChoice choice_ = WizardDataChoice::None;
    bool trelloOn_ = false;
};
