#include "ui/logic/main/WaitingRebuild.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pages and menus open and close as a script says; every build is recorded at its step.
class RecordingRebuildHost final : public WaitingRebuildHost {
public:
    bool PageOpen() const override { return page; }
    bool MenuOpen() const override { return menu; }
    void Rebuild() override { ++builds; }

    bool page = false;
    bool menu = false;
    int builds = 0;
};

// Steps: P/p a page opens/closes, M/m a menu opens/closes, a the program asks for a build,
// b the view is built for another reason (a page's answer builds it). Each closing tells the
// gate, as the window does. The builds come out as a string of the steps: B where one ran.
std::string Walk(const std::string& steps) {
    RecordingRebuildHost host;
    WaitingRebuild gate(host);
    std::string built;
    for (const char step : steps) {
        const int before = host.builds;
        switch (step) {
        case 'P':
            host.page = true;
            break;
        case 'p':
            host.page = false;
            gate.Freed();
            break;
        case 'M':
            host.menu = true;
            break;
        case 'm':
            host.menu = false;
            gate.Freed();
            break;
        case 'a':
            gate.Ask();
            break;
        case 'b':
            gate.Built();
            break;
        default:
            ADD_FAILURE() << "no such step " << step;
        }
        built += host.builds == before ? '.' : host.builds == before + 1 ? 'B' : '2';
    }
    return built;
}

TEST(WaitingRebuild, WaitsForTheOpenPageOrMenuAndBuildsOnceWhenTheLastCloses) {
    struct Case {
        const char* what;
        const char* steps;
        const char* built;
    };
    const Case cases[] = {
        {"nothing open: at once", "a", "B"},
        {"under a page: when it closes", "Pap", "..B"},
        {"asked twice under a page: once", "Paaap", "....B"},
        {"under a menu: when it closes", "Mam", "..B"},
        {"a menu over a page: when the page closes too", "PMamp", "....B"},
        {"a page left under a menu: when the menu closes too", "PMapm", "....B"},
        {"the page's answer built the view: not again", "Pabp", "...."},
        {"nothing asked: nothing built", "PpMm", "...."},
        {"asked again under the next page: waits again", "PapPap", "..B..B"},
        {"asked after the page closed: at once", "Ppa", "..B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Walk(c.steps), c.built) << c.steps;
    }
}

} // namespace
