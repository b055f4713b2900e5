/*
 * Drives a BoardPressHold through scripted pointer steps and checks each answer it gives. Walk
 * feeds every Step of a case, in order, to one fresh hold. After each call it also checks the Held
 * and SecondClickMayCome flags that the call must leave. A scroll asked for while a press is held,
 * or while a second click may still come, is answered "wait". It is handed back by whichever of
 * Released or SecondClickTimeUp ends the later of the two waits.
 */
#include "ui/logic/board/BoardPressHold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One step of the pointer and the board, and what the hold answers to it.
struct Step {
    // Kind picks which hold method Walk calls; a step fills only the fields its kind reads and
    // leaves the rest empty.
    enum Kind { Press, Ask, Release, TimeUp, DoubleClick, Forget } kind;
    const char* uid = "";    // Press: the pressed card's task; Ask: the task asked to be scrolled to
    const char* answer = ""; // Ask: "now" or "wait"; Release, TimeUp: the task whose scroll may go
                             // now; DoubleClick: the task whose card it is
    QPoint at = {};          // Press, DoubleClick: where on the screen
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

// The double-click distance given to DoubleClicked: a second click up to 5 pixels off on each axis
// still belongs to the card, so the offset (5, -5) counts and (6, 0) does not.
constexpr int kDistance = 5;
const QPoint kCard(400, 300);

// Each case gets its own hold, so nothing pending leaks from one case into the next; the steps
// must run in order because every answer depends on the calls before it.
void Walk(const Case& c) {
    SCOPED_TRACE(c.name);
    BoardPressHold hold;
    for (const Step& step : c.steps) {
        switch (step.kind) {
        case Step::Press:
            hold.Pressed(QString::fromLatin1(step.uid), step.at);
            // A press both holds the board and opens the window in which a second click may come.
            EXPECT_TRUE(hold.Held());
            EXPECT_TRUE(hold.SecondClickMayCome());
            break;
        case Step::Ask:
            // Compares words rather than a bool so a failure shows "now" or "wait".
            EXPECT_EQ(hold.MayScrollNow(QString::fromLatin1(step.uid)) ? "now" : "wait",
                      std::string(step.answer));
            break;
        case Step::Release:
            // Released gives the task whose deferred scroll may run now, or an empty string while
            // the second-click window is still open or nothing was asked.
            EXPECT_EQ(hold.Released().toStdString(), step.answer);
            EXPECT_FALSE(hold.Held());
            break;
        case Step::TimeUp:
            // The window closes here even when the press is still held; the scroll then waits for
            // the release.
            EXPECT_EQ(hold.SecondClickTimeUp().toStdString(), step.answer);
            EXPECT_FALSE(hold.SecondClickMayCome());
            break;
        case Step::DoubleClick:
            EXPECT_EQ(hold.DoubleClicked(step.at, kDistance).toStdString(), step.answer);
            EXPECT_FALSE(hold.SecondClickMayCome()) << "a double click ends the chance of another";
            break;
        case Step::Forget:
            // Forget drops the press, the window and any pending request at once, as for a cleared
            // board.
            hold.Forget();
            EXPECT_FALSE(hold.Held());
            EXPECT_FALSE(hold.SecondClickMayCome());
            break;
        }
    }
}

// Trace of "the last request wins": T1 and then T2 both wait, TimeUp returns "" because the press
// is still held, and Release returns T2, so the earlier request is never returned.
TEST(BoardPressHold, ScrollsWaitForTheEndOfAHeldPress) {
    const Case cases[] = {
        {"no press: at once", {{Step::Ask, "T1", "now"}}},
        {"asked during a press: at the release, once no second click can come",
         {{Step::Press, "T1", "", kCard},
          {Step::Ask, "T1", "wait"},
          {Step::TimeUp, "", ""},
          {Step::Release, "", "T1"}}},
        {"the last request wins",
         {{Step::Press, "T1", "", kCard},
          {Step::Ask, "T1", "wait"},
          {Step::Ask, "T2", "wait"},
          {Step::TimeUp},
          {Step::Release, "", "T2"}}},
        {"a press that asked nothing leaves nothing",
         {{Step::Press, "T1", "", kCard}, {Step::TimeUp, "", ""}, {Step::Release, "", ""}}},
        {"after the release: at once again",
         {{Step::Press, "T1", "", kCard},
          {Step::Ask, "T1", "wait"},
          {Step::TimeUp},
          {Step::Release, "", "T1"},
          {Step::Ask, "T2", "now"},
          {Step::Release, "", ""}}},
        {"a second release finds nothing",
         {{Step::Press, "T1", "", kCard},
          {Step::Ask, "T1", "wait"},
          {Step::TimeUp},
          {Step::Release, "", "T1"},
          {Step::Release, "", ""}}},
        {"a new press drops what an old one left",
         {{Step::Press, "T1", "", kCard},
          {Step::Ask, "T1", "wait"},
          {Step::Press, "T2", "", kCard},
          {Step::TimeUp},
          {Step::Release, "", ""}}},
        {"a cleared board: nothing waits, nothing is held",
         {{Step::Press, "T1", "", kCard},
          {Step::Ask, "T1", "wait"},
          {Step::Forget},
          {Step::Ask, "T2", "now"},
          {Step::Release, "", ""},
          {Step::DoubleClick, "", "", kCard}}},
    };
    for (const Case& c : cases)
        Walk(c);
}

// A click on a card may be the first of a double click: the board keeps still until the second
// click can no longer come, and a double click that the press began is the card's.
TEST(BoardPressHold, AClickWaitsForItsSecondClick) {
    // In "a click", Release returns "" because a second click may still come, and the scroll for
    // T1 comes out of TimeUp; after that, asks are answered "now" again.
    const Case cases[] = {
        {"a click: the scroll waits for the interval's end",
         {{Step::Press, "T1", "", kCard},
          {Step::Ask, "T1", "wait"},
          {Step::Release, "", ""},
          {Step::Ask, "T1", "wait"},
          {Step::TimeUp, "", "T1"},
          {Step::Ask, "T2", "now"}}},
        {"a double click: the card's, and the scroll at its release",
         {{Step::Press, "T1", "", kCard},
          {Step::Ask, "T1", "wait"},
          {Step::Release, "", ""},
          {Step::DoubleClick, "", "T1", kCard},
          {Step::Ask, "T1", "wait"},
          {Step::Release, "", "T1"},
          {Step::TimeUp, "", ""}}},
        {"within the distance on both axes",
         {{Step::Press, "T1", "", kCard},
          {Step::Release, "", ""},
          {Step::DoubleClick, "", "T1", kCard + QPoint(kDistance, -kDistance)}}},
        {"a double click further away is no card's",
         {{Step::Press, "T1", "", kCard},
          {Step::Ask, "T1", "wait"},
          {Step::Release, "", ""},
          {Step::DoubleClick, "", "", kCard + QPoint(kDistance + 1, 0)},
          {Step::TimeUp, "", "T1"}}},
        {"after the interval, a double click is no card's",
         {{Step::Press, "T1", "", kCard},
          {Step::Release, "", ""},
          {Step::TimeUp, "", ""},
          {Step::DoubleClick, "", "", kCard}}},
        {"a double click without a press is no card's", {{Step::DoubleClick, "", "", kCard}}},
        {"a second double click is no card's",
         {{Step::Press, "T1", "", kCard},
          {Step::Release, "", ""},
          {Step::DoubleClick, "", "T1", kCard},
          {Step::Release, "", ""},
          {Step::DoubleClick, "", "", kCard}}},
        {"the second click's card is the pressed one",
         {{Step::Press, "T1", "", kCard},
          {Step::Release, "", ""},
          {Step::Press, "T2", "", kCard + QPoint(0, 200)},
          {Step::Release, "", ""},
          {Step::DoubleClick, "", "T2", kCard + QPoint(0, 200)}}},
        {"a press held past the interval: at its release",
         {{Step::Press, "T1", "", kCard},
          {Step::Ask, "T1", "wait"},
          {Step::TimeUp, "", ""},
          {Step::Ask, "T2", "wait"},
          {Step::Release, "", "T2"}}},
    };
    for (const Case& c : cases)
        Walk(c);
}

} // namespace
