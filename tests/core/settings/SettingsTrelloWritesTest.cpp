// Write-backs still waiting when the settings are saved are sent after the next start.
#include "tests/core/settings/SettingsFixture.h"

using namespace Qt::StringLiterals;

namespace {

class SettingsTrelloWritesTest : public SettingsFixture {};

TEST_F(SettingsTrelloWritesTest, PendingWriteBacksSurviveARestartWithTheirCapturedValues) {
    TrelloWriteRecord title{
        u"t1"_s, u"https://trello.com/c/A1"_s, true, u"Line one\r\nx=y; [z] \u00e9"_s, false, {}, false, {}};
    TrelloWriteRecord due{u"t1"_s, u"https://trello.com/c/A1"_s,           false, {},
                          true,    *DateTime::FromParts(2031, 5, 6, 7, 8), false, {}};
    // A cleared due date and all labels removed are changes too.
    TrelloWriteRecord cleared{u"t2"_s, u"https://trello.com/c/B2"_s, true, QString(), true, DateTime(), true,
                              {}};
    TrelloWriteRecord labels{u"t3"_s,           u"https://trello.com/c/C3"_s, false, {}, false, {}, true,
                             {u"l1"_s, u"l2"_s}};
    const QList<TrelloWriteRecord> writes{title, due, cleared, labels};
    trello->mirror.pendingWrites = writes;
    settings->AddTask(ssTrello);
    ASSERT_TRUE(settings->SaveIt());

    MakeFresh();
    settings->LoadMain();
    EXPECT_EQ(trello->mirror.pendingWrites, writes);

    // Sent meanwhile: the next save forgets them.
    trello->mirror.pendingWrites.clear();
    settings->AddTask(ssTrello);
    ASSERT_TRUE(settings->SaveIt());
    MakeFresh();
    settings->LoadMain();
    EXPECT_TRUE(trello->mirror.pendingWrites.isEmpty());
}

} // namespace
