/*
 * Checks that the settings loader reads back what the writer produced and that bad or hand-written
 * values fall back to defaults without stopping the load. Each test builds a file by SaveIt, by
 * raw text through LoadText, or with IniDocument, then runs LoadMain on fresh objects and inspects
 * the globals, TaskStore, the rules engine and the in-memory card mirror. FakeTokenStore keeps
 * tokens in fields and counts calls, so tests see whether the loader asked for the tokens or the
 * remover was called. Problems are counted by the "Settings ini load main" log line, which must
 * appear once for unreadable values and not at all for values merely out of range.
 */
#include "tests/core/settings/SettingsSampleData.h"

#include "core/database/StreamCompression.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Keeps the token and secret in memory and records what the settings store asked of it.
class FakeTokenStore final : public TrelloTokenStore {
public:
    QString token;
    QString tokenSecret;
    int loads = 0;
    int removes = 0;

    // Writes nothing into the document, so tokens can only come back through LoadTokens, never
    // from the file.
    void SaveTokens(IniDocument&, const QString& t, const QString& s) override {
        token = t;
        tokenSecret = s;
    }
    // The loads counter lets TrelloSignInNeedsCanWrite prove the store is not consulted when
    // CanWrite is 0.
    void LoadTokens(const IniDocument&, QString& t, QString& s) override {
        ++loads;
        t = token;
        s = tokenSecret;
    }
    void RemoveTokens() override {
        ++removes;
        token.clear();
        tokenSecret.clear();
    }
};

class SettingsLoadTest : public SettingsFixture {
protected:
    void LoadText(const char* text) {
        // Prefixes the UTF-8 byte order mark, as the written files start with it.
        WriteIni(QByteArray("\xEF\xBB\xBF") + text);
        Reload();
    }

    static QStringList GroupIds() {
        // Keeps TaskStore's order, so the comparison in EverythingWrittenComesBack checks load
        // order as well as content.
        QStringList ids;
        for (const auto& group : TaskStore->fGroups)
            ids.append(group->fUID);
        return ids;
    }
};

TEST_F(SettingsLoadTest, ValuesSetByHandAreKeptThroughSaves) {
    struct Case {
        const char* key;
        // Plain function pointers: the lambdas capture nothing, so each case reads and clears its
        // own setter pair.
        QString (*get)(const TQVL_Settings&);
        void (*clear)(TQVL_Settings&);
        QString value;
    };
    const Case cases[] = {
        // Without the key there is no address: no check is made.
        {"UpdateIndexUrl", [](const TQVL_Settings& s) { return s.UpdateIndexUrl(); },
         [](TQVL_Settings& s) { s.SetUpdateIndexUrl({}); }, u"https://updates.example.org/zorbatik.ini"_s},
        // Without the key there is no Trello sign-in.
        {"TrelloApiKey", [](const TQVL_Settings& s) { return s.TrelloApiKey(); },
         [](TQVL_Settings& s) { s.SetTrelloApiKey({}); }, u"0123456789abcdef0123456789abcdef"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The value is written with a blank on each side; the expectation after it shows the
        // loader trims them.
        LoadText(u"[Main]\r\n%1= %2 \r\n"_s.arg(QString::fromLatin1(c.key), c.value).toUtf8().constData());
        EXPECT_EQ(c.get(*settings), c.value);
        settings->AddTask(ssMain);
        ASSERT_TRUE(settings->SaveIt());
        // Clearing memory and rereading the same file proves the save above kept the key rather
        // than memory keeping the value.
        c.clear(*settings);
        settings->LoadMain();
        EXPECT_EQ(c.get(*settings), c.value);
        // A file without the key must give an empty value, not the one loaded before.
        LoadText("[Main]\r\nAppBetaCheck=1\r\n");
        EXPECT_TRUE(c.get(*settings).isEmpty());
    }
}

TEST_F(SettingsLoadTest, MissingFileOrNoPathLoadsNothingAndLogsNothing) {
    // The temporary folder has no ini yet; then an empty path. Neither may log or change the
    // defaults checked below.
    settings->LoadMain();
    settings->SetIniFile(QString());
    settings->LoadMain();
    EXPECT_TRUE(logLines.isEmpty());
    // Defaults at start-up: backup index 1 and idle time 4.
    EXPECT_EQ(settings->CurrentIndex(), 1);
    EXPECT_EQ(TaskStore->st_IdleTaskTime, 4);
}

TEST_F(SettingsLoadTest, EverythingWrittenComesBack) {
    FakeTokenStore tokens;
    settings->SetTrelloTokenStore(&tokens);
    FillSettingsSample(*settings, *rules, *trello);
    const QList<RuleRecord> savedRules = rules->RuleRecords();
    const TrelloMirrorRecord savedMirror = trello->mirror;
    for (TSaveSettings kind : {ssAll, ssGroups, ssMainList, ssTrello, ssWorkingNote})
        settings->AddTask(kind);
    ASSERT_TRUE(settings->SaveIt());

    // The next start: globals back at their start values, then the file.
    MakeFresh();
    settings->SetTrelloTokenStore(&tokens);
    settings->LoadMain();

    EXPECT_TRUE(logLines.isEmpty()) << logLines.join(u'\n').toStdString();
    EXPECT_EQ(settings->LanguageName(), u"en"_s);
    EXPECT_TRUE(settings->LanguageLocal());
    EXPECT_EQ(settings->CurrentIndex(), 3);
    EXPECT_TRUE(st_AppBetaCheck);
    EXPECT_EQ(st_LastUpdateCheck, At(2024, 3, 1, 8, 9, 10));
    EXPECT_TRUE(st_ntf_OnStart);
    EXPECT_FALSE(st_ntf_OnStop);
    EXPECT_TRUE(st_Kanban);
    EXPECT_TRUE(st_CreateNewTasks);
    EXPECT_EQ(ColorLabelOf(lcYellow)->UserTitle, u"Urgent"_s);
    EXPECT_EQ(ColorLabelOf(lcBlueLight)->UserTitle, u"Calm"_s);
    // A non-Latin title must survive the round trip unchanged.
    EXPECT_EQ(ColorLabelOf(lcPurpleDark)->UserTitle, QString::fromUtf8("Тёмный"));
    // A colour with no user title in the sample stays empty rather than taking a default text.
    EXPECT_EQ(ColorLabelOf(lcRed)->UserTitle, QString());

    EXPECT_EQ(TaskStore->fLastActiveTask, u"TSK202403010809101234"_s);
    // The working note is binary: zero and high bytes must come back byte for byte.
    EXPECT_EQ(TaskStore->fWorkingNote, QByteArray("\x00\x01\xAB\xFFZ", 5));
    EXPECT_EQ(TaskStore->fMainList, (QStringList{u"GRP202403010809101234"_s, u"TSK202403010809101234"_s,
                                                 QString::fromUtf8("TSKÜnïcode")}));

    // GRP0 loads first, ahead of the sample's groups.
    EXPECT_EQ(GroupIds(), (QStringList{u"GRP0"_s, u"GRP202403010809101234"_s, u"GRP202403010809105678"_s}));
    const TZB_Group* work = TaskStore->GetGroupByUID(u"GRP202403010809101234"_s);
    EXPECT_EQ(work->fTitle, u"Work  [Main]"_s); // the line break became blanks on the way
    EXPECT_EQ(work->fColorString, u"red"_s);
    EXPECT_TRUE(work->fClosedOnStart);
    EXPECT_TRUE(work->fClosed);
    EXPECT_FALSE(TaskStore->GetGroupByUID(u"GRP202403010809105678"_s)->fClosed);

    struct Expected {
        const char16_t* uid;
        const char16_t* title;
        const char16_t* parent;
    };
    const Expected categories[] = {
        {u"CLF202403010809101111", u"Clients", u""},
        {u"CLG202403010809102222", u"ACME", u"CLF202403010809101111"},
        {u"CLG202403010809103333", u"Solo", u"CLF0"}, // back into the blank folder
        {u"CTF202403010809104444", u"Areas", u""},
        {u"CTG202403010809105555", u"Garden", u"CTF202403010809104444"},
    };
    for (const Expected& e : categories) {
        const TZB_Category* entry = TaskStore->GetCategoryByUID(QString::fromUtf16(e.uid));
        ASSERT_NE(entry, nullptr) << QString::fromUtf16(e.uid).toStdString();
        EXPECT_EQ(entry->fTitle, QString::fromUtf16(e.title));
        EXPECT_EQ(entry->fParentUID, QString::fromUtf16(e.parent));
    }
    EXPECT_EQ(TaskStore->fCatList.size(), 4u); // two blank folders and two of ours, no more

    EXPECT_EQ(rules->RuleRecords(), savedRules);

    TrelloMirrorRecord expected = savedMirror;
    // Expected cards differ from what was saved: the archived card is dropped and colour labels
    // follow the board's label order.
    QList<TrelloCardRecord>& cards = expected.boards[0].cards;
    cards.removeAt(1);                           // archived cards are not cached
    cards[0].colorLabels = {lcRed, lcGreenDark}; // in the board's label order
    EXPECT_EQ(trello->mirror.signIn, expected.signIn);
    EXPECT_EQ(trello->mirror.boards, expected.boards);
    ASSERT_EQ(trello->mirror.boards.size(), 2);
    EXPECT_EQ(trello->mirror.boards[0].cards, expected.boards[0].cards);
    EXPECT_EQ(trello->mirror.boards[0].labels, expected.boards[0].labels);
    EXPECT_EQ(trello->mirror.excludedCards, expected.excludedCards);
    // Tokens are asked for once per load.
    EXPECT_EQ(tokens.loads, 1);
}

TEST_F(SettingsLoadTest, MainValuesOutOfRangeOrUnreadableTakeTheirDefaults) {
    struct Case {
        const char* line;
        std::function<bool()> holds;
        bool logged;
    };
    // Readable numbers out of range take the default silently; unreadable text or overflow is
    // logged. Idle time accepts 0 and 60 but not 90 or -1; backup index accepts 5 but not 0 or 7.
    // The booleans "2", "-1" and an empty value all expect true without a log; "yes" is logged. A
    // date too short gives zero silently; month 13 gives zero and is logged.
    const Case cases[] = {
        {"IdleInterval=90", [] { return TaskStore->st_IdleTaskTime == 4; }, false},
        {"IdleInterval=x", [] { return TaskStore->st_IdleTaskTime == 4; }, true},
        {"IdleInterval=0", [] { return TaskStore->st_IdleTaskTime == 0; }, false},
        {"IdleInterval=60", [] { return TaskStore->st_IdleTaskTime == 60; }, false},
        {"IdleInterval=-1", [] { return TaskStore->st_IdleTaskTime == 4; }, false},
        {"BackupIndex=7", [this] { return settings->CurrentIndex() == 1; }, false},
        {"BackupIndex=0", [this] { return settings->CurrentIndex() == 1; }, false},
        {"BackupIndex=5", [this] { return settings->CurrentIndex() == 5; }, false},
        {"BackupIndex=99999999999999999999", [this] { return settings->CurrentIndex() == 1; }, true},
        {"LanguageLocal=0", [this] { return !settings->LanguageLocal(); }, false},
        {"LanguageLocal=yes", [this] { return settings->LanguageLocal(); }, true},
        {"ntf_OnStop=2", [] { return st_ntf_OnStop; }, false},
        {"ntf_OnStop=", [] { return st_ntf_OnStop; }, false},
        {"Kanban=-1", [] { return st_Kanban; }, false},
        {"LastUpdateCheck=2024", [] { return st_LastUpdateCheck.IsZero(); }, false},
        {"LastUpdateCheck=20241301000000", [] { return st_LastUpdateCheck.IsZero(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        logLines.clear();
        // A bad value must not stop the load: the key after it is still read.
        LoadText(QByteArray("[Main]\r\n" + QByteArray(c.line) + "\r\nLastTask=TSKafter\r\n\r\n").constData());
        EXPECT_TRUE(c.holds());
        EXPECT_EQ(TaskStore->fLastActiveTask, u"TSKafter"_s);
        EXPECT_EQ(LogCount(u"Settings ini load main"_s), c.logged ? 1 : 0);
    }
}

TEST_F(SettingsLoadTest, TrelloSignInNeedsCanWrite) {
    FakeTokenStore tokens;
    tokens.token = u"tok"_s;
    tokens.tokenSecret = u"sec"_s;
    // The file's own Tkn and TknScrt values are never taken: the sign-in below gets its token and
    // secret only from the token store.
    const char* file =
        "[Trello]\r\nCanWrite=%1\r\nTkn=!!ABCD!\r\nTknScrt=!!EF01!\r\nUsername=Ann\r\nUser=ann\r\n"
        "UserID=U1\r\nCreateNewTasks=1\r\n\r\n";

    WriteIni(QString::fromLatin1(file).arg(0).toUtf8());
    MakeFresh();
    settings->SetTrelloTokenStore(&tokens);
    settings->LoadMain();
    // With CanWrite=0 the store is not asked and the sign-in stays empty, yet CreateNewTasks is
    // still read.
    EXPECT_EQ(tokens.loads, 0);
    EXPECT_EQ(trello->mirror.signIn, TrelloSignIn());
    EXPECT_TRUE(st_CreateNewTasks);

    WriteIni(QString::fromLatin1(file).arg(1).toUtf8());
    MakeFresh();
    settings->SetTrelloTokenStore(&tokens);
    settings->LoadMain();
    EXPECT_EQ(tokens.loads, 1);
    // With CanWrite=1 names and id come from the file and the token pair from the store.
    EXPECT_EQ(trello->mirror.signIn, (TrelloSignIn{u"tok"_s, u"sec"_s, u"Ann"_s, u"ann"_s, u"U1"_s}));
}

TEST_F(SettingsLoadTest, TokenStoreIsAskedToForgetWhenTheProfileIsRemoved) {
    FakeTokenStore tokens;
    settings->SetTrelloTokenStore(&tokens);
    trello->mirror.signIn.token = u"tok"_s;
    trello->mirror.signIn.tokenSecret = u"sec"_s;
    settings->AddTask(ssTrello);
    ASSERT_TRUE(settings->SaveIt());
    EXPECT_EQ(tokens.token, u"tok"_s);
    // Removing the profile must ask the store to forget, exactly once.
    settings->AddTask(ssTrelloRemove);
    ASSERT_TRUE(settings->SaveIt());
    EXPECT_EQ(tokens.removes, 1);
}

TEST_F(SettingsLoadTest, OnlyTheFirstRuleOfATypeKeepsItsNewTaskTrigger) {
    // R1 and R2 share trClient, R3 and R4 share trCompleted; R4 numbers its triggers 1 then 3; R6
    // has an unknown rule type and trigger name.
    LoadText("[Rules]\r\nR1=trClient\r\nR2=trClient\r\nR3=trCompleted\r\nR4=trCompleted\r\nR5=trGroup\r\nR6="
             "trHack\r\n\r\n"
             "[Rule_Values_R1]\r\nT1=raNewTask\r\nV1=\r\nT2=raTitle\r\nV2=a\r\n\r\n"
             "[Rule_Values_R2]\r\nT1=raTitle\r\nV1=b\r\nT2=raNewTask\r\nV2=\r\n\r\n"
             "[Rule_Values_R3]\r\nT1=raNewTask\r\nV1=\r\n\r\n"
             "[Rule_Values_R4]\r\nT1=raNewTask\r\nV1=\r\nT3=raTitle\r\nV3=after a gap\r\n\r\n"
             "[Rule_Values_R5]\r\nT1=raNewTask\r\nV1=\r\n\r\n"
             "[Rule_Values_R6]\r\nT1=raWhatever\r\nV1=v\r\n\r\n");
    ASSERT_EQ(rules->RuleRecords().size(), 6);
    const RuleTriggerRecord newTask{raNewTask, {}};
    EXPECT_EQ(rules->RuleRecords()[0].triggers, (QList<RuleTriggerRecord>{newTask, {raTitle, u"a"_s}}));
    // The second trClient rule loses its raNewTask trigger, whatever position it held.
    EXPECT_EQ(rules->RuleRecords()[1].triggers, (QList<RuleTriggerRecord>{{raTitle, u"b"_s}}));
    EXPECT_EQ(rules->RuleRecords()[2].triggers, QList<RuleTriggerRecord>{newTask}); // other types keep all
    EXPECT_EQ(rules->RuleRecords()[3].triggers,
              QList<RuleTriggerRecord>{newTask}); // numbering stops at a gap
    EXPECT_EQ(rules->RuleRecords()[4].triggers, QList<RuleTriggerRecord>{newTask});
    EXPECT_EQ(rules->RuleRecords()[5].type, trNone);
    // Unknown names become trNone and raNone, but the trigger's value is kept.
    EXPECT_EQ(rules->RuleRecords()[5].triggers, (QList<RuleTriggerRecord>{{raNone, u"v"_s}}));
    EXPECT_EQ(LogCount(u"Settings ini load main"_s), 1); // the unknown names
}

TEST_F(SettingsLoadTest, RuleAlreadyKnownGetsTheTriggersAndKeepsItsType) {
    // The file gives R1 type trClient and value "file"; memory already holds R1 as trGroup with
    // value "memory".
    WriteIni("[Rules]\r\nR1=trClient\r\n\r\n[Rule_Settings_R1]\r\nValue=file\r\n\r\n"
             "[Rule_Values_R1]\r\nT1=raTitle\r\nV1=x\r\n\r\n");
    MakeFresh();
    ReplaceRules(*rules, {RuleRecord{u"R1"_s, trGroup, u"memory"_s, {{raClient, u"c"_s}}}});
    settings->LoadMain();
    ASSERT_EQ(rules->RuleRecords().size(), 1);
    // Memory keeps type, value and its trigger; the file's trigger is appended after it.
    EXPECT_EQ(rules->RuleRecords()[0],
              (RuleRecord{u"R1"_s, trGroup, u"memory"_s, {{raClient, u"c"_s}, {raTitle, u"x"_s}}}));
}

TEST_F(SettingsLoadTest, TrelloBoardsCardsAndExclusions) {
    IniDocument cache;
    auto card = [&cache](const char* id, const char* board, const char* labels) {
        const QString section = QString::fromLatin1(id);
        cache.WriteString(section, u"Board"_s, QString::fromLatin1(board));
        cache.WriteString(section, u"Title"_s, u"T"_s);
        cache.WriteString(section, u"DateDue"_s, u"20240310123456"_s);
        if (labels)
            cache.WriteString(section, u"Labels"_s, QString::fromLatin1(labels));
    };
    // Labels hold a known id, an unknown id, an empty entry and another known id, in that order.
    card("C1", "B1", "LB2|x||LB1");
    card("C2", "B9", nullptr); // no such board: dropped
    IniDocument ini;
    ini.WriteString(u"TrelloBoards"_s, u"B1"_s, u"One"_s);
    ini.WriteString(u"TrelloBoards"_s, u"B2"_s, u"Two"_s);
    ini.WriteString(u"TrelloBoards"_s, u"B3"_s, u"Three"_s);
    ini.WriteString(u"TrelloBoardLabels_B1"_s, u"ID0"_s, u"LB1"_s);
    ini.WriteString(u"TrelloBoardLabels_B1"_s, u"Color0"_s, u"SKY_light"_s);
    ini.WriteString(u"TrelloBoardLabels_B1"_s, u"ID1"_s, u"LB2"_s);
    // An unknown colour name; the card's colours below show it reads as lcPurple.
    ini.WriteString(u"TrelloBoardLabels_B1"_s, u"Color1"_s, u"nonsense"_s);
    ini.WriteString(u"TrelloBoardLists_B1"_s, u"ID0"_s, u"L0"_s);
    ini.WriteString(u"TrelloBoardLists_B1"_s, u"ID2"_s, u"L2"_s); // after a gap: not read
    QByteArray packed;
    // CompressStream reports success as false; the packed cache is stored as hex.
    ASSERT_FALSE(CompressStream(cache.ToBytes(), packed));
    ini.WriteString(u"TrelloCards"_s, u"Value"_s, QString::fromLatin1(packed.toHex()));
    for (const char* id : {"B1", "B2", "B9"})
        ini.WriteString(u"TrelloBoardsActive"_s, QString::fromLatin1(id), u"1"_s);
    ini.WriteString(u"TrelloBoardsEx"_s, u"B2"_s, u"anything"_s);
    for (const char* link :
         {"https://trello.com/c/a", "", "HTTPS://TRELLO.COM/C/A", "https://trello.com/c/b"})
        ini.WriteString(u"TrelloTasksEx"_s, u"Value%1"_s.arg(ini.Keys(u"TrelloTasksEx"_s).size() + 1),
                        QString::fromLatin1(link));
    ASSERT_TRUE(ini.SaveToFile(IniPath()));
    Reload();

    const QList<TrelloBoardRecord>& boards = trello->mirror.boards;
    ASSERT_EQ(boards.size(), 3);
    // A list with no name gets "-", and ID2 is never read because ID1 is missing.
    EXPECT_EQ(boards[0].lists, (QList<TrelloListRecord>{{u"L0"_s, u"-"_s}}));
    // Colour names are lowercased on load.
    EXPECT_EQ(boards[0].labels[0].color, u"sky_light"_s);
    ASSERT_EQ(boards[0].cards.size(), 1);
    const TrelloCardRecord& c1 = boards[0].cards[0];
    // Card labels keep every entry as written; only known labels get a colour, in board order: LB1
    // (sky light) before LB2.
    EXPECT_EQ(c1.labels, (QStringList{u"LB2"_s, u"x"_s, QString(), u"LB1"_s}));
    EXPECT_EQ(c1.colorLabels, (QList<TLabelColors>{lcSkyLight, lcPurple}));
    EXPECT_EQ(c1.dateDue, At(2024, 3, 10, 12, 34)); // whole minutes
    EXPECT_TRUE(boards[1].cards.isEmpty());
    EXPECT_EQ((QList<bool>{boards[0].activeSync, boards[1].activeSync, boards[2].activeSync}),
              (QList<bool>{true, false, false}));
    // The empty link is dropped and a link differing only in case counts as a duplicate; first
    // spellings and order are kept.
    EXPECT_EQ(trello->mirror.excludedCards,
              (QStringList{u"https://trello.com/c/a"_s, u"https://trello.com/c/b"_s}));
}

// The card cache holds a section for every card: more than a settings file's own limit allows.
TEST_F(SettingsLoadTest, TrelloCardCacheIsNotCutAtTheFilesSectionLimit) {
    // Twice the document's section limit, so the loader must read the unpacked cache with a limit
    // above IniDocument::MaxSections.
    const qsizetype cards = 2 * IniDocument::MaxSections;
    QByteArray text;
    for (qsizetype n = 0; n < cards; ++n)
        text += "[C" + QByteArray::number(n) + "]\r\nBoard=B1\r\nTitle=T\r\n";
    QByteArray packed;
    ASSERT_FALSE(CompressStream(text, packed));
    IniDocument ini;
    ini.WriteString(u"TrelloBoards"_s, u"B1"_s, u"One"_s);
    ini.WriteString(u"TrelloCards"_s, u"Value"_s, QString::fromLatin1(packed.toHex()));
    ASSERT_TRUE(ini.SaveToFile(IniPath()));
    Reload();

    ASSERT_EQ(trello->mirror.boards.size(), 1);
    EXPECT_EQ(trello->mirror.boards[0].cards.size(), cards);
    // Reading every card counts as a clean load, so card data is not protected from the next save.
    EXPECT_FALSE(settings->ProtectedKinds().contains(ssTrello));
}

} // namespace
