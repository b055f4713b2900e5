#include "online/TrelloJobs.h"

#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/trello/TrelloAddress.h"
#include "online/TrelloClient.h"

#include <QCoreApplication>
#include <QHash>
#include <QThread>

#include <algorithm>

using namespace Qt::StringLiterals;

QList<TTrelloWrite> GetMergedWriteList(QList<TTrelloWrite>& pending) {
    // From the newest back: the first write of a task and card takes the place of them all, and
    // each part it lacks comes from the newest older write that has it.
    QList<TTrelloWrite> send;
    QHash<std::pair<QString, QString>, qsizetype> merged;
    merged.reserve(pending.size());
    for (qsizetype i = pending.size() - 1; i >= 0; --i) {
        const TTrelloWrite& o = pending.at(i);
        const auto key = std::make_pair(o.TaskUID, o.CardUID);
        const auto found = merged.constFind(key);
        if (found == merged.cend()) {
            merged.insert(key, send.size());
            send.append(o);
            continue;
        }
        TTrelloWrite& n = send[*found];
        if (!n.TitleSet && o.TitleSet) {
            n.TitleSet = true;
            n.TitleString = o.TitleString;
        }
        if (!n.PlanToCompleteSet && o.PlanToCompleteSet) {
            n.PlanToCompleteSet = true;
            n.PlanToCompleteDT = o.PlanToCompleteDT;
        }
        if (!n.SetLabels && o.SetLabels) {
            n.SetLabels = true;
            n.LabelIDs = o.LabelIDs;
        }
    }
    send.removeIf([](const TTrelloWrite& write) { return !write.HasAnything(); });
    pending.clear();
    pending.reserve(send.size());
    for (qsizetype i = send.size() - 1; i >= 0; --i)
        pending.append(send.at(i));
    return send;
}

namespace {

// Trello answered, with a status other than 200.
bool AnsweredWithStatus(TrelloOutcome outcome) {
    return outcome == TrelloOutcome::Refused || outcome == TrelloOutcome::ServerError ||
           outcome == TrelloOutcome::RateLimited;
}

// What a failed read of a card's data tells the job: another status only skips the step; a
// refused token is told; no answer, or one that cannot be read, is an error.
TTrelloError ReadError(TrelloOutcome outcome) {
    if (outcome == TrelloOutcome::Ok || AnsweredWithStatus(outcome))
        return teNone;
    return outcome == TrelloOutcome::Unauthorized ? teUnauthorized : teOnGetData;
}

// Whether every request of a scan brought its part.
bool ScanBroughtAll(const TrelloScanResult& scan) {
    if (!scan.boards)
        return false;
    return std::all_of(scan.parts.cbegin(), scan.parts.cend(), [](const TrelloBoardScanPart& part) {
        return part.labels && part.cards && part.lists;
    });
}

// A card the scan did not bring: missing only when Trello gave the member's boards and the cards
// of each board scanned; a request it answered with another status may have held it.
TTrelloError CardMissingError(const TrelloScanResult& scan) {
    const bool everyCardCame =
        scan.boards && std::all_of(scan.parts.cbegin(), scan.parts.cend(),
                                   [](const TrelloBoardScanPart& part) { return part.cards.has_value(); });
    return everyCardCame ? teCardNotFound : teOnGetData;
}

} // namespace

TrelloJobOutcome RunTrelloJob(const TTrelloTask& job, TrelloApi& api) {
    TrelloJobOutcome out;
    const auto stopped = [&job] { return job.stop.load(); };
    switch (job.request.TaskType) {
    case ttUpdateTrelloBoards:
        out.scan = RunTrelloBoardScan(api, job.scanInput, stopped);
        out.error = out.scan->error;
        // A step skipped for its status leaves that part of the mirror as it was: the sync did
        // not bring the data, and says so.
        if (out.error == teNone && !ScanBroughtAll(*out.scan))
            out.error = teOnGetData;
        break;
    case ttTasksCheckList:
        if (job.scanFirst && !stopped()) {
            out.scan = RunTrelloBoardScan(api, job.scanInput, stopped);
            out.error = out.scan->error;
        }
        for (qsizetype i = 0; i < job.cardsOfTasks.size(); ++i) {
            if (stopped())
                break;
            const auto& [taskUID, knownId] = job.cardsOfTasks.at(i);
            const QString cardId =
                knownId.isEmpty() && out.scan ? CardIdInScan(*out.scan, job.linksOfTasks.value(i)) : knownId;
            if (cardId.isEmpty()) {
                // Not even the scan found it: the remaining tasks wait for another time.
                if (out.error == teNone && job.cardsOfTasks.size() == 1)
                    out.error = out.scan ? CardMissingError(*out.scan) : teCardNotFound;
                break;
            }
            const TrelloResult<QList<TrelloCheckListReply>> lists = api.CheckLists(cardId);
            if (lists.Ok()) {
                out.checkLists.append({taskUID, lists.value});
            } else if (out.error == teNone) {
                out.error = ReadError(lists.outcome);
                // A status only skips the task; when it is the job's one task, nothing came.
                if (out.error == teNone && job.cardsOfTasks.size() == 1)
                    out.error = teOnGetData;
            }
        }
        break;
    case ttGetInfoForOpenTask: {
        QString cardId = job.refreshCardId;
        if (job.scanFirst && !stopped()) {
            out.scan = RunTrelloBoardScan(api, job.scanInput, stopped);
            out.error = out.scan->error;
            cardId = CardIdInScan(*out.scan, job.request.CardLink);
            if (cardId.isEmpty() && out.error == teNone)
                out.error = teCardNotFound;
        }
        if (!cardId.isEmpty() && !stopped()) {
            const TrelloResult<TrelloCardUpdate> card = api.Card(cardId);
            if (card.Ok())
                out.refreshedCard = card.value;
            else if (out.error == teNone)
                out.error = ReadError(card.outcome);
        }
        break;
    }
    case ttWriteToTrello:
        for (TrelloWriteSent sent : job.toSend) {
            // An error stops the job; the write-backs not sent stay pending for the retry.
            if (stopped() || out.error != teNone)
                break;
            const TrelloResult<TrelloNothing> reply = api.WriteBack(sent.params);
            sent.sent = true;
            sent.outcome = reply.outcome;
            // Another status than 200 or 401 keeps the write-back pending for a later job; only a
            // failed connection, a timeout or an unreadable reply is an error (retried at once).
            if (reply.outcome == TrelloOutcome::Unauthorized)
                out.error = teUnauthorized;
            else if (!reply.Ok() && !AnsweredWithStatus(reply.outcome) && out.error == teNone)
                out.error = teOnWriteData;
            out.writes.append(sent);
        }
        break;
    }
    return out;
}

TrelloJobs::TrelloJobs(TQVL_Trello& client, TrelloHttpLimits limits)
    : client_(client), limits_(limits), receiver_(std::make_unique<QObject>()) {}

TrelloJobs::~TrelloJobs() {
    abortAll_ = true;
    if (ActiveTask)
        ActiveTask->stop = true;
    // The worker never waits for this thread and looks at the stop flag while it waits for a reply
    // and while it reads one, so it ends soon.
    if (worker_) {
        worker_->wait();
        delete worker_;
    }
}

void TrelloJobs::SetSyncInterval(int ms) {
    syncInterval_ = ms;
    if (SyncIntervalChanged)
        SyncIntervalChanged(ms);
}

bool TrelloJobs::HasQueued(TTrelloTaskType kind) const {
    for (const auto& job : TaskList) {
        if (job->request.TaskType == kind)
            return true;
    }
    return false;
}

void TrelloJobs::AddNewTask(const TTrelloTaskSettings& newTrelloTask) {
    auto job = std::make_shared<TTrelloTask>();
    job->request = newTrelloTask;
    job->pTaskType = newTrelloTask.TaskType;
    if (newTrelloTask.TaskType == ttWriteToTrello) {
        // Behind a running job, which stays at the head until it ends.
        TaskList.insert(ActiveTask ? 1 : 0, job);
        if (syncInterval_ != WriteSoonMs)
            SetSyncInterval(WriteSoonMs);
        return;
    }
    TaskList.append(job);
    RunNextTask();
}

void TrelloJobs::AddNewWriteTask(const TTrelloWrite& nTask) {
    client_.AddWrite(nTask);
    // Kept with the settings until Trello has taken it, also across a restart.
    QueueSettingsSave(ssTrello);
    if (HasQueued(ttWriteToTrello) &&
        !(ActiveTask && TaskList.size() == 1 && ActiveTask->request.TaskType == ttWriteToTrello))
        return;
    TTrelloTaskSettings request;
    request.TaskType = ttWriteToTrello;
    request.Silent = true;
    AddNewTask(request);
}

void TrelloJobs::AbortTasks(TTrelloTaskType nKind) {
    for (const auto& job : TaskList) {
        if (job->request.TaskType == nKind)
            job->stop = true;
    }
}

void TrelloJobs::AbortAll() {
    abortAll_ = true;
    ++generation_;
    if (ActiveTask)
        ActiveTask->stop = true;
}

void TrelloJobs::ProfileCleared() {
    ++generation_;
    if (ActiveTask)
        ActiveTask->stop = true;
    TaskList.removeIf([this](const std::shared_ptr<TTrelloTask>& job) { return job != ActiveTask; });
}

void TrelloJobs::TimerSyncTimer() {
    if (client_.BlockTimer())
        return;
    SetSyncInterval(SyncMs);
    if (!client_.PendingWrites().isEmpty() && !HasQueued(ttWriteToTrello)) {
        TTrelloTaskSettings write;
        write.TaskType = ttWriteToTrello;
        write.Silent = true;
        AddNewTask(write);
        SetSyncInterval(SyncMs);
    }
    if (!HasQueued(ttUpdateTrelloBoards) && client_.Connected()) {
        TTrelloTaskSettings scan;
        scan.TaskType = ttUpdateTrelloBoards;
        scan.Silent = true;
        AddNewTask(scan);
        return;
    }
    RunNextTask();
}

void TrelloJobs::RunNextTask() {
    for (;;) {
        if (AppClosing) {
            abortAll_ = true;
            return;
        }
        if (TaskList.isEmpty())
            client_.FireUpdate();
        SetSyncInterval(SyncMs);
        // Sign-in and card creation wait for their replies in a nested loop: nothing starts then.
        if (abortAll_ || ActiveTask || TaskList.isEmpty() || client_.InNestedRequest())
            return;
        const std::shared_ptr<TTrelloTask> head = TaskList.first();
        if (head->stop) {
            TaskList.removeFirst();
            continue;
        }
        if (!client_.Connected()) {
            TaskList.clear();
            continue;
        }
        Start(head);
        return;
    }
}

void TrelloJobs::Prepare(TTrelloTask& job) {
    const TTrelloTaskSettings& request = job.request;
    switch (request.TaskType) {
    case ttUpdateTrelloBoards:
        job.scanInput = client_.ScanInput(request.FullScan);
        break;
    case ttTasksCheckList: {
        const QStringList uids = request.TaskUIDs.isEmpty() && !request.TaskUID.isEmpty()
                                     ? QStringList{request.TaskUID}
                                     : request.TaskUIDs;
        for (const QString& uid : uids) {
            const QString link =
                uids.size() == 1 && !request.CardLink.isEmpty() ? request.CardLink : client_.TaskLink(uid);
            const TTrelloCard* card = client_.FindCardByLink(link);
            job.cardsOfTasks.append({uid, card ? card->ID : QString()});
            job.linksOfTasks.append(link);
            job.scanFirst = job.scanFirst || !card;
        }
        break;
    }
    case ttGetInfoForOpenTask:
        if (const TTrelloCard* card = client_.FindCardByLink(request.CardLink))
            job.refreshCardId = card->ID;
        else
            job.scanFirst = true;
        break;
    case ttWriteToTrello: {
        const QHash<QString, TTrelloCard*> cards = client_.CardsByShortLink();
        QList<TTrelloWrite> cardless;
        for (const TTrelloWrite& write : client_.MergePendingWrites()) {
            const QString shortLink = CardShortLinkOf(write.CardUID);
            const TTrelloCard* card = shortLink.isEmpty() ? nullptr : cards.value(shortLink, nullptr);
            const std::optional<TrelloWriteBackParams> params = TrelloWriteBackFor(write, card);
            if (!params) {
                // Its card is gone from the mirror: nothing to write to.
                cardless.append(write);
                continue;
            }
            job.toSend.append({write, *params, TrelloOutcome::NetworkError, false});
        }
        client_.RemoveWrites(cardless);
        break;
    }
    }
    if (job.scanFirst)
        job.scanInput = client_.ScanInput(false);
}

void TrelloJobs::Start(const std::shared_ptr<TTrelloTask>& job) {
    if (worker_) {
        // The last worker has handed over its result; it ends without waiting for anything.
        worker_->wait();
        delete worker_;
        worker_ = nullptr;
    }
    job->generation = generation_;
    ActiveTask = job;
    Prepare(*job);
    const OAuthCredentials credentials = client_.Credentials();
    const TrelloAddresses addresses = client_.Addresses();
    const TrelloHttpLimits limits = limits_;
    QPointer<QObject> receiver(receiver_.get());
    worker_ = QThread::create([this, job, credentials, addresses, limits, receiver] {
        TrelloJobOutcome outcome;
        if (!job->stop && job->pError == teNone) {
            const auto stopped = [&job = *job] { return job.stop.load(); };
            TrelloHttp http(limits);
            http.SetStop(stopped);
            TrelloApi api(addresses, http);
            api.SetCredentials(credentials);
            api.SetStop(stopped);
            outcome = RunTrelloJob(*job, api);
        } else {
            outcome.error = job->pError;
        }
        if (outcome.error == teNone)
            outcome.error = job->pError;
        QMetaObject::invokeMethod(
            receiver.data(), [this, job, outcome] { TaskFinished(job, outcome); }, Qt::QueuedConnection);
    });
    worker_->start();
}

void TrelloJobs::TaskFinished(const std::shared_ptr<TTrelloTask>& job, const TrelloJobOutcome& outcome) {
    TaskList.removeAll(job);
    if (ActiveTask == job)
        ActiveTask.reset();
    const bool current = job->generation == generation_ && !abortAll_;
    if (current && client_.InNestedRequest()) {
        // Applied once the nested request has ended; the job stays the running one meanwhile.
        ActiveTask = job;
        TaskList.prepend(job);
        deferred_ = Deferred{job, outcome};
        return;
    }
    if (current) {
        job->pError = outcome.error;
        Apply(*job, outcome);
        if (job->request.TaskType == ttWriteToTrello && job->pError != teNone && !job->request.IsRetry) {
            auto retry = std::make_shared<TTrelloTask>();
            retry->request.TaskType = ttWriteToTrello;
            retry->request.Silent = true;
            retry->request.IsRetry = true;
            retry->pTaskType = ttWriteToTrello;
            TaskList.prepend(retry);
        }
        if (JobFinished)
            JobFinished(*job);
    }
    RunNextTask();
}

void TrelloJobs::NestedRequestEnded() {
    if (deferred_) {
        const Deferred deferred = *deferred_;
        deferred_.reset();
        TaskFinished(deferred.job, deferred.outcome);
        return;
    }
    RunNextTask();
}

void TrelloJobs::Apply(TTrelloTask& job, const TrelloJobOutcome& outcome) {
    if (outcome.scan) {
        // What did arrive replaces what it covers; a scan that failed is not saved. A job that
        // scanned before looking for its card takes the scan over first.
        client_.ApplyScan(*outcome.scan);
        // A refused token skipped steps and ended nothing: what did arrive is kept like any other.
        if (outcome.scan->error == teNone || outcome.scan->error == teUnauthorized)
            QueueSettingsSave(ssTrello);
    }
    switch (job.request.TaskType) {
    case ttUpdateTrelloBoards:
        break;
    case ttTasksCheckList:
        for (const TrelloTaskCheckLists& lists : outcome.checkLists) {
            if (CheckListsFetched)
                CheckListsFetched(lists.taskUID, lists.lists);
        }
        break;
    case ttGetInfoForOpenTask:
        if (outcome.refreshedCard)
            client_.UpdateCard(job.request.CardLink, *outcome.refreshedCard);
        break;
    case ttWriteToTrello: {
        QList<TTrelloWrite> taken;
        for (const TrelloWriteSent& sent : outcome.writes) {
            if (sent.outcome == TrelloOutcome::Ok) {
                taken.append(sent.write);
            } else {
                ::LogIt(u"Trello write-back kept for later"_s);
            }
        }
        client_.WritesSent(taken);
        if (!taken.isEmpty())
            QueueSettingsSave(ssTrello);
        break;
    }
    }
}
