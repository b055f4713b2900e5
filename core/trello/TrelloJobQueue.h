#pragma once

// What the window needs of the Trello client's job queue: closing runs what is queued and waits
// for it. Until the client exists, NoTrelloJobs answers "nothing queued, nothing running".
class TrelloJobQueue {
public:
    virtual ~TrelloJobQueue() = default;
    virtual bool HasQueuedJobs() const = 0;
    virtual bool JobRunning() const = 0;
    virtual void RunNextTask() = 0;
    virtual void AbortAll() = 0;
};

class NoTrelloJobs final : public TrelloJobQueue {
public:
    bool HasQueuedJobs() const override { return false; }
    bool JobRunning() const override { return false; }
    void RunNextTask() override {}
    void AbortAll() override {}
};

// Stands in for the queue that the window creates later; until then, nothing queued or running.
class ForwardTrelloJobs final : public TrelloJobQueue {
public:
    TrelloJobQueue* target = nullptr;

    bool HasQueuedJobs() const override { return target && target->HasQueuedJobs(); }
    bool JobRunning() const override { return target && target->JobRunning(); }
    void RunNextTask() override {
        if (target)
            target->RunNextTask();
    }
    void AbortAll() override {
        if (target)
            target->AbortAll();
    }
};
