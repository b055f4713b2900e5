// What the settings writers produce is always read back: the caps on rules and Trello boards,
// and the reader's limits set from them.
#include "core/settings/SettingsLimits.h"
#include "core/tasks/Group.h"
#include "tests/core/settings/SettingsFixture.h"
#include "tests/support/RecordingNotifier.h"

using namespace Qt::StringLiterals;

namespace {

QString RuleUid(qsizetype n) {
    return u"TRL2024030108091%1"_s.arg(n, 5, 10, QLatin1Char('0'));
}

QList<RuleRecord> ManyRules(qsizetype count) {
    QList<RuleRecord> made;
    for (qsizetype n = 0; n < count; ++n)
        made.append({RuleUid(n), trImportantTask, {}, {{raTitle, u"a%1"_s.arg(n)}, {raTitle, u"b"_s}}});
    return made;
}

QList<TrelloBoardRecord> ManyBoards(qsizetype count) {
    QList<TrelloBoardRecord> made;
    for (qsizetype n = 0; n < count; ++n) {
        TrelloBoardRecord board;
        board.id = u"b%1"_s.arg(n, 23, 16, QLatin1Char('0'));
        board.title = u"Board %1"_s.arg(n);
        for (int i = 0; i < 3; ++i) {
            board.lists.append({board.id + u"L%1"_s.arg(i), u"List %1"_s.arg(i)});
            board.labels.append({board.id + u"B%1"_s.arg(i), u"Label %1"_s.arg(i), u"green"_s});
        }
        board.activeSync = n % 2 == 0;
        made.append(board);
    }
    return made;
}

// A file as an earlier version could leave it: `count` rules, each with its trigger section.
QByteArray RulesFile(qsizetype count) {
    QByteArray text = "\xEF\xBB\xBF[Rules]\r\n";
    for (qsizetype n = 0; n < count; ++n)
        text += RuleUid(n).toLatin1() + "=trImportantTask\r\n";
    for (qsizetype n = 0; n < count; ++n)
        text += "[Rule_Values_" + RuleUid(n).toLatin1() + "]\r\nT1=raTitle\r\nV1=x\r\n";
    return text;
}

class SettingsLimitsTest : public SettingsFixture {
protected:
    void Save(std::initializer_list<TSaveSettings> kinds) {
        for (const TSaveSettings kind : kinds)
            settings->AddTask(kind);
        EXPECT_TRUE(settings->SaveIt()) << logLines.join(u'\n').toStdString();
    }
    IniDocument ReadWithSettingsLimits() const {
        IniDocument ini;
        EXPECT_TRUE(ini.LoadFromFile(IniPath(), nullptr, kSettingsMaxSections, kSettingsMaxKeys));
        return ini;
    }
};

TEST_F(SettingsLimitsTest, RulesAndBoardsAtTheirCapsTravelThroughTheFileAndSaveAgain) {
    const QList<RuleRecord> madeRules = ManyRules(kMaxRules);
    const QList<TrelloBoardRecord> madeBoards = ManyBoards(kMaxTrelloBoards);
    ReplaceRules(*rules, madeRules);
    trello->mirror.boards = madeBoards;
    Save({ssAll, ssRules, ssTrello, ssGroups, ssMainList});
    Save({ssAll, ssRules, ssTrello});

    Reload();
    EXPECT_EQ(rules->RuleRecords(), madeRules);
    EXPECT_EQ(trello->mirror.boards, madeBoards);
    EXPECT_TRUE(logLines.isEmpty()) << logLines.join(u'\n').toStdString();
    Save({ssMain});
}

// Past the caps, what an earlier version kept or a long scan brought is cut to the caps when
// saved (logged), so every later save still reads the file it replaces.
TEST_F(SettingsLimitsTest, MoreRulesOrBoardsThanTheCapsAreCutSoEverySaveStillWorks) {
    RecordingNotifier notifier;
    SetCurrentNotifier(&notifier);
    WriteIni(RulesFile(5 * kMaxRules));
    Reload();
    EXPECT_EQ(qsizetype(rules->RuleList.size()), kMaxRules);
    EXPECT_TRUE(logLines.contains(u"Rules past %1 left out"_s.arg(kMaxRules)));
    // Until the rules are saved again, the file keeps every rule it had.
    Save({ssMain});
    EXPECT_EQ(ReadWithSettingsLimits().Keys(u"Rules"_s).size(), 5 * kMaxRules);

    trello->mirror.boards = ManyBoards(5 * kMaxTrelloBoards);
    logLines.clear();
    Save({ssRules, ssTrello});
    Save({ssMain, ssRules, ssTrello});
    EXPECT_TRUE(logLines.contains(u"Trello boards past %1 left out"_s.arg(kMaxTrelloBoards)));
    EXPECT_TRUE(notifier.popups.empty());

    const IniDocument ini = ReadWithSettingsLimits();
    EXPECT_EQ(ini.Keys(u"Rules"_s).size(), kMaxRules);
    EXPECT_EQ(ini.Keys(u"TrelloBoards"_s).size(), kMaxTrelloBoards);
    Reload();
    EXPECT_EQ(qsizetype(rules->RuleList.size()), kMaxRules);
    EXPECT_EQ(trello->mirror.boards, ManyBoards(kMaxTrelloBoards));
    SetCurrentNotifier(nullptr);
}

// The card cache reads back whole: cards past the reader's limit are left out when written.
TEST_F(SettingsLimitsTest, CardCacheIsWrittenNoLongerThanItIsRead) {
    TrelloBoardRecord board = ManyBoards(1)[0];
    for (qsizetype n = 0; n < kMaxCachedTrelloCards + 2; ++n) {
        TrelloCardRecord card;
        card.id = u"c%1"_s.arg(n);
        card.boardId = board.id;
        card.title = u"T"_s;
        board.cards.append(card);
    }
    trello->mirror.boards = {board};
    Save({ssTrello});
    EXPECT_TRUE(
        logLines.contains(u"Trello cards past %1 left out of the card cache"_s.arg(kMaxCachedTrelloCards)));

    logLines.clear();
    Reload();
    ASSERT_EQ(trello->mirror.boards.size(), 1);
    EXPECT_EQ(trello->mirror.boards[0].cards.size(), kMaxCachedTrelloCards);
    EXPECT_FALSE(settings->ProtectedKinds().contains(ssTrello));
    EXPECT_TRUE(logLines.isEmpty()) << logLines.join(u'\n').toStdString();
}

// A board that left the mirror takes its lists and labels with it: years of changing boards
// must not pile up sections.
TEST_F(SettingsLimitsTest, ListsAndLabelsOfBoardsNoLongerInTheMirrorGo) {
    trello->mirror.boards = ManyBoards(3);
    Save({ssTrello});
    trello->mirror.boards.removeAt(1);
    Save({ssTrello});
    const QString gone = ManyBoards(3)[1].id;
    const IniDocument ini = ReadWithSettingsLimits();
    EXPECT_FALSE(ini.SectionExists(u"TrelloBoardLists_"_s + gone));
    EXPECT_FALSE(ini.SectionExists(u"TrelloBoardLabels_"_s + gone));
    EXPECT_TRUE(ini.SectionExists(u"TrelloBoardLists_"_s + ManyBoards(3)[2].id));
}

// What has no cap (groups here) can still outgrow the reader: such a file is not written, as it
// could never be read back nor replaced; the old file stays and the user is told once.
TEST_F(SettingsLimitsTest, ADocumentTheReaderWouldRefuseIsNotWritten) {
    RecordingNotifier notifier;
    SetCurrentNotifier(&notifier);
    Save({ssMain});
    const QByteArray before = ReadIniBytesFromDisk();
    for (qsizetype n = 0; n < kSettingsMaxSections; ++n)
        TZB_Group::CreateFast(u"GRP2024030108%1"_s.arg(n, 8, 10, QLatin1Char('0')), u"G"_s, u"none"_s, false,
                              TaskStore);
    settings->AddTask(ssGroups);
    EXPECT_FALSE(settings->SaveIt());
    EXPECT_FALSE(settings->SaveIt());
    EXPECT_EQ(ReadIniBytesFromDisk(), before);
    const QString why =
        u"Save settings ini: the file would hold more than %1 sections"_s.arg(kSettingsMaxSections);
    EXPECT_EQ(logLines.count(why), 2);
    EXPECT_EQ(notifier.popups.size(), 1u);
    SetCurrentNotifier(nullptr);
}

// Records how the loader reaches the rules it holds.
class CountingRulesStore final : public RulesStore {
public:
    QList<RuleRecord> held;
    int lookups = 0;
    QStringList appendedTriggers;

    QList<RuleRecord> RuleRecords() const override { return held; }
    bool FindRuleByID(const QString& uid, TRulesType* type) const override {
        ++const_cast<CountingRulesStore*>(this)->lookups;
        for (const RuleRecord& rule : held) {
            if (rule.uid == uid) {
                if (type)
                    *type = rule.type;
                return true;
            }
        }
        return false;
    }
    void AppendRule(const RuleRecord& rule) override { held.append(rule); }
    void AppendTrigger(const QString& uid, const RuleTriggerRecord& trigger) override {
        appendedTriggers.append(uid + u' ' + trigger.value);
        for (RuleRecord& rule : held) {
            if (rule.uid == uid)
                rule.triggers.append(trigger);
        }
    }
};

// A search of the rules per rule and per trigger made a large file load in quadratic time; the
// loader finds the rules it holds by identifier and hands each new rule over whole.
TEST_F(SettingsLimitsTest, LoadingRulesSearchesNoListPerRule) {
    WriteIni(RulesFile(500));
    MakeFresh();
    CountingRulesStore store;
    // A rule held before the load takes the file's triggers too.
    store.held.append({RuleUid(7), trCompleted, {}, {}});
    settings->SetRulesStore(&store);
    settings->LoadMain();
    EXPECT_EQ(store.lookups, 0);
    EXPECT_EQ(store.appendedTriggers, QStringList{RuleUid(7) + u" x"_s});
    ASSERT_EQ(store.held.size(), 500);
    EXPECT_EQ(store.held[0].uid, RuleUid(7));
    EXPECT_EQ(store.held[0].type, trCompleted);
    EXPECT_EQ(store.held[1], (RuleRecord{RuleUid(0), trImportantTask, {}, {{raTitle, u"x"_s}}}));
    EXPECT_EQ(store.held[499].uid, RuleUid(499));
}

} // namespace
