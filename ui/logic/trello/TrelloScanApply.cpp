#include "ui/logic/trello/TrelloScanApply.h"

#include "core/rules/RulesApply.h"
#include "core/rules/RulesSeam.h"
#include "core/store/Notifier.h"
#include "core/store/TaskStore.h"
#include "core/tasks/ColorLabel.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "core/text/DateHelpers.h"
#include "core/trello/TrelloAddress.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"
#include "online/TrelloClient.h"
#include "online/TrelloReplies.h"
#include "ui/logic/rules/TaskRulesApply.h"
#include "ui/logic/trello/TrelloNotice.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

TrelloMirrorView MirrorViewOf(const TQVL_Trello& client) {
    return {client.BoardsList(), client.UserID(), client.ExclTasks(), client.PendingWrites()};
}

namespace {

// The parts of a task that edits still waiting to be sent will set on its card.
struct PendingParts {
    bool title = false;
    bool due = false;
    bool labels = false;
};

QHash<QString, PendingParts> PendingByTask(const QList<TTrelloWrite>& writes) {
    QHash<QString, PendingParts> pending;
    for (const TTrelloWrite& write : writes) {
        PendingParts& parts = pending[write.TaskUID];
        parts.title = parts.title || write.TitleSet;
        parts.due = parts.due || write.PlanToCompleteSet;
        parts.labels = parts.labels || write.SetLabels;
    }
    return pending;
}

// The first card of a short link, boards in mirror order, as the client's own search finds it.
QHash<QString, const TTrelloCard*> CardsByShortLink(const QList<TTrelloBoard>& boards) {
    QHash<QString, const TTrelloCard*> cards;
    for (const TTrelloBoard& board : boards) {
        for (const TTrelloCard& card : board.Cards) {
            if (!card.ShortLink.isEmpty() && !cards.contains(card.ShortLink))
                cards.insert(card.ShortLink, &card);
        }
    }
    return cards;
}

QString TitleOf(const TTrelloCard& card) {
    qsizetype end = qMin(card.Title.size(), TrelloCardTitleMax);
    // Never split a surrogate pair.
    if (end < card.Title.size() && end > 0 && card.Title.at(end - 1).isHighSurrogate())
        --end;
    return card.Title.left(end);
}

// The colour labels of a card, each once.
QList<TZB_ColorLabel*> ColorLabelsOf(const TTrelloCard& card) {
    QList<TZB_ColorLabel*> labels;
    for (const TLabelColors color : card.ZB_Labels) {
        TZB_ColorLabel* label = ColorLabelOf(color);
        if (label && !labels.contains(label))
            labels.append(label);
    }
    return labels;
}

// Takes the card's values the task does not have; true when it took any.
bool TakeCardValues(TZB_Task& task, const TTrelloCard& card, const PendingParts& pending) {
    const std::unique_ptr<TZB_TaskSettings> request = task.GetSettings();
    bool changed = false;
    if (!task.fIsTrelloTask) {
        request->SetIsTrelloTask = true;
        changed = true;
    }
    if (!pending.title && !card.TitleUnknown) {
        const QString title = TitleOf(card);
        if (!title.trimmed().isEmpty() && title != task.fTitle) {
            request->Title = title;
            request->SetNewText = true;
            changed = true;
        }
    }
    if (!pending.due && !card.DueUnknown && card.DateDue != task.fPlanToComplete) {
        request->PlanToComplete = card.DateDue;
        request->SetNewText = true;
        changed = true;
    }
    if (!pending.labels && !card.LabelsUnknown && LabelColors_SetNew(task, ColorLabelsOf(card)))
        changed = true;
    if (!changed)
        return false;
    task.ApplySettings(*request, true);
    task.SetText();
    return true;
}

// Makes the task of a card, asks the new-task rules about it and places it in the order.
// Answers whether it counts as new (no rule completed it).
TZB_Task* CreateTaskFromCard(TZB_Main& store, const TTrelloCard& card, RulesSeam& rules, bool* counts) {
    TZB_TaskSettings request;
    request.Title = TitleOf(card);
    request.Link = TrelloCardAddressPrefix + card.ShortLink;
    request.PlanToComplete = card.DueUnknown ? DateTime() : card.DateDue;
    request.SetIsTrelloTask = true;
    TZB_Task* task = store.CreateNewTask(request);
    if (!task)
        return nullptr;
    if (!store.fMainList.contains(task->fUID))
        store.fMainList.append(task->fUID);
    task->fLabColors = ColorLabelsOf(card);
    store.ModifiedTask(task, TruncToSeconds(CurrentClock().Now()));
    QString ruleGroup;
    if (const std::unique_ptr<TZB_TaskSettings> ruled = rules.ApplyRulesToTask(*task, true);
        ruled && ruled->RulesUpdate) {
        task->ApplySettings(*ruled, true);
        ruleGroup = ruled->SetGroupUID;
    }
    task->SetText();
    *counts = !task->fCompleted;
    PlaceTaskByRules(store, *task, ruleGroup);
    return task;
}

// The short links of the cards no new task is made for: those excluded and those of a task.
QSet<QString> TakenShortLinks(const TZB_Main& store, const QStringList& excluded) {
    QSet<QString> taken;
    for (const QString& link : excluded) {
        const QString shortLink = ShortLinkOfCardLink(link);
        if (!shortLink.isEmpty())
            taken.insert(shortLink);
    }
    for (const auto& task : store.fItems) {
        const QString shortLink = ShortLinkOfCardLink(task->fLink);
        if (!shortLink.isEmpty())
            taken.insert(shortLink);
    }
    return taken;
}

void ShowNewTasksNotice(int count) {
    const QString text =
        count == 1 ? lng_frmNotify_NewTasksOneText : FormatText(lng_frmNotify_NewTasksText, {count});
    CurrentNotifier().New_Simple(lng_frmNotify_NewTasksTitle, text, NoticeIconSuccess);
}

} // namespace

TrelloScanApplied ApplyTrelloMirror(TZB_Main& store, const TrelloMirrorView& mirror, bool createNewTasks,
                                    RulesSeam& rules, TaskRulesHost& rulesHost, TrelloScanHost& host) {
    TrelloScanApplied applied;
    const QHash<QString, const TTrelloCard*> cards = CardsByShortLink(mirror.boards);
    const QHash<QString, PendingParts> pending = PendingByTask(mirror.pendingWrites);
    // The list and the board follow once at the end, not once per task.
    store.HoldOrderNotices();

    // A rule may renew a task into the store: only the tasks there at the start are visited.
    QList<TZB_Task*> linked;
    for (const auto& task : store.fItems) {
        if (!task->fCompleted && !task->fDontSync && task->fLinkType == lnk_Trello)
            linked.append(task.get());
    }
    for (TZB_Task* task : std::as_const(linked)) {
        const TTrelloCard* card = cards.value(ShortLinkOfCardLink(task->fLink), nullptr);
        if (!card)
            continue;
        if (TakeCardValues(*task, *card, pending.value(task->fUID))) {
            applied.changed.append(task);
            host.LinkedTaskChanged(*task);
        }
        ApplyRulesToTask(*task, rules, rulesHost);
    }

    if (createNewTasks) {
        QSet<QString> taken = TakenShortLinks(store, mirror.excludedCards);
        for (const TTrelloBoard& board : mirror.boards) {
            if (!board.ActiveSync)
                continue;
            for (const TTrelloCard& card : board.Cards) {
                if (card.ShortLink.isEmpty() || card.Archived || !card.MeInCard(mirror.memberId) ||
                    taken.contains(card.ShortLink))
                    continue;
                bool counts = false;
                TZB_Task* task = CreateTaskFromCard(store, card, rules, &counts);
                if (!task)
                    continue;
                taken.insert(card.ShortLink);
                applied.created.append(task);
                if (counts)
                    ++applied.counted;
            }
        }
    }

    store.ReleaseOrderNotices();
    if (!applied.created.isEmpty()) {
        host.MainListChanged();
        host.TasksCreated(applied.created);
    }
    if (applied.counted > 0)
        ShowNewTasksNotice(applied.counted);
    return applied;
}
