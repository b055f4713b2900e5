#include "online/TrelloJobs.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/store/ProcessObjects.h"
#include "online/TrelloClient.h"
#include "tests/online/TrelloTestFixture.h"
#include "tests/support/RunEventLoopUntil.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace {

TTrelloWrite TitleWrite(const QString& title) {
    TTrelloWrite write;
    write.TaskUID = u"t1"_s;
    write.CardUID = u"https://trello.com/c/Sh1"_s;
    write.TitleSet = true;
    write.TitleString = title;
    return write;
}

// A signed-in client with one board and one card, its job queue on the fake server.
class TrelloJobsTest : public TrelloServerTest {
protected:
    TrelloJobsTest() {
        client.SetConsumer(QString::fromLatin1(kKey), QString::fromLatin1(kConsumerSecret));
        client.SetSettings(QString::fromLatin1(kToken), QString::fromLatin1(kTokenSecret), u"Ann"_s, u"ann"_s,
                           u"m1"_s);
        TrelloBoardRecord board;
        board.id = u"b1"_s;
        board.activeSync = true;
        board.cards = {TrelloCardRecord{u"c1"_s, u"b1"_s, u"Old"_s, u"Sh1"_s, {}, {}, {}, false, {}}};
        client.AppendBoard(board);
        client.SetBlockTimer(false);
        client.ProfileCleared = [this] { jobs.ProfileCleared(); };
        client.NestedRequestEnded = [this] { jobs.NestedRequestEnded(); };
        jobs.JobFinished = [this](const TTrelloTask& job) { finished.append({job.pTaskType, job.pError}); };
        server.SetRoute("PUT", "/1/cards/c1", 200, "{}");
        server.SetRoute("GET", "/1/members/me/boards", 200, R"([{"id":"b1","name":"One"}])");
        server.SetRoute("GET", "/1/boards/b1/labels", 200, "[]");
        server.SetRoute("GET", "/1/boards/b1/cards", 200, R"([{"id":"c1","shortLink":"Sh1","name":"New"}])");
        server.SetRoute("GET", "/1/boards/b1/lists", 200, "[]");
    }
    ~TrelloJobsTest() override { AppClosing = false; }

    // Runs the event loop until no Trello job runs.
    bool RunUntilIdle() {
        return RunEventLoopUntil([this] { return !jobs.JobRunning(); });
    }

    void QueueWrites(const QStringList& titles) {
        for (const QString& title : titles)
            jobs.AddNewWriteTask(TitleWrite(title));
    }

    ScopedProcessObjects objects_;
    TQVL_Trello client{server.Addresses(), ShortLimits()};
    TrelloJobs jobs{client, ShortLimits()};
    QList<TrelloJobResult> finished;
};

TEST_F(TrelloJobsTest, WriteBacksOfOneTaskFoldIntoOnePutWithTheNewestValues) {
    QueueWrites({u"A"_s, u"B"_s});
    TTrelloWrite labels;
    labels.TaskUID = u"t1"_s;
    labels.CardUID = u"https://trello.com/c/Sh1"_s;
    labels.SetLabels = true;
    jobs.AddNewWriteTask(labels);
    QueueWrites({u"C"_s});
    // A write job waits for the timer, which ticks sooner now.
    EXPECT_EQ(jobs.SyncInterval(), TrelloJobs::WriteSoonMs);
    EXPECT_EQ(jobs.Jobs().size(), 1);
    EXPECT_FALSE(jobs.JobRunning());

    jobs.RunNextTask();
    ASSERT_TRUE(RunUntilIdle());

    ASSERT_EQ(server.CountOf("PUT", "/1/cards/c1"), 1);
    const QByteArray body = server.Requests().at(0).body;
    EXPECT_TRUE(body.contains("name=C")) << body.constData();
    EXPECT_TRUE(body.contains("idLabels=")) << body.constData();
    EXPECT_TRUE(server.Requests().at(0).signatureValid);
    EXPECT_TRUE(client.PendingWrites().isEmpty());
    EXPECT_EQ(client.FindCardByLink(u"https://trello.com/c/Sh1"_s)->Title, u"C"_s);
    ExpectNoSecretsSent();
}

TEST_F(TrelloJobsTest, MergeFoldsPerTaskAndCardAndDropsEmptyOnes) {
    QList<TTrelloWrite> pending{TitleWrite(u"A"_s), TitleWrite(u"B"_s)};
    TTrelloWrite other = TitleWrite(u"X"_s);
    other.TaskUID = u"t2"_s;
    pending.insert(1, other);
    TTrelloWrite empty;
    empty.TaskUID = u"t3"_s;
    pending.append(empty);

    const QList<TTrelloWrite> send = GetMergedWriteList(pending);
    ASSERT_EQ(send.size(), 2);
    EXPECT_EQ(send.at(0).TitleString, u"B"_s); // newest first
    EXPECT_EQ(send.at(1).TitleString, u"X"_s);
    EXPECT_EQ(pending.size(), 2);
}

TEST_F(TrelloJobsTest, ManyWriteBacksFoldQuickly) {
    // Two write-backs per task: a title, then labels. Folded, each task has one with both.
    constexpr int kTasks = 50000;
    QList<TTrelloWrite> pending;
    for (const bool labels : {false, true}) {
        for (int i = 0; i < kTasks; ++i) {
            TTrelloWrite write = TitleWrite(u"T"_s + QString::number(i));
            write.TaskUID = u"t"_s + QString::number(i);
            write.TitleSet = !labels;
            write.SetLabels = labels;
            pending.append(write);
        }
    }
    QElapsedTimer timer;
    timer.start();
    const QList<TTrelloWrite> send = GetMergedWriteList(pending);
    // Folded each against all older ones, they took tens of seconds.
    EXPECT_LT(timer.elapsed(), 10000) << "folding must not grow with the square of the write-backs";
    ASSERT_EQ(send.size(), kTasks);
    EXPECT_EQ(pending.size(), kTasks);
    EXPECT_EQ(send.first().TaskUID, u"t49999"_s); // newest first
    EXPECT_TRUE(send.first().TitleSet && send.first().SetLabels);
    EXPECT_EQ(send.first().TitleString, u"T49999"_s);
    EXPECT_EQ(pending.first().TaskUID, u"t0"_s);
}

// The close stops a job that waits for its reply, without waiting for the request's timeout.
TEST_F(TrelloJobsTest, AStopEndsAJobWaitingForItsReplyAtOnce) {
    TrelloHttpLimits slow;
    slow.transferTimeout = std::chrono::seconds(30);
    slow.wholeTimeout = std::chrono::seconds(30);
    server.SetRoute("GET", "/1/members/me/boards",
                    FakeTrelloServer::Route{200, {}, FakeTrelloServer::Behaviour::Hang});
    QElapsedTimer timer;
    {
        TrelloJobs closing(client, slow);
        TTrelloTaskSettings scan;
        scan.TaskType = ttUpdateTrelloBoards;
        closing.AddNewTask(scan);
        ASSERT_TRUE(closing.JobRunning());
        ASSERT_TRUE(RunEventLoopUntil([this] { return server.CountOf("GET", "/1/members/me/boards") == 1; }));
        timer.start();
    }
    EXPECT_LT(timer.elapsed(), 5000);
}

// How Trello's answer to a write-back decides its fate, and whether one retry follows at once:
// any status but 200 keeps it pending; only a refused token is an error that is retried at once.
TEST_F(TrelloJobsTest, AFailedWriteBackIsRetriedOnceAndKeptOrDroppedByItsAnswer) {
    struct Case {
        int status;
        int expectedPuts; // the job and its immediate retry, or the job alone
        bool kept;
        TTrelloError error;
    };
    const Case cases[] = {
        {500, 1, true, teNone},         // the server may take it later
        {429, 1, true, teNone},         // asked too often: later
        {401, 2, true, teUnauthorized}, // the token was refused: a real error, kept
        {404, 1, true, teNone},         // kept; once the card leaves the mirror, it is dropped
        {400, 1, true, teNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        server.ClearRequests();
        finished.clear();
        while (!client.PendingWrites().isEmpty())
            client.RemoveWrite(client.PendingWrites().first());
        server.SetRoute("PUT", "/1/cards/c1", c.status, "no");
        QueueWrites({u"A"_s});
        jobs.RunNextTask();
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(server.CountOf("PUT", "/1/cards/c1"), c.expectedPuts);
        EXPECT_EQ(client.PendingWrites().size(), c.kept ? 1 : 0);
        ASSERT_FALSE(finished.isEmpty());
        EXPECT_EQ(finished.first().pError, c.error);
        EXPECT_EQ(client.FindCardByLink(u"https://trello.com/c/Sh1"_s)->Title, u"Old"_s);
    }
}

// A check-list job whose card the mirror does not know yet scans the boards first, and reports
// the card missing only when the scan did not bring it either.
TEST_F(TrelloJobsTest, ACheckListJobForACardNotInTheMirrorScansFirst) {
    server.SetRoute(
        "GET", "/1/boards/b1/cards", 200,
        R"([{"id":"c1","shortLink":"Sh1","name":"Old"},{"id":"c2","shortLink":"Nw2","name":"New"}])");
    server.SetRoute(
        "GET", "/1/cards/c2/checklists", 200,
        R"([{"id":"k1","name":"Steps","checkItems":[{"id":"i1","name":"One","state":"complete"}]}])");
    QStringList fetched;
    jobs.CheckListsFetched = [&fetched](const QString& taskUID, const QList<TrelloCheckListReply>& lists) {
        fetched.append(taskUID + u':' + QString::number(lists.size()));
    };
    struct Case {
        const char* link;
        TTrelloError error;
        QStringList fetched;
        int checkListRequests;
    };
    const Case cases[] = {
        {"https://trello.com/c/Nw2", teNone, {u"t9:1"_s}, 1},
        {"https://trello.com/c/Nowhere", teCardNotFound, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        server.ClearRequests();
        finished.clear();
        fetched.clear();
        TTrelloTaskSettings request;
        request.TaskType = ttTasksCheckList;
        request.CardLink = QString::fromLatin1(c.link);
        request.TaskUID = u"t9"_s;
        request.TaskUIDs = {u"t9"_s};
        jobs.AddNewTask(request);
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(server.CountOf("GET", "/1/members/me/boards"), 1);
        EXPECT_EQ(server.CountOf("GET", "/1/cards/c2/checklists"), c.checkListRequests);
        EXPECT_EQ(fetched, c.fetched);
        ASSERT_FALSE(finished.isEmpty());
        EXPECT_EQ(finished.first().pError, c.error);
        EXPECT_NE(client.FindCardByLink(u"https://trello.com/c/Nw2"_s), nullptr) << "the scan is kept";
    }
}

// A check-list job whose card the mirror does not know yet, when Trello answers a request of the
// scan before it with another status than 200: the card may stand in what did not come, so the
// job says the data did not come rather than that the card is missing.
TEST_F(TrelloJobsTest, ACheckListJobWhoseScanWasAnsweredWithAStatusDoesNotCallTheCardMissing) {
    struct Case {
        const char* name;
        QByteArray path;
        int status;
        QByteArray body;
    };
    const Case cases[] = {
        {"cards 400", "/1/boards/b1/cards", 400, "invalid id"},
        {"cards 403", "/1/boards/b1/cards", 403, "forbidden"},
        {"cards 404", "/1/boards/b1/cards", 404, "not found"},
        {"cards 429", "/1/boards/b1/cards", 429, "later"},
        {"cards 500", "/1/boards/b1/cards", 500, "oops"},
        {"cards 503", "/1/boards/b1/cards", 503, "busy"},
        // Only the boards the mirror knows are scanned then; the card may be on another.
        {"boards 500", "/1/members/me/boards", 500, "oops"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetRoute("GET", "/1/members/me/boards", 200, R"([{"id":"b1","name":"One"}])");
        server.SetRoute("GET", "/1/boards/b1/cards", 200, R"([{"id":"c1","shortLink":"Sh1","name":"New"}])");
        server.SetRoute("GET", c.path, c.status, c.body);
        server.ClearRequests();
        finished.clear();
        TTrelloTaskSettings request;
        request.TaskType = ttTasksCheckList;
        request.CardLink = u"https://trello.com/c/Nw2"_s;
        request.TaskUID = u"t9"_s;
        request.TaskUIDs = {u"t9"_s};
        jobs.AddNewTask(request);
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(server.CountOf("GET", c.path), 1);
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished.first().pError, teOnGetData);
    }
}

// A check-list request answered with another status than 200 skips that task only: the next
// task's lists still come. A job of one task then brought nothing, and says so; a job of several
// tells only a refused token or a reply that cannot be read.
TEST_F(TrelloJobsTest, ACheckListStatusOtherThan200SkipsOnlyThatTask) {
    struct Case {
        int status;
        QByteArray body;
        TTrelloError oneTask;
        TTrelloError twoTasks;
    };
    const Case cases[] = {
        {400, "bad", teOnGetData, teNone},
        {403, "forbidden", teOnGetData, teNone},
        {404, "gone", teOnGetData, teNone},
        {429, "later", teOnGetData, teNone},
        {500, "oops", teOnGetData, teNone},
        {503, "busy", teOnGetData, teNone},
        {401, "invalid token", teUnauthorized, teUnauthorized},
        {200, "not json", teOnGetData, teOnGetData},
    };
    server.SetRoute("GET", "/1/cards/c2/checklists", 200, R"([{"id":"k1","name":"Steps","checkItems":[]}])");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        server.SetRoute("GET", "/1/cards/c1/checklists", c.status, c.body);
        TTrelloTask job;
        job.request.TaskType = ttTasksCheckList;
        job.cardsOfTasks = {{u"t1"_s, u"c1"_s}};
        job.linksOfTasks = {u"https://trello.com/c/Sh1"_s};
        TrelloJobOutcome outcome = RunTrelloJob(job, api);
        EXPECT_EQ(outcome.error, c.oneTask) << "one task";
        EXPECT_TRUE(outcome.checkLists.isEmpty());

        job.cardsOfTasks.append({u"t2"_s, u"c2"_s});
        job.linksOfTasks.append(u"https://trello.com/c/Sh2"_s);
        outcome = RunTrelloJob(job, api);
        EXPECT_EQ(outcome.error, c.twoTasks) << "two tasks";
        ASSERT_EQ(outcome.checkLists.size(), 1);
        EXPECT_EQ(outcome.checkLists.first().taskUID, u"t2"_s);
    }
}

TEST_F(TrelloJobsTest, AWriteBackWhoseCardLeftTheMirrorIsDroppedWithoutARequest) {
    TTrelloWrite write = TitleWrite(u"A"_s);
    write.CardUID = u"https://trello.com/c/Gone"_s;
    jobs.AddNewWriteTask(write);
    jobs.RunNextTask();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(server.CountOf("PUT", "/1/cards/c1"), 0);
    EXPECT_TRUE(client.PendingWrites().isEmpty());
}

TEST_F(TrelloJobsTest, AHungRequestEndsByItsTimeoutAndTheWriteBackStays) {
    server.SetRoute("PUT", "/1/cards/c1",
                    FakeTrelloServer::Route{200, {}, FakeTrelloServer::Behaviour::Hang});
    QueueWrites({u"A"_s});
    jobs.RunNextTask();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(client.PendingWrites().size(), 1);
    ASSERT_FALSE(finished.isEmpty());
    EXPECT_EQ(finished.first().pError, teOnWriteData);
}

// A sign-out while the scan hangs: the job ends by its timeout, its late result changes nothing,
// and after a new sign-in the queue runs again.
TEST_F(TrelloJobsTest, SignOutInTheMiddleOfAScanIgnoresItsResultAndLaterJobsRun) {
    server.SetRoute("GET", "/1/boards/b1/cards",
                    FakeTrelloServer::Route{200, {}, FakeTrelloServer::Behaviour::Hang});
    jobs.TimerSyncTimer();
    ASSERT_TRUE(jobs.JobRunning());
    const std::uint64_t before = jobs.Generation();

    client.RemoveProfile();
    EXPECT_GT(jobs.Generation(), before);
    EXPECT_TRUE(jobs.JobRunning()); // never freed under the worker
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(client.BoardsList().isEmpty()); // the late scan did not bring the boards back
    EXPECT_TRUE(finished.isEmpty());

    server.SetRoute("GET", "/1/boards/b1/cards", 200, R"([{"id":"c1","shortLink":"Sh1","name":"New"}])");
    client.SetSettings(QString::fromLatin1(kToken), QString::fromLatin1(kTokenSecret), u"Ann"_s, u"ann"_s,
                       u"m1"_s);
    TTrelloTaskSettings scan;
    scan.TaskType = ttUpdateTrelloBoards;
    scan.FullScan = true;
    jobs.AddNewTask(scan);
    ASSERT_TRUE(jobs.JobRunning());
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.first().pError, teNone);
    ASSERT_EQ(client.BoardsList().size(), 1);
    EXPECT_EQ(client.FindCardByLink(u"https://trello.com/c/Sh1"_s)->Title, u"New"_s);
}

TEST_F(TrelloJobsTest, AbortAllStopsBetweenRequestsAndNothingIsAppliedOrStartedAfter) {
    server.SetRoute("GET", "/1/members/me/boards",
                    FakeTrelloServer::Route{200, {}, FakeTrelloServer::Behaviour::Hang});
    jobs.TimerSyncTimer();
    ASSERT_TRUE(jobs.JobRunning());
    jobs.AbortAll();
    ASSERT_TRUE(RunUntilIdle());
    // The boards request timed out; the stop mark kept the board requests from being sent.
    EXPECT_EQ(server.CountOf("GET", "/1/boards/b1/cards"), 0);
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_EQ(client.FindCardByLink(u"https://trello.com/c/Sh1"_s)->Title, u"Old"_s);

    TTrelloTaskSettings scan;
    jobs.AddNewTask(scan);
    EXPECT_FALSE(jobs.JobRunning());
}

TEST_F(TrelloJobsTest, AScanTokenRefusalIsReportedAsUnauthorizedAndKeepsTheMirror) {
    for (const char* path :
         {"/1/members/me/boards", "/1/boards/b1/labels", "/1/boards/b1/cards", "/1/boards/b1/lists"})
        server.SetRoute("GET", path, 401, "invalid token");
    TTrelloTaskSettings scan;
    jobs.AddNewTask(scan);
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.first().pError, teUnauthorized);
    EXPECT_EQ(client.FindCardByLink(u"https://trello.com/c/Sh1"_s)->Title, u"Old"_s);
}

// Where a job ends when a request fails. An error raised in a scan (no answer, or one that cannot
// be read) ends it there: no later board is asked and nothing is saved, also after a refused token.
// A status other than 200 only skips its step, yet the sync does not read as a success.
TEST_F(TrelloJobsTest, AnErrorRaisedInAScanEndsItAndNothingIsSaved) {
    using B = FakeTrelloServer::Behaviour;
    struct Failure {
        QByteArray path;
        FakeTrelloServer::Route route;
    };
    struct Case {
        const char* name;
        QList<Failure> failures;
        TTrelloError error;
        bool secondBoardAsked;
        bool saved;
    };
    const Case cases[] = {
        {"unreadable labels",
         {{"/1/boards/b1/labels", {200, "not json", B::Reply}}},
         teOnGetData,
         false,
         false},
        {"unreadable boards", {{"/1/members/me/boards", {200, "{}", B::Reply}}}, teOnGetData, false, false},
        {"cut reply", {{"/1/boards/b1/labels", {200, "[]", B::CloseMidReply}}}, teOnGetData, false, false},
        {"refused token, then no answer",
         {{"/1/boards/b1/labels", {401, "invalid token", B::Reply}},
          {"/1/boards/b1/cards", {200, {}, B::Hang}}},
         teOnGetData,
         false,
         false},
        {"refused token alone",
         {{"/1/boards/b1/labels", {401, "invalid token", B::Reply}}},
         teUnauthorized,
         true,
         true},
        {"server error", {{"/1/boards/b1/labels", {500, "oops", B::Reply}}}, teOnGetData, true, true},
    };
    TrelloBoardRecord second;
    second.id = u"b2"_s;
    second.activeSync = true;
    client.AppendBoard(second);
    QList<TSaveSettings> saves;
    SetSettingsSaveHandler([&saves](TSaveSettings kind) { saves.append(kind); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetRoute("GET", "/1/members/me/boards", 200,
                        R"([{"id":"b1","name":"One"},{"id":"b2","name":"Two"}])");
        server.SetRoute("GET", "/1/boards/b1/labels", 200, "[]");
        server.SetRoute("GET", "/1/boards/b1/cards", 200, R"([{"id":"c1","shortLink":"Sh1","name":"New"}])");
        for (const QByteArray part : {"labels", "cards", "lists"})
            server.SetRoute("GET", "/1/boards/b2/" + part, 200, "[]");
        for (const Failure& failure : c.failures)
            server.SetRoute("GET", failure.path, failure.route);
        server.ClearRequests();
        finished.clear();
        saves.clear();
        TTrelloTaskSettings scan;
        jobs.AddNewTask(scan);
        ASSERT_TRUE(RunUntilIdle());
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished.first().pError, c.error);
        EXPECT_EQ(server.CountOf("GET", "/1/boards/b2/labels"), c.secondBoardAsked ? 1 : 0);
        EXPECT_EQ(saves.contains(ssTrello), c.saved);
    }
    SetSettingsSaveHandler({});
}

// A write-back that raised an error or met a refused token stops its job: the next one is not
// sent and stays pending with it. Another status only keeps that one pending.
TEST_F(TrelloJobsTest, AWriteBackThatFailsStopsItsJobAndKeepsTheRestPending) {
    using B = FakeTrelloServer::Behaviour;
    struct Case {
        const char* name;
        FakeTrelloServer::Route route; // the answer to the first write-back sent
        TTrelloError error;
        int secondPuts;
        qsizetype pending;
    };
    const Case cases[] = {
        {"no answer", {200, {}, B::Hang}, teOnWriteData, 0, 2},
        {"cut reply", {200, "{}", B::CloseMidReply}, teOnWriteData, 0, 2},
        {"refused token", {401, "invalid token", B::Reply}, teUnauthorized, 0, 2},
        {"server error", {500, "oops", B::Reply}, teNone, 1, 1},
    };
    TrelloBoardRecord second;
    second.id = u"b2"_s;
    second.cards = {TrelloCardRecord{u"c2"_s, u"b2"_s, u"Other"_s, u"Sh2"_s, {}, {}, {}, false, {}}};
    client.AppendBoard(second);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearRequests();
        finished.clear();
        while (!client.PendingWrites().isEmpty())
            client.RemoveWrite(client.PendingWrites().first());
        server.SetRoute("PUT", "/1/cards/c1", 200, "{}");
        server.SetRoute("PUT", "/1/cards/c2", c.route);
        // The newest is sent first: the card c2's.
        jobs.AddNewWriteTask(TitleWrite(u"A"_s));
        TTrelloWrite other = TitleWrite(u"B"_s);
        other.TaskUID = u"t2"_s;
        other.CardUID = u"https://trello.com/c/Sh2"_s;
        jobs.AddNewWriteTask(other);
        jobs.RunNextTask();
        ASSERT_TRUE(RunUntilIdle());
        ASSERT_FALSE(finished.isEmpty());
        EXPECT_EQ(finished.first().pError, c.error);
        EXPECT_GE(server.CountOf("PUT", "/1/cards/c2"), 1);
        EXPECT_EQ(server.CountOf("PUT", "/1/cards/c1"), c.secondPuts);
        EXPECT_EQ(client.PendingWrites().size(), c.pending);
    }
}

TEST_F(TrelloJobsTest, TimerQueuesNoSecondScanAndNothingWhileBlocked) {
    client.SetBlockTimer(true);
    jobs.TimerSyncTimer();
    EXPECT_FALSE(jobs.JobRunning());
    EXPECT_EQ(jobs.SyncInterval(), TrelloJobs::FirstSyncMs);

    client.SetBlockTimer(false);
    jobs.TimerSyncTimer();
    ASSERT_TRUE(jobs.JobRunning());
    jobs.TimerSyncTimer();
    EXPECT_EQ(jobs.Jobs().size(), 1);
    EXPECT_EQ(jobs.SyncInterval(), TrelloJobs::SyncMs);
    ASSERT_TRUE(RunUntilIdle());
}

TEST_F(TrelloJobsTest, TheTimerSendsWriteBacksKeptFromAnEarlierRunBeforeItsScan) {
    client.AddWrite(TitleWrite(u"Restored"_s)); // as the settings file gives it back
    jobs.TimerSyncTimer();
    ASSERT_TRUE(RunUntilIdle());
    const QList<FakeTrelloServer::Request> requests = server.Requests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.first().method, "PUT");
    EXPECT_EQ(server.CountOf("GET", "/1/members/me/boards"), 1);
    EXPECT_TRUE(client.PendingWrites().isEmpty());
}

} // namespace
