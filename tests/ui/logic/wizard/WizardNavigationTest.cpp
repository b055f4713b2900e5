#include "ui/logic/wizard/WizardNavigation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Events, one letter each:
//   N Next, P Previous;
//   f the folder test passed on an empty folder, d passed on a folder holding data, x failed;
//   a "start afresh" chosen on page 3, r "reuse the data" chosen;
//   T Trello switched on, t off;
//   c the sign-in succeeded (the scan runs), e the code was refused or the sign-in failed,
//   s the board scan ended;
//   L another language chosen.
void Play(WizardNavigation& nav, const std::string& events, WizardWork* lastWork) {
    for (const char event : events) {
        switch (event) {
        case 'N':
            *lastWork = nav.Next();
            break;
        case 'P':
            nav.Prev();
            break;
        case 'f':
            nav.FolderTested(true, false);
            break;
        case 'd':
            nav.FolderTested(true, true);
            break;
        case 'x':
            nav.FolderTested(false, false);
            break;
        case 'a':
            nav.SetDataChoice(WizardDataChoice::StartAfresh);
            break;
        case 'r':
            nav.SetDataChoice(WizardDataChoice::Reuse);
            break;
        case 'T':
            nav.SetTrelloOn(true);
            break;
        case 't':
            nav.SetTrelloOn(false);
            break;
        case 'c':
            nav.ConnectBegun();
            break;
        case 'e':
            nav.ConnectFailed();
            break;
        case 's':
            nav.BoardsScanned();
            break;
        case 'L':
            nav.LanguageChanged();
            break;
        default:
            FAIL() << "unknown event " << event;
        }
    }
}

struct Step {
    WizardMode mode;
    const char* events;
    int page;
    bool prev;
    bool next;
    WizardWork work; // what the last Next asked for
};

constexpr WizardMode F = WizardMode::FirstRun;
constexpr WizardMode T = WizardMode::Trello;
constexpr WizardWork None = WizardWork::None;
constexpr WizardWork Test = WizardWork::TestFolder;
constexpr WizardWork Connect = WizardWork::ConnectTrello;
constexpr WizardWork Count = WizardWork::CountTasks;
constexpr WizardWork Finish = WizardWork::Finish;

const Step kSteps[] = {
    // --- first run ---
    {F, "", 1, false, true, None},
    {F, "N", 2, true, true, None},
    {F, "NP", 1, false, true, None},
    {F, "PPP", 1, false, true, None},
    // The folder is tested before anything moves; a failure stays.
    {F, "NN", 2, true, true, Test},
    {F, "NNx", 2, true, true, Test},
    {F, "NNf", 4, true, true, Test},
    // Data found: Next waits for a choice.
    {F, "NNd", 3, true, false, Test},
    {F, "NNdN", 3, true, false, None},
    {F, "NNda", 3, true, true, Test},
    {F, "NNdaN", 4, true, true, None},
    {F, "NNdrN", 7, true, true, None},
    {F, "NNdP", 2, true, true, Test},
    // Back from the sign-in page to the found-data page, the choice kept.
    {F, "NNdaNP", 3, true, true, None},
    {F, "NNdNP", 2, true, true, None},
    {F, "NNfP", 2, true, true, Test},
    // Without Trello the sign-in page leads to the end.
    {F, "NNfN", 7, true, true, None},
    {F, "NNfNP", 4, true, true, None},
    {F, "NNfNN", 7, true, true, Finish},
    {F, "NNdrNP", 3, true, true, None},
    // With Trello: sign-in, boards, count, settings, end.
    {F, "NNfTN", 4, true, true, Connect},
    {F, "NNfTNc", 4, false, false, Connect},
    {F, "NNfTNcN", 4, false, false, None},
    {F, "NNfTNe", 4, true, true, Connect},
    {F, "NNfTNcs", 5, true, true, Connect},
    {F, "NNfTNcsP", 4, true, true, Connect},
    {F, "NNfTNcsN", 6, true, true, Count},
    {F, "NNfTNcsNP", 5, true, true, Count},
    {F, "NNfTNcsNN", 7, true, true, None},
    {F, "NNfTNcsNNP", 6, true, true, None},
    {F, "NNfTNcsNNN", 7, true, true, Finish},
    // Trello switched off again after the sign-in: back from the end goes to the sign-in page.
    {F, "NNfTNcsNNtP", 4, true, true, None},
    // A new language shows the first page.
    {F, "NL", 1, false, true, None},
    // --- Trello mode: only the Trello pages, never back before the sign-in page ---
    {T, "", 4, false, true, None},
    {T, "P", 4, false, true, None},
    {T, "N", 4, false, true, Connect},
    {T, "Ne", 4, false, true, Connect},
    {T, "Nc", 4, false, false, Connect},
    {T, "Ncs", 5, true, true, Connect},
    {T, "NcsP", 4, false, true, Connect},
    {T, "NcsPP", 4, false, true, Connect},
    {T, "NcsN", 6, true, true, Count},
    {T, "NcsNN", 7, true, true, None},
    {T, "NcsNNP", 6, true, true, None},
    {T, "NcsNNN", 7, true, true, Finish},
    {T, "tN", 7, true, true, None},
    {T, "tNP", 4, false, true, None},
    {T, "tNN", 7, true, true, Finish},
};

TEST(WizardNavigationTest, PagesAndButtonsFollowTheUser) {
    for (const Step& step : kSteps) {
        SCOPED_TRACE(std::string(step.mode == F ? "first run: " : "Trello: ") + step.events);
        WizardNavigation nav;
        nav.Open(step.mode);
        WizardWork work = WizardWork::None;
        Play(nav, step.events, &work);
        EXPECT_EQ(nav.Page(), step.page);
        EXPECT_EQ(nav.PrevEnabled(), step.prev);
        EXPECT_EQ(nav.NextEnabled(), step.next);
        EXPECT_EQ(work, step.work);
        EXPECT_EQ(nav.NextCompletes(), step.page == WizardNavigation::DonePage);
    }
}

TEST(WizardNavigationTest, OpeningStartsAfreshInTheModeAsked) {
    struct Case {
        int whatType;
        WizardMode mode;
    };
    for (const Case c : {Case{0, F}, Case{1, T}, Case{2, F}, Case{7, F}, Case{-1, F}})
        EXPECT_EQ(WizardNavigation::ModeOf(c.whatType), c.mode) << c.whatType;

    WizardNavigation nav;
    nav.Open(F);
    WizardWork work = WizardWork::None;
    Play(nav, "NNdrTN", &work);
    ASSERT_EQ(nav.Page(), 7);
    nav.Open(F);
    EXPECT_EQ(nav.Page(), 1);
    EXPECT_FALSE(nav.OldPlace());
    EXPECT_EQ(nav.DataChoice(), WizardDataChoice::None);
    EXPECT_FALSE(nav.TrelloOn());
    nav.Open(T);
    EXPECT_TRUE(nav.TrelloOn());
}

TEST(WizardNavigationTest, OutcomesThatComeLateChangeNothing) {
    // A folder test or board scan reported while another page shows moves nothing.
    struct Case {
        WizardMode mode;
        const char* events;
        int page;
    };
    for (const Case c : {Case{F, "NPd", 1}, Case{F, "Nf", 4}, Case{F, "NfNd", 7}, Case{F, "s", 1},
                         Case{T, "tNs", 7}, Case{T, "tNc", 7}}) {
        SCOPED_TRACE(c.events);
        WizardNavigation nav;
        nav.Open(c.mode);
        WizardWork work = WizardWork::None;
        Play(nav, c.events, &work);
        EXPECT_EQ(nav.Page(), c.page);
        EXPECT_FALSE(nav.OldPlace());
        EXPECT_TRUE(nav.NextEnabled());
    }
}

} // namespace
