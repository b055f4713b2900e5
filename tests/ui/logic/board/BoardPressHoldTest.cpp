#include "ui/logic/board/BoardPressHold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One step of the pointer and the board, and what the hold answers to it.
struct Step {
    enum Kind { Press, Ask, Release, Forget } kind;
    const char* uid = "";    // the task asked to be scrolled to (Ask)
    const char* answer = ""; // Ask: "now" or "wait"; Release: the task whose scroll waited
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

TEST(BoardPressHold, ScrollsWaitForTheEndOfAHeldPress) {
    const Case cases[] = {
        {"no press: at once", {{Step::Ask, "T1", "now"}}},
        {"asked during a press: at the release",
         {{Step::Press}, {Step::Ask, "T1", "wait"}, {Step::Release, "", "T1"}}},
        {"the last request wins",
         {{Step::Press}, {Step::Ask, "T1", "wait"}, {Step::Ask, "T2", "wait"}, {Step::Release, "", "T2"}}},
        {"a press that asked nothing leaves nothing", {{Step::Press}, {Step::Release, "", ""}}},
        {"after the release: at once again",
         {{Step::Press},
          {Step::Ask, "T1", "wait"},
          {Step::Release, "", "T1"},
          {Step::Ask, "T2", "now"},
          {Step::Release, "", ""}}},
        {"a second release finds nothing",
         {{Step::Press}, {Step::Ask, "T1", "wait"}, {Step::Release, "", "T1"}, {Step::Release, "", ""}}},
        {"a new press drops what an old one left",
         {{Step::Press}, {Step::Ask, "T1", "wait"}, {Step::Press}, {Step::Release, "", ""}}},
        {"a cleared board: nothing waits, nothing is held",
         {{Step::Press},
          {Step::Ask, "T1", "wait"},
          {Step::Forget},
          {Step::Ask, "T2", "now"},
          {Step::Release, "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardPressHold hold;
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Step::Press:
                hold.Pressed();
                EXPECT_TRUE(hold.Held());
                break;
            case Step::Ask:
                EXPECT_EQ(hold.MayScrollNow(QString::fromLatin1(step.uid)) ? "now" : "wait",
                          std::string(step.answer));
                break;
            case Step::Release:
                EXPECT_EQ(hold.Released().toStdString(), step.answer);
                EXPECT_FALSE(hold.Held());
                break;
            case Step::Forget:
                hold.Forget();
                EXPECT_FALSE(hold.Held());
                break;
            }
        }
    }
}

} // namespace
