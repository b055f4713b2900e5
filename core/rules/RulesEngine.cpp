/*
 * Evaluates the rules against one task and builds their display texts. ApplyRulesToTask walks
 * RuleList in order and asks AnyTriggerHolds of each unbroken rule. TriggerHolds answers from a
 * TaskFacts that works out the upper-cased title and the task's Trello card at most once per task.
 * A rule that holds writes into a TZB_TaskSettings copied from the task, so a later rule
 * overwrites an earlier one's client, category or group. CheckForBroken marks the rules whose item
 * is gone from TaskStore, RebuildRulesCaption refreshes texts through the mirror set with
 * SetTrelloMirror, and RuleRecords, AppendRule and AppendTrigger carry rules to and from the
 * settings store.
 */
#include "core/rules/RulesEngine.h"

#include "core/rules/RulesTrelloMirror.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Category.h"
#include "core/tasks/ColorLabel.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "core/text/DateHelpers.h"
#include "core/text/UniqueId.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"

#include <QLocale>

#include <algorithm>

TQVL_Rules* RulesEngine = nullptr;

namespace {

// Shown in captions and titles wherever a name is empty or its item cannot be found.
const QString kNoName = QStringLiteral("-");

// The plain label a rule's colour value names: exact comparison, first equal wins.
TZB_ColorLabel* BaseLabelOfColorValue(const QString& value) {
    // Built on each call from the label pointers as they stand at that moment; a name outside
    // these ten gives null, and the rule then adds no label.
    const std::pair<const char16_t*, TZB_ColorLabel*> labels[] = {
        {u"yellow", ColorLabelYellow}, {u"blue", ColorLabelBlue},   {u"red", ColorLabelRed},
        {u"orange", ColorLabelOrange}, {u"black", ColorLabelBlack}, {u"sky", ColorLabelSky},
        {u"pink", ColorLabelPink},     {u"lime", ColorLabelLime},   {u"green", ColorLabelGreen},
        {u"purple", ColorLabelPurple},
    };
    for (const auto& [name, label] : labels) {
        if (value == QStringView(name))
            return label;
    }
    return nullptr;
}

QString OrDash(const QString& text) {
    return text.isEmpty() ? kNoName : text;
}

TZB_Category* ItemByUID(const QString& uid) {
    // Null with no task store or with an empty UID; clients and categories are both looked up as
    // categories.
    return TaskStore && !uid.isEmpty() ? TaskStore->GetCategoryByUID(uid) : nullptr;
}

// "Contains, ignoring letter case as the locale's upper case does"; both sides upper-cased.
bool ContainsUpper(const QString& upperText, const QString& upperValue) {
    // An empty value never matches, even though every text contains the empty string.
    return !upperValue.isEmpty() && upperText.contains(upperValue);
}

// Everything a trigger test needs of one task, looked up once per task.
class TaskFacts {
public:
    // Keeps a reference to the task, so it lives only as long as one ApplyRulesToTask call.
    TaskFacts(const TZB_Task& task, const RulesTrelloMirror* trello) : task_(task), trello_(trello) {}

    const TZB_Task& Task() const { return task_; }
    const QString& UpperTitle() const {
        // Upper-cased on first use only, so a rule list without title triggers never pays for it.
        if (!upperTitleDone_) {
            upperTitle_ = locale_.toUpper(task_.fTitle);
            upperTitleDone_ = true;
        }
        return upperTitle_;
    }
    // The task's card; null unless the link is a Trello card link the mirror knows.
    const TrelloCardRecord* Card() const {
        // Kept with its own flag because null is a valid answer: a task without a card is searched
        // once per task, not once per trigger.
        if (!cardDone_) {
            if (trello_ && task_.fLinkType == lnk_Trello)
                card_ = trello_->FindCardByLink(task_.fLink);
            cardDone_ = true;
        }
        return card_;
    }
    const RulesTrelloMirror* Trello() const { return trello_; }
    const QLocale& Locale() const { return locale_; }

private:
    // A default locale, the same kind UpperValue uses, so both sides of a title test are
    // upper-cased alike.
    const QLocale locale_;
    const TZB_Task& task_;
    const RulesTrelloMirror* trello_;
    mutable QString upperTitle_;
    mutable bool upperTitleDone_ = false;
    mutable const TrelloCardRecord* card_ = nullptr;
    mutable bool cardDone_ = false;
};

bool TriggerHolds(const TRuleTrigger& trigger, const TaskFacts& facts, bool isNew) {
    const QString& value = trigger.Value();
    // This switch answers the triggers that need no card; the Trello ones break out to the card
    // lookup, and without a card each of them fails.
    switch (trigger.Action()) {
    case raNone:
        return false;
    case raTitle:
        return ContainsUpper(facts.UpperTitle(), trigger.UpperValue());
    case raClient:
        // An exact comparison with the task's field; an empty trigger value never matches a task
        // that has no client.
        return !value.isEmpty() && value == facts.Task().fClient;
    case raCategory:
        return !value.isEmpty() && value == facts.Task().fCategory;
    case raNewTask:
        return isNew;
    case raTrelloInBoard:
    case raTrelloInList:
    case raTrelloLabel:
    case raTrelloArhivedCard:
    case raTrelloUserInCard:
    case raTrelloListTitle:
        break;
    }
    const TrelloCardRecord* card = facts.Card();
    if (!card)
        return false;
    switch (trigger.Action()) {
    case raTrelloInBoard:
        return !value.isEmpty() && card->boardId == value;
    case raTrelloInList:
        return !value.isEmpty() && card->listId == value;
    case raTrelloLabel:
        return !value.isEmpty() && card->labels.contains(value);
    case raTrelloArhivedCard:
        // Needs no value: it holds for any archived card the mirror knows.
        return card->archived;
    case raTrelloUserInCard:
        // Trello() is not null here, since Card() finds a card only through it.
        return facts.Trello()->MeInCard(*card);
    case raTrelloListTitle: {
        if (value.isEmpty())
            return false;
        const TrelloListRecord* list = facts.Trello()->FindListByID(card->listId);
        // The list title is upper-cased on every test; only the task title is kept.
        return list && ContainsUpper(facts.Locale().toUpper(list->title), trigger.UpperValue());
    }
    default:
        return false;
    }
}

bool AnyTriggerHolds(const TRules& rule, const TaskFacts& facts, bool isNew) {
    // The first trigger that holds decides the answer, so a rule with no triggers never acts.
    return std::any_of(rule.TriggerList().cbegin(), rule.TriggerList().cend(),
                       [&](const auto& trigger) { return TriggerHolds(*trigger, facts, isNew); });
}

QString BoardTitle(const RulesTrelloMirror* trello, const QString& boardId) {
    const TrelloBoardRecord* board = trello ? trello->FindBoardByID(boardId) : nullptr;
    // No mirror, an unknown board and an untitled board all show as "-".
    return board ? OrDash(board->title) : kNoName;
}

} // namespace

// ---- TRuleTrigger ----

const QString& TRuleTrigger::UpperValue() const {
    // Example: a value changed from "xyz" to "abc" no longer equals upperOf_, so it is upper-cased
    // again to "ABC"; a second read with no change returns the kept copy.
    if (upperOf_ != FTriggerValue || (upperValue_.isEmpty() && !FTriggerValue.isEmpty())) {
        upperOf_ = FTriggerValue;
        // Uses the locale current at this moment; a later locale change does not refresh it until
        // the value changes.
        upperValue_ = QLocale().toUpper(FTriggerValue);
    }
    return upperValue_;
}

void TRuleTrigger::BuildTitle(const RulesTrelloMirror* trello) {
    switch (FAction) {
    case raNone:
        return;
    case raTrelloInBoard:
        FTitle = FormatText(lng_frmRules_trgOnBoard, {BoardTitle(trello, FTriggerValue)});
        return;
    case raTrelloInList: {
        QString boardId;
        // The list's board comes back through boardId, so the title can name the board as well.
        const TrelloListRecord* list = trello ? trello->FindListByID(FTriggerValue, &boardId) : nullptr;
        FTitle = list ? FormatText(lng_frmRules_trgOnList, {OrDash(list->title), BoardTitle(trello, boardId)})
                      : FormatText(lng_frmRules_trgOnList, {kNoName, kNoName});
        return;
    }
    case raTrelloLabel: {
        QString boardId;
        const TrelloLabelRecord* label = trello ? trello->FindLabelByID(FTriggerValue, &boardId) : nullptr;
        if (!label) {
            FTitle = FormatText(lng_frmRules_trgLabel, {kNoName, kNoName});
            return;
        }
        // An untitled label shows its colour name instead, and OrDash turns an empty result into
        // "-".
        const QString text =
            label->title.isEmpty() ? ColorNameText(label->color, Qt::CaseInsensitive) : label->title;
        FTitle = FormatText(lng_frmRules_trgLabel, {OrDash(text), BoardTitle(trello, boardId)});
        return;
    }
    case raTrelloArhivedCard:
        FTitle = lng_frmRules_trgArchiveCard;
        return;
    case raTitle:
        FTitle = FormatText(lng_frmRules_trgTitle, {FTriggerValue});
        return;
    case raClient:
    case raCategory: {
        TZB_Category* item = ItemByUID(FTriggerValue);
        // Both kinds resolve through ItemByUID, so a UID that is no longer present shows as "-".
        FTitle = FormatText(FAction == raClient ? lng_frmRules_trgClient : lng_frmRules_trgCategory,
                            {item ? OrDash(item->GetFullName()) : kNoName});
        return;
    }
    case raTrelloUserInCard:
        FTitle = lng_frmRules_trgUserInCard;
        return;
    case raTrelloListTitle:
        FTitle = FormatText(lng_frmRules_lblTrelloListTitle, {FTriggerValue});
        return;
    case raNewTask:
        FTitle = lng_frmRules_lblThisIsNewTask;
        return;
    }
}

// ---- TRules ----

TRules::TRules(const QString& nUID, const QString& nValue, TRulesType nType, const TQVL_Rules* uniqueIn)
    : FType(nType), FValue(nValue), FUID(nUID) {
    // With an engine to check against, the new identifier is one no rule there holds; without one,
    // a plain new identifier is drawn.
    if (FUID.isEmpty())
        FUID = uniqueIn ? uniqueIn->NewRuleUID() : MakeUniqueID(IdKindRule);
    // The caption reads TaskStore now, so an item created later appears only after BuildCaption
    // runs again.
    BuildCaption();
}

TRuleTrigger* TRules::AddTrigger(TRulesTriggerType action, const QString& value) {
    FTriggers.push_back(std::make_unique<TRuleTrigger>(action, value));
    return FTriggers.back().get();
}

void TRules::BuildCaption() {
    QString caption;
    switch (FType) {
    case trNone:
        break;
    case trImportantTask:
        caption = lng_frmRules_TitleImportantTask;
        break;
    case trCompleted:
        caption = lng_frmRules_TitleCompleteTask;
        break;
    case trClient:
    case trCategory:
        if (const TZB_Category* item = ItemByUID(FValue))
            caption = item->fTitle;
        break;
    case trLabelColor: {
        // The colour name is matched case-sensitively here, while label colours in BuildTitle are
        // matched case-insensitively.
        const QString color = ColorNameText(FValue, Qt::CaseSensitive);
        caption = FormatText(lng_frmRules_TitleLabelColor, {OrDash(color)});
        break;
    }
    case trGroup:
        if (const TZB_Group* group = TaskStore ? TaskStore->GetGroupByUID(FValue) : nullptr)
            caption = group->fTitle;
        break;
    }
    FTitle = OrDash(caption);
}

// ---- TQVL_Rules ----

TQVL_Rules::~TQVL_Rules() {
    ClearRules();
}

std::unique_ptr<TZB_TaskSettings> TQVL_Rules::ApplyRulesToTask(const TZB_Task* nTask, bool nIsNew) const {
    // Completed and not-synchronised tasks get no request at all, which callers read as no change.
    if (!nTask || nTask->fCompleted || nTask->fDontSync)
        return nullptr;
    // The request starts as the task's current settings; each rule changes a field, and sets
    // RulesUpdate, only where the task differs from the rule.
    std::unique_ptr<TZB_TaskSettings> request = nTask->GetSettings();
    const TaskFacts facts(*nTask, trello_);
    // Every trigger reads the task as it is, never what earlier rules put into the request.
    for (const auto& rule : RuleList) {
        // A broken rule is skipped even when one of its triggers holds.
        if (rule->fBroken || !AnyTriggerHolds(*rule, facts, nIsNew))
            continue;
        const QString& value = rule->FValue;
        switch (rule->FType) {
        case trNone:
            break;
        case trImportantTask:
            if (!nTask->fImportant) {
                request->Important = true;
                request->RulesUpdate = true;
            }
            break;
        case trCompleted:
            if (!nTask->fCompleted) {
                request->SetCompleted = true;
                request->RulesUpdate = true;
            }
            break;
        case trClient:
            // Later rules win: when two client rules both hold, Client ends as the value of the
            // later rule in RuleList.
            if (!value.isEmpty() && value != nTask->fClient) {
                request->Client = value;
                request->RulesUpdate = true;
            }
            break;
        case trCategory:
            if (!value.isEmpty() && value != nTask->fCategory) {
                request->Category = value;
                request->RulesUpdate = true;
            }
            break;
        case trLabelColor:
            // Only the task's own labels count: two rules adding one label list it twice.
            if (TZB_ColorLabel* label = BaseLabelOfColorValue(value);
                label && !nTask->fLabColors.contains(label)) {
                request->AddLabels.append(label);
                request->RulesUpdate = true;
            }
            break;
        case trGroup: {
            // A task with no group id counts as being in the fixed group, so a rule naming that
            // group leaves such a task where it is.
            const QString current = nTask->fGroupID.isEmpty() ? FixedIdGroup.toString() : nTask->fGroupID;
            if (current != value) {
                request->SetGroupUID = value;
                request->RulesUpdate = true;
            }
            break;
        }
        }
    }
    // The completion time is stamped once, in whole seconds, and only when a completing rule
    // acted.
    if (request->RulesUpdate && request->SetCompleted)
        request->SetCompletedDT = TruncToSeconds(CurrentClock().Now());
    return request;
}

void TQVL_Rules::CheckForBroken() {
    for (const auto& rule : RuleList) {
        // Every flag is cleared first, so with no task store no rule stays broken; rules of types
        // other than client, category and group are never marked.
        rule->fBroken = false;
        if (!TaskStore)
            continue;
        switch (rule->FType) {
        case trClient:
        case trCategory:
            rule->fBroken = ItemByUID(rule->FValue) == nullptr;
            break;
        case trGroup:
            rule->fBroken = TaskStore->GetGroupByUID(rule->FValue) == nullptr;
            break;
        default:
            break;
        }
    }
}

TRules* TQVL_Rules::FindRuleByID(const QString& nID) const {
    for (const auto& rule : RuleList) {
        if (rule->FUID == nID)
            return rule.get();
    }
    return nullptr;
}

TRules* TQVL_Rules::GetRuleByTrigger(const TRuleTrigger* nTrigger) const {
    if (!nTrigger)
        return nullptr;
    // A linear search through every rule's triggers, matched by pointer identity.
    for (const auto& rule : RuleList) {
        for (const auto& trigger : rule->FTriggers) {
            if (trigger.get() == nTrigger)
                return rule.get();
        }
    }
    return nullptr;
}

void TQVL_Rules::RebuildRulesCaption() {
    for (const auto& rule : RuleList) {
        rule->BuildCaption();
        for (const auto& trigger : rule->FTriggers)
            trigger->BuildTitle(trello_);
    }
}

void TQVL_Rules::ClearRules() {
    RuleList.clear();
}

QString TQVL_Rules::NewRuleUID() const {
    // The four digits are random: a few draws find a free one. Should a whole second's ten
    // thousand look taken, the digits are walked in turn instead of drawing for ever.
    QString uid = MakeUniqueID(IdKindRule);
    // Up to fifty further draws while a rule already holds the identifier.
    for (int attempt = 0; FindRuleByID(uid) && attempt < 50; ++attempt)
        uid = MakeUniqueID(IdKindRule);
    // Example: if a drawn identifier S1234 stays taken, the stamp is S, and the walk tries S0000,
    // S0001 and so on, keeping the first one no rule holds.
    const QString stamp = uid.left(uid.size() - 4);
    for (int digits = 0; FindRuleByID(uid) && digits < 10000; ++digits)
        uid = stamp + QStringLiteral("%1").arg(digits, 4, 10, QLatin1Char('0'));
    return uid;
}

QList<RuleRecord> TQVL_Rules::RuleRecords() const {
    QList<RuleRecord> records;
    records.reserve(static_cast<qsizetype>(RuleList.size()));
    for (const auto& rule : RuleList) {
        // The record carries the rule's own UID, type and value, followed by its triggers in
        // order.
        RuleRecord record{rule->FUID, rule->FType, rule->FValue, {}};
        for (const auto& trigger : rule->FTriggers)
            record.triggers.append(RuleTriggerRecord{trigger->Action(), trigger->Value()});
        records.append(record);
    }
    return records;
}

bool TQVL_Rules::FindRuleByID(const QString& uid, TRulesType* type) const {
    const TRules* rule = FindRuleByID(uid);
    // The type is written only when the rule is found; a null type pointer just asks whether the
    // rule exists.
    if (rule && type)
        *type = rule->FType;
    return rule != nullptr;
}

void TQVL_Rules::AppendRule(const RuleRecord& rule) {
    // Passing the engine means an empty record UID draws one unique among the listed rules; the
    // triggers are added before the rule joins the list.
    auto made = std::make_unique<TRules>(rule.uid, rule.value, rule.type, this);
    for (const RuleTriggerRecord& trigger : rule.triggers)
        made->AddTrigger(trigger.action, trigger.value);
    RuleList.push_back(std::move(made));
}

void TQVL_Rules::AppendTrigger(const QString& uid, const RuleTriggerRecord& trigger) {
    // A trigger for an identifier no rule holds is dropped without notice.
    if (TRules* rule = FindRuleByID(uid))
        rule->AddTrigger(trigger.action, trigger.value);
}
