/*
 * Tests how the rules engine evaluates its rules against one task at a time: when each trigger
 * kind holds, how several rules combine into one request, how broken rules are found and skipped,
 * how identifiers are made, lookups, and captions and trigger titles in English and Russian. SetUp
 * lends the engine a small in-memory Trello mirror, creates client and category trees and two
 * named groups, and fixes the clock. Tasks come from Task(), and ApplyRulesToTask returns a
 * request whose RulesUpdate says whether anything changes; its other fields carry the new values.
 */
#include "core/rules/RulesEngine.h"

#include "core/rules/RulesTrelloMirror.h"
#include "core/tasks/Category.h"
#include "core/tasks/ColorLabel.h"
#include "core/tasks/TaskSettings.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "tests/support/DateAt.h"
#include "tests/support/TaskStoreFixture.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// A small Trello mirror: board B1 "Main board" with lists L1 "Doing now" and L2 "Done", labels
// LB1 "Urgent" and LB2 (no title, green); cards "abc" (L1, LB1), "arc" (archived) and "mine"
// (the signed-in member is on it). Board B2 "Side" has the list L9.
class TestMirror final : public TrelloMirrorLookup {
public:
    // The mirror record is built once by the static Make and handed to the base lookup.
    TestMirror() : TrelloMirrorLookup(Make()) {}
    // Membership is decided only by card id: only C3, the "mine" card, counts as carrying the
    // signed-in member.
    bool MeInCard(const TrelloCardRecord& card) const override { return card.id == u"C3"_s; }

private:
    static TrelloMirrorRecord Make() {
        TrelloBoardRecord one;
        one.id = u"B1"_s;
        one.title = u"Main board"_s;
        one.lists = {{u"L1"_s, u"Doing now"_s}, {u"L2"_s, u"Done"_s}};
        one.labels = {{u"LB1"_s, u"Urgent"_s, u"red"_s}, {u"LB2"_s, {}, u"green"_s}};
        TrelloCardRecord abc;
        abc.id = u"C1"_s;
        abc.boardId = u"B1"_s;
        abc.shortLink = u"abc"_s;
        abc.listId = u"L1"_s;
        abc.labels = {u"LB1"_s};
        // arc starts as a copy of abc, so it stays on board B1. It loses its labels, which lets
        // the "label not carried" case fail.
        TrelloCardRecord arc = abc;
        arc.id = u"C2"_s;
        arc.shortLink = u"arc"_s;
        arc.listId = u"L2"_s;
        arc.labels = {};
        arc.archived = true;
        // mine is copied from arc, so it sits on L2 with no labels but is not archived.
        TrelloCardRecord mine = arc;
        mine.id = u"C3"_s;
        mine.shortLink = u"mine"_s;
        mine.archived = false;
        one.cards = {abc, arc, mine};
        TrelloBoardRecord two;
        two.id = u"B2"_s;
        two.title = u"Side"_s;
        two.lists = {{u"L9"_s, u"Later"_s}};
        TrelloMirrorRecord mirror;
        mirror.boards = {one, two};
        return mirror;
    }
};

enum class TaskState { Open, Completed, DontSync };
enum class Card { None, OnList1, Archived, Mine, Unknown, ExtraPath };

// Unknown names a short link that the mirror lacks. ExtraPath adds a path after the short link;
// the trigger cases show that such a link does not reach the card.
QString LinkOf(Card card) {
    switch (card) {
    case Card::None:
        return {};
    case Card::OnList1:
        return u"https://trello.com/c/abc"_s;
    case Card::Archived:
        return u"https://trello.com/c/arc"_s;
    case Card::Mine:
        return u"https://trello.com/c/mine"_s;
    case Card::Unknown:
        return u"https://trello.com/c/zzz"_s;
    case Card::ExtraPath:
        return u"https://trello.com/c/abc/12-the-title"_s;
    }
    return {};
}

class RulesEngineTest : public TaskStoreFixture {
protected:
    void SetUp() override {
        SetAppTextsEn();
        // engine_ is only an alias for the fixture's engine, used to shorten calls.
        engine_ = RulesEngine;
        engine_->SetTrelloMirror(&mirror_);
        // These trees give the paths "Clients > ACME" and "Areas > Garden" that the client and
        // category trigger titles show.
        TZB_Category* clients = TaskStore->CreateCategory(u"CLF000000000000000001"_s, u"Clients"_s, {}, true);
        TaskStore->CreateCategory(u"CLG000000000000000001"_s, u"ACME"_s, clients->fUID, true);
        TaskStore->CreateCategory(u"CLG000000000000000002"_s, u"Solo"_s, u"CLF0"_s, true);
        TZB_Category* areas = TaskStore->CreateCategory(u"CTF000000000000000001"_s, u"Areas"_s, {}, false);
        TaskStore->CreateCategory(u"CTG000000000000000001"_s, u"Garden"_s, areas->fUID, false);
        AddGroup(u"GRP000000000000000001"_s).fTitle = u"Bugs"_s;
        AddGroup(u"GRP000000000000000002"_s).fTitle = u"Home"_s;
    }
    // English is restored because the caption tests leave the texts in Russian.
    void TearDown() override { SetAppTextsEn(); }

    // The uid counts the store's items, so each call gets a fresh uid. The default client and
    // category "CLG0" and "CTG0" match none of the full-length uids the rules use, so those
    // triggers fail until a test sets a field.
    TZB_Task& Task(const QString& title, Card card = Card::None, TaskState state = TaskState::Open) {
        TZB_Task& task = AddTask(u"TSK%1"_s.arg(TaskStore->fItems.size()));
        task.fTitle = title;
        task.fLink = LinkOf(card);
        task.fLinkType = LinkKindOf(task.fLink);
        task.fClient = u"CLG0"_s;
        task.fCategory = u"CTG0"_s;
        task.fCompleted = state == TaskState::Completed;
        if (task.fCompleted)
            task.fDT_Completed = At(2024, 1, 1);
        task.fDontSync = state == TaskState::DontSync;
        return task;
    }

    TRules& Rule(TRulesType type, const QString& value,
                 std::initializer_list<std::pair<TRulesTriggerType, QString>> triggers) {
        // The rule is created with an empty uid; IdentifiersStayUniqueWithinOneSecond shows the
        // engine then makes one from the clock.
        engine_->RuleList.push_back(std::make_unique<TRules>(QString(), value, type, engine_));
        TRules& rule = *engine_->RuleList.back();
        for (const auto& [action, triggerValue] : triggers)
            rule.AddTrigger(action, triggerValue);
        return rule;
    }

    FakeClock clock_{At(2024, 3, 5, 10, 20, 30, 456)};
    ScopedClock clockScope_{clock_};
    TestMirror mirror_;
    TQVL_Rules* engine_ = nullptr;
};

// The rules find a task's card by the same rule as the client's mirror: only a card address
// (scheme and host in any letter case, then "/c/") or a bare short link names a card.
TEST(TrelloMirrorLookupTest, OnlyACardAddressOrAShortLinkNamesACard) {
    const TestMirror mirror;
    const struct {
        QString link;
        bool found;
    } cases[] = {
        {u"https://trello.com/c/abc"_s, true},
        {u"HTTPS://TRELLO.COM/c/abc"_s, true},
        {u"abc"_s, true},
        {u"https://trello.com/b/abc"_s, false},
        {u"https://example.org/zabc"_s, false},
        {u"https://trello.com/C/abc"_s, false},
        {u"https://example.org/c/abc"_s, false},
        {u"https://trello.com/c/"_s, false},
        {QString(), false},
    };
    // found states whether the lookup should return a card at all. For example, the "/C/" path
    // fails while an upper-case host succeeds.
    for (const auto& c : cases)
        EXPECT_EQ(mirror.FindCardByLink(c.link) != nullptr, c.found) << c.link.toStdString();
}

// ---- when a trigger holds ----

struct TriggerCase {
    const char* name;
    TRulesTriggerType trigger;
    const char16_t* value;
    const char16_t* title;
    Card card;
    TaskState state;
    // isNew is passed to the engine as the new-task flag; fires is the expected result for open
    // tasks only.
    bool isNew;
    bool fires;
};

TEST_F(RulesEngineTest, TriggerKindTaskStateAndCardStateDecideWhetherARuleActs) {
    const TriggerCase cases[] = {
        {"title in other letter case", raTitle, u"bug", u"Fix BUG in login", Card::None, TaskState::Open,
         false, true},
        {"title, Cyrillic case", raTitle, u"ошибка", u"ОШИБКА входа", Card::None, TaskState::Open, false,
         true},
        {"title absent", raTitle, u"bug", u"Write docs", Card::None, TaskState::Open, false, false},
        {"title empty value", raTitle, u"", u"Anything", Card::None, TaskState::Open, false, false},
        {"title, completed task", raTitle, u"bug", u"bug", Card::None, TaskState::Completed, false, false},
        {"title, not synchronised", raTitle, u"bug", u"bug", Card::None, TaskState::DontSync, false, false},
        {"new task, new", raNewTask, u"", u"x", Card::None, TaskState::Open, true, true},
        {"new task, existing", raNewTask, u"", u"x", Card::None, TaskState::Open, false, false},
        {"none never", raNone, u"", u"x", Card::None, TaskState::Open, true, false},
        {"board", raTrelloInBoard, u"B1", u"x", Card::OnList1, TaskState::Open, false, true},
        {"other board", raTrelloInBoard, u"B2", u"x", Card::OnList1, TaskState::Open, false, false},
        {"board, empty value", raTrelloInBoard, u"", u"x", Card::OnList1, TaskState::Open, false, false},
        {"board, no link", raTrelloInBoard, u"B1", u"x", Card::None, TaskState::Open, false, false},
        {"board, unknown card", raTrelloInBoard, u"B1", u"x", Card::Unknown, TaskState::Open, false, false},
        {"board, path after the short link", raTrelloInBoard, u"B1", u"x", Card::ExtraPath, TaskState::Open,
         false, false},
        {"board, completed", raTrelloInBoard, u"B1", u"x", Card::OnList1, TaskState::Completed, false, false},
        {"list", raTrelloInList, u"L1", u"x", Card::OnList1, TaskState::Open, false, true},
        {"other list", raTrelloInList, u"L2", u"x", Card::OnList1, TaskState::Open, false, false},
        {"label", raTrelloLabel, u"LB1", u"x", Card::OnList1, TaskState::Open, false, true},
        {"label not carried", raTrelloLabel, u"LB1", u"x", Card::Archived, TaskState::Open, false, false},
        {"archived", raTrelloArhivedCard, u"", u"x", Card::Archived, TaskState::Open, false, true},
        {"not archived", raTrelloArhivedCard, u"", u"x", Card::OnList1, TaskState::Open, false, false},
        {"archived, not synchronised", raTrelloArhivedCard, u"", u"x", Card::Archived, TaskState::DontSync,
         false, false},
        {"member", raTrelloUserInCard, u"", u"x", Card::Mine, TaskState::Open, false, true},
        {"not a member", raTrelloUserInCard, u"", u"x", Card::OnList1, TaskState::Open, false, false},
        {"list title", raTrelloListTitle, u"doing", u"x", Card::OnList1, TaskState::Open, false, true},
        {"list title absent", raTrelloListTitle, u"later", u"x", Card::OnList1, TaskState::Open, false,
         false},
        {"list title, empty value", raTrelloListTitle, u"", u"x", Card::OnList1, TaskState::Open, false,
         false},
        {"list title, no card", raTrelloListTitle, u"doing", u"doing", Card::None, TaskState::Open, false,
         false},
    };
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rules are cleared for each case, so exactly one rule with one trigger is evaluated.
        engine_->ClearRules();
        Rule(trImportantTask, {}, {{c.trigger, QString::fromUtf16(c.value)}});
        const TZB_Task& task = Task(QString::fromUtf16(c.title), c.card, c.state);
        // A fresh task per case keeps one case's task out of the next case.
        const auto request = engine_->ApplyRulesToTask(&task, c.isNew);
        // For a completed or unsynchronised task the engine returns no request at all, so fires is
        // not checked for those cases.
        if (c.state != TaskState::Open) {
            EXPECT_EQ(request, nullptr);
            continue;
        }
        ASSERT_NE(request, nullptr);
        // The rule's only effect is importance, so Important follows RulesUpdate exactly.
        EXPECT_EQ(request->RulesUpdate, c.fires);
        EXPECT_EQ(request->Important, c.fires);
    }
}

// Client uids must match in full: the default "CLG0" fails. Category uids are compared with case:
// a lower-case rule value misses an upper-case uid.
TEST_F(RulesEngineTest, ClientAndCategoryTriggersCompareExactly) {
    Rule(trImportantTask, {}, {{raClient, u"CLG000000000000000001"_s}});
    TZB_Task& task = Task(u"x"_s);
    EXPECT_FALSE(engine_->ApplyRulesToTask(&task, false)->RulesUpdate);
    task.fClient = u"CLG000000000000000001"_s;
    EXPECT_TRUE(engine_->ApplyRulesToTask(&task, false)->RulesUpdate);

    engine_->ClearRules();
    Rule(trImportantTask, {}, {{raCategory, u"ctg000000000000000001"_s}});
    task.fCategory = u"CTG000000000000000001"_s;
    EXPECT_FALSE(engine_->ApplyRulesToTask(&task, false)->RulesUpdate);
}

TEST_F(RulesEngineTest, MissingTaskGivesNothingAndNoRulesChangeNothing) {
    // With no task there is no request. With no rules, the request has no update and still copies
    // the task's title.
    EXPECT_EQ(engine_->ApplyRulesToTask(nullptr, true), nullptr);
    const TZB_Task& task = Task(u"bug"_s);
    const auto request = engine_->ApplyRulesToTask(&task, true);
    ASSERT_NE(request, nullptr);
    EXPECT_FALSE(request->RulesUpdate);
    EXPECT_EQ(request->Title, u"bug"_s);
}

TEST_F(RulesEngineTest, WithoutAMirrorNoTrelloTriggerHolds) {
    engine_->SetTrelloMirror(nullptr);
    // With the mirror removed, neither Trello trigger holds, even for a link to an archived card.
    Rule(trImportantTask, {}, {{raTrelloInBoard, u"B1"_s}, {raTrelloArhivedCard, {}}});
    const TZB_Task& task = Task(u"x"_s, Card::Archived);
    EXPECT_FALSE(engine_->ApplyRulesToTask(&task, false)->RulesUpdate);
}

// ---- what the rules do together ----

TEST_F(RulesEngineTest, LaterRulesWinLabelsAccumulateAndTriggersReadTheTaskAsItIs) {
    Rule(trClient, u"CLG000000000000000001"_s, {{raTitle, u"bug"_s}});
    Rule(trClient, u"CLG000000000000000002"_s, {{raTrelloInList, u"L1"_s}, {raTitle, u"never"_s}});
    // Would act only if it saw the client the first rule asked for.
    Rule(trCategory, u"CTG000000000000000001"_s, {{raClient, u"CLG000000000000000001"_s}});
    Rule(trGroup, u"GRP000000000000000001"_s, {{raTitle, u"bug"_s}});
    Rule(trGroup, u"GRP000000000000000002"_s, {{raTrelloLabel, u"LB1"_s}});
    Rule(trLabelColor, u"red"_s, {{raTitle, u"bug"_s}});
    Rule(trLabelColor, u"red"_s, {{raNewTask, {}}});
    Rule(trLabelColor, u"lime"_s, {{raTitle, u"bug"_s}});
    Rule(trLabelColor, u"Lime"_s, {{raTitle, u"bug"_s}}); // not a colour name: nothing

    const TZB_Task& task = Task(u"A bug"_s, Card::OnList1);
    const auto request = engine_->ApplyRulesToTask(&task, true);
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->RulesUpdate);
    EXPECT_EQ(request->Client, u"CLG000000000000000002"_s);
    EXPECT_EQ(request->Category, u"CTG0"_s);
    EXPECT_EQ(request->SetGroupUID, u"GRP000000000000000002"_s);
    EXPECT_EQ(request->AddLabels, (QList<TZB_ColorLabel*>{ColorLabelRed, ColorLabelRed, ColorLabelLime}));
    EXPECT_FALSE(request->SetCompleted);
}

// Every rule's result is already on the task, so the request reports no update and adds no label
// or group.
TEST_F(RulesEngineTest, ChangesOnlyWhatDiffersFromTheTask) {
    Rule(trGroup, u"GRP0"_s, {{raTitle, u"x"_s}});
    Rule(trLabelColor, u"red"_s, {{raTitle, u"x"_s}});
    Rule(trImportantTask, {}, {{raTitle, u"x"_s}});
    Rule(trClient, u"CLG000000000000000001"_s, {{raTitle, u"x"_s}});
    Rule(trClient, {}, {{raTitle, u"x"_s}});
    TZB_Task& task = Task(u"x"_s);
    task.fLabColors = {ColorLabelRed};
    task.fImportant = true;
    task.fClient = u"CLG000000000000000001"_s;
    const auto request = engine_->ApplyRulesToTask(&task, false);
    EXPECT_FALSE(request->RulesUpdate);
    EXPECT_TRUE(request->SetGroupUID.isEmpty());
    EXPECT_TRUE(request->AddLabels.isEmpty());
}

TEST_F(RulesEngineTest, ACompletingRuleStampsTheCurrentSecond) {
    Rule(trCompleted, {}, {{raTitle, u"done"_s}});
    const TZB_Task& task = Task(u"done already"_s);
    const auto request = engine_->ApplyRulesToTask(&task, false);
    EXPECT_TRUE(request->RulesUpdate);
    EXPECT_TRUE(request->SetCompleted);
    // The clock carries 456 milliseconds, but the stamp keeps only whole seconds.
    EXPECT_EQ(request->SetCompletedDT, At(2024, 3, 5, 10, 20, 30));
}

// ---- broken rules ----

TEST_F(RulesEngineTest, RulesNamingMissingItemsAreBrokenSkippedAndKeptAsStored) {
    TRules& goneClient = Rule(trClient, u"CLG999999999999999999"_s, {{raTitle, u"x"_s}});
    TRules& emptyCategory = Rule(trCategory, {}, {{raTitle, u"x"_s}});
    TRules& goneGroup = Rule(trGroup, u"GRP000000000000000001"_s, {{raTitle, u"x"_s}});
    TRules& defaultGroup = Rule(trGroup, {}, {{raTitle, u"x"_s}});
    TRules& label = Rule(trLabelColor, u"nonsense"_s, {{raTitle, u"x"_s}});
    TRules& client = Rule(trClient, u"CLG000000000000000002"_s, {{raTitle, u"x"_s}});
    Rule(trGroup, u"GRP0"_s, {{raTitle, u"x"_s}});
    // The stored records are captured to show that marking rules broken leaves them as stored.
    const QList<RuleRecord> stored = engine_->RuleRecords();

    engine_->CheckForBroken();
    EXPECT_TRUE(goneClient.Broken());
    EXPECT_TRUE(emptyCategory.Broken());
    EXPECT_FALSE(goneGroup.Broken());
    EXPECT_FALSE(defaultGroup.Broken());
    EXPECT_FALSE(label.Broken());
    EXPECT_FALSE(client.Broken());

    // Deleting the group breaks its rule at the next check; the broken rule is skipped.
    TaskStore->RemoveGroup(TaskStore->GetGroupByUID(u"GRP000000000000000001"_s));
    engine_->CheckForBroken();
    EXPECT_TRUE(goneGroup.Broken());
    TZB_Task& task = Task(u"x"_s);
    task.fGroupID = u"GRP000000000000000002"_s;
    const auto request = engine_->ApplyRulesToTask(&task, false);
    // The client comes from the later, working client rule, because the broken client rule is
    // skipped.
    EXPECT_EQ(request->Client, u"CLG000000000000000002"_s);
    EXPECT_EQ(request->SetGroupUID, u"GRP0"_s); // the default-group rule, not the broken one
    EXPECT_EQ(engine_->RuleRecords(), stored);

    // The item coming back mends the rule.
    TaskStore->CreateCategory(u"CLG999999999999999999"_s, u"Back"_s, u"CLF0"_s, true);
    engine_->CheckForBroken();
    EXPECT_FALSE(goneClient.Broken());
}

// ---- identifiers and lookups ----

TEST_F(RulesEngineTest, IdentifiersStayUniqueWithinOneSecond) {
    QSet<QString> uids;
    for (int i = 0; i < 500; ++i) {
        const TRules& rule = Rule(trCompleted, {}, {});
        // Every rule is made in the same fake second. The prefix is "TRL" plus that second, 17
        // characters, which leaves four of the 21 to tell 500 rules apart.
        EXPECT_TRUE(rule.UID().startsWith(u"TRL20240305102030"_s)) << rule.UID().toStdString();
        EXPECT_EQ(rule.UID().size(), 21);
        uids.insert(rule.UID());
    }
    EXPECT_EQ(uids.size(), 500);
}

TEST_F(RulesEngineTest, FindByIdentifierAndByTriggerObject) {
    TRules& first = Rule(trCompleted, {}, {{raTitle, u"a"_s}});
    TRules& second = Rule(trImportantTask, {}, {{raTitle, u"a"_s}});
    EXPECT_EQ(engine_->FindRuleByID(second.UID()), &second);
    // The uid lookup is case-sensitive.
    EXPECT_EQ(engine_->FindRuleByID(second.UID().toLower()), nullptr);
    EXPECT_EQ(engine_->GetRuleByTrigger(first.TriggerList().front().get()), &first);
    EXPECT_EQ(engine_->GetRuleByTrigger(second.TriggerList().front().get()), &second);
    // Trigger lookup goes by object identity, so a trigger with the same kind and value that
    // belongs to no rule is not found.
    const TRuleTrigger stranger(raTitle, u"a"_s);
    EXPECT_EQ(engine_->GetRuleByTrigger(&stranger), nullptr);
    engine_->ClearRules();
    EXPECT_TRUE(engine_->RuleList.empty());
}

// ---- captions and titles ----

struct CaptionCase {
    TRulesType type;
    const char16_t* value;
    const char16_t* english;
    const char16_t* russian;
};

// Client, category and group captions show the item's own title untranslated. An unknown uid or an
// empty group value gives "-", and colour names match only in lower case, so "Red" gives "-".
TEST_F(RulesEngineTest, CaptionsInBothLanguages) {
    const CaptionCase cases[] = {
        {trNone, u"", u"-", u"-"},
        {trImportantTask, u"", u"Set important label", u"Отметить как важную"},
        {trCompleted, u"", u"Complete task", u"Выполнить задачу"},
        {trClient, u"CLG000000000000000001", u"ACME", u"ACME"},
        {trClient, u"CLG999999999999999999", u"-", u"-"},
        {trCategory, u"CTG000000000000000001", u"Garden", u"Garden"},
        {trLabelColor, u"red", u"Label color - Red", u"Цвет метки - Красный"},
        {trLabelColor, u"Red", u"Label color - -", u"Цвет метки - -"},
        {trGroup, u"GRP000000000000000001", u"Bugs", u"Bugs"},
        {trGroup, u"GRP999999999999999999", u"-", u"-"},
        {trGroup, u"", u"-", u"-"}, // the default group has no title
    };
    for (const CaptionCase& c : cases)
        Rule(c.type, QString::fromUtf16(c.value), {});
    for (const bool russian : {false, true}) {
        russian ? SetAppTextsRu() : SetAppTextsEn();
        // Captions are rebuilt after each language switch before they are read.
        engine_->RebuildRulesCaption();
        for (std::size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(engine_->RuleList[i]->Title(),
                      QString::fromUtf16(russian ? cases[i].russian : cases[i].english))
                << i << (russian ? " ru" : " en");
    }
}

struct TitleCase {
    TRulesTriggerType action;
    const char16_t* value;
    const char16_t* english;
    const char16_t* russian;
};

// A missing board, list or label shows as "-". The Russian label title also names the board, and a
// label without a title uses its translated colour. A title value appears as written, with "%s"
// left unexpanded.
TEST_F(RulesEngineTest, TriggerTitlesInBothLanguagesWithDashesForWhatIsMissing) {
    const TitleCase cases[] = {
        {raTrelloInBoard, u"B1", u"Trello - If this card is on the board \"Main board\".",
         u"Trello - Если карточка находится на доске «Main board»."},
        {raTrelloInBoard, u"B7", u"Trello - If this card is on the board \"-\".",
         u"Trello - Если карточка находится на доске «-»."},
        {raTrelloInList, u"L9", u"Trello - If this card is on the list \"Later\", board \"Side\".",
         u"Trello - Если карточка находится в списке «Later», доска «Side»."},
        {raTrelloInList, u"L7", u"Trello - If this card is on the list \"-\", board \"-\".",
         u"Trello - Если карточка находится в списке «-», доска «-»."},
        {raTrelloLabel, u"LB1", u"Trello - If this card is tagged \"Urgent\".",
         u"Trello - Если карточка отмечена меткой «Urgent» (доска «Main board»)."},
        {raTrelloLabel, u"LB2", u"Trello - If this card is tagged \"Green\".",
         u"Trello - Если карточка отмечена меткой «Зелёный» (доска «Main board»)."},
        {raTrelloLabel, u"LB7", u"Trello - If this card is tagged \"-\".",
         u"Trello - Если карточка отмечена меткой «-» (доска «-»)."},
        {raTrelloArhivedCard, u"", u"If this is archived card.", u"Если карточка в архиве."},
        {raTitle, u"bug \"%s\"", u"If the task name contains \"bug \"%s\"\".",
         u"Если название задачи содержит «bug \"%s\"»."},
        {raClient, u"CLG000000000000000001", u"If this is taks with client \"Clients > ACME\".",
         u"Если у задачи клиент «Clients > ACME»."},
        {raClient, u"CLG999999999999999999", u"If this is taks with client \"-\".",
         u"Если у задачи клиент «-»."},
        {raCategory, u"CTG000000000000000001", u"If this is taks with category \"Areas > Garden\".",
         u"Если у задачи категория «Areas > Garden»."},
        {raTrelloUserInCard, u"", u"Trello - If you have been assigned a card.",
         u"Trello - Если вас назначили на карточку."},
        {raTrelloListTitle, u"doing", u"If Trello list title contains \"doing\"",
         u"Если название списка Trello содержит «doing»"},
        {raNewTask, u"", u"This is a new task", u"Это новая задача"},
    };
    // TriggerList keeps the AddTrigger order, so index i lines up with cases[i].
    TRules& rule = Rule(trImportantTask, {}, {});
    for (const TitleCase& c : cases)
        rule.AddTrigger(c.action, QString::fromUtf16(c.value));
    // A raNone trigger keeps the title set on it through every rebuild.
    TRuleTrigger* none = rule.AddTrigger(raNone, u"v"_s);
    none->SetTitle(u"kept"_s);
    for (const bool russian : {false, true}) {
        russian ? SetAppTextsRu() : SetAppTextsEn();
        engine_->RebuildRulesCaption();
        for (std::size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(rule.TriggerList()[i]->Title(),
                      QString::fromUtf16(russian ? cases[i].russian : cases[i].english))
                << i << (russian ? " ru" : " en");
        EXPECT_EQ(none->Title(), u"kept"_s);
    }
}

} // namespace
