#pragma once

#include "core/trello/TrelloJobQueue.h"
#include "core/trello/TrelloJobResult.h"
#include "online/TrelloBoardScan.h"
#include "online/TrelloHttp.h"
#include "online/TrelloMirror.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class QThread;
class TQVL_Trello;

// What a caller asks to be queued.
struct TTrelloTaskSettings {
    TTrelloTaskType TaskType = ttUpdateTrelloBoards;
    QString CardLink;
    bool FullScan = false;
    bool Silent = false;
    QStringList TaskUIDs;
    QString TaskUID;
    bool IsRetry = false;
};

// One write-back as sent, and how Trello answered it.
struct TrelloWriteSent {
    TTrelloWrite write; // as captured at edit time (folded)
    TrelloWriteBackParams params;
    TrelloOutcome outcome = TrelloOutcome::NetworkError;
    bool sent = false;
};

// The check lists of one task's card.
struct TrelloTaskCheckLists {
    QString taskUID;
    QList<TrelloCheckListReply> lists;
};

// Everything the worker brought back; applied on the window's thread, or not at all.
struct TrelloJobOutcome {
    TTrelloError error = teNone;
    std::optional<TrelloScanResult> scan;
    QList<TrelloWriteSent> writes;
    QList<TrelloTaskCheckLists> checkLists;
    QString refreshedCardLink;
    std::optional<TrelloCardUpdate> refreshedCard;
};

// A queued job. The queue and the worker share it, so the worker never loses it under its feet.
struct TTrelloTask : TrelloJobResult {
    TTrelloTaskSettings request;
    std::atomic<bool> stop{false};
    std::uint64_t generation = 0;
    // Prepared on the window's thread when the job starts; read by the worker only.
    TrelloScanInput scanInput;
    QList<TrelloWriteSent> toSend;                   // write-backs with their card resolved
    QList<std::pair<QString, QString>> cardsOfTasks; // task uid, card id (empty: not in the mirror)
    QStringList linksOfTasks;                        // the card link of each of them
    QString refreshCardId;
    // A card the job needs is not in the mirror: the boards are scanned first (scanInput).
    bool scanFirst = false;
};

// The Trello job queue: one job at a time on a worker thread, fed by the sync timer, the user's
// commands and write-backs. The worker only sends requests and reads replies: the mirror, the
// queue and the write-backs are read when a job starts and changed when it ends, both on the
// window's thread. A sign-out or abort raises the generation, so a job ending late changes nothing.
class TrelloJobs final : public TrelloJobQueue {
public:
    static constexpr int FirstSyncMs = 45000;
    static constexpr int SyncMs = 300000;
    static constexpr int WriteSoonMs = 15000;

    explicit TrelloJobs(TQVL_Trello& client, TrelloHttpLimits limits = {});
    ~TrelloJobs() override;
    TrelloJobs(const TrelloJobs&) = delete;
    TrelloJobs& operator=(const TrelloJobs&) = delete;

    // --- TrelloJobQueue ---
    bool HasQueuedJobs() const override { return !TaskList.isEmpty(); }
    bool JobRunning() const override { return ActiveTask != nullptr; }
    void RunNextTask() override;
    void AbortAll() override;

    void AddNewTask(const TTrelloTaskSettings& newTrelloTask);
    // The client keeps the write-back; a write job is queued unless one is.
    void AddNewWriteTask(const TTrelloWrite& nTask);
    void AbortTasks(TTrelloTaskType nKind);
    // Sign-out: waiting jobs go, the running one stops and its results are ignored.
    void ProfileCleared();
    // The sync timer's tick; the window's timer calls it.
    void TimerSyncTimer();
    // Sign-in or card creation has ended its nested wait: a result held meanwhile is applied.
    void NestedRequestEnded();
    int SyncInterval() const { return syncInterval_; }
    bool AbortAllRaised() const { return abortAll_.load(); }

    const QList<std::shared_ptr<TTrelloTask>>& Jobs() const { return TaskList; }
    std::uint64_t Generation() const { return generation_; }

    // Every job that ended and was applied, with its outcome (the notices and pages join here).
    std::function<void(const TTrelloTask& job)> JobFinished;
    // The timer's interval changed (the window restarts its timer with it).
    std::function<void(int intervalMs)> SyncIntervalChanged;
    // A check-list job brought the lists of a task's card.
    std::function<void(const QString& taskUID, const QList<TrelloCheckListReply>& lists)> CheckListsFetched;

private:
    void SetSyncInterval(int ms);
    bool HasQueued(TTrelloTaskType kind) const;
    void Start(const std::shared_ptr<TTrelloTask>& job);
    void Prepare(TTrelloTask& job);
    void TaskFinished(const std::shared_ptr<TTrelloTask>& job, const TrelloJobOutcome& outcome);
    void Apply(TTrelloTask& job, const TrelloJobOutcome& outcome);

    TQVL_Trello& client_;
    TrelloHttpLimits limits_;
    QList<std::shared_ptr<TTrelloTask>> TaskList;
    std::shared_ptr<TTrelloTask> ActiveTask;
    QThread* worker_ = nullptr;
    std::atomic<bool> abortAll_{false};
    std::uint64_t generation_ = 1;
    int syncInterval_ = FirstSyncMs;
    // Receives the worker's end of job on the window's thread; gone with the queue.
    std::unique_ptr<QObject> receiver_;
    struct Deferred {
        std::shared_ptr<TTrelloTask> job;
        TrelloJobOutcome outcome;
    };
    std::optional<Deferred> deferred_;
};

// Folds the pending write-backs: per task and card the newest value of each part wins; entries
// with nothing to send go. The pending list keeps the folded entries (oldest first); the list to
// send is newest first.
QList<TTrelloWrite> GetMergedWriteList(QList<TTrelloWrite>& pending);

// The worker's half of a job: requests only, on plain values.
TrelloJobOutcome RunTrelloJob(const TTrelloTask& job, TrelloApi& api);
