#include "platform/TerminationSignals.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <csignal>

namespace {

// Runs the event loop until `count` reaches `wanted`, for a bounded number of rounds.
void ProcessEventsUntil(const int& count, int wanted) {
    for (int round = 0; round < 200 && count < wanted; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Another round after the signal has arrived, to catch a second emission.
void ProcessSomeEvents() {
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

class TerminationSignalsTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override { EnsureCoreApplication(); }
};

TEST_P(TerminationSignalsTest, SignalArrivesAsQtSignal) {
    TerminationSignals termination;
    ASSERT_TRUE(termination.IsInstalled());
    int requests = 0;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, [&requests] { ++requests; });

    ASSERT_EQ(::raise(GetParam()), 0); // without the handler this would end the test program
    EXPECT_EQ(requests, 0);            // nothing happens inside the handler itself
    ProcessEventsUntil(requests, 1);
    ProcessSomeEvents();
    EXPECT_EQ(requests, 1);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsTest, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& param) {
                             switch (param.param) {
                             case SIGTERM:
                                 return std::string("SIGTERM");
                             case SIGINT:
                                 return std::string("SIGINT");
                             default:
                                 return std::string("SIGHUP");
                             }
                         });

TEST(TerminationSignals, BurstBeforeTheLoopRunsGivesOneRequest) {
    EnsureCoreApplication();
    TerminationSignals termination;
    int requests = 0;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, [&requests] { ++requests; });
    ::raise(SIGTERM);
    ::raise(SIGINT);
    ::raise(SIGTERM);
    ProcessEventsUntil(requests, 1);
    ProcessSomeEvents();
    EXPECT_EQ(requests, 1);

    // A later signal is a new request.
    ::raise(SIGTERM);
    ProcessEventsUntil(requests, 2);
    EXPECT_EQ(requests, 2);
}

// The program installs the handlers before it loads its data: a signal during the load waits,
// can be seen without the event loop, and becomes the one request once the loop runs.
TEST(TerminationSignals, SignalBeforeTheLoopRunsIsSeenAsPendingUntilItIsDelivered) {
    EnsureCoreApplication();
    TerminationSignals termination;
    int requests = 0;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, [&requests] { ++requests; });
    EXPECT_FALSE(termination.Pending());

    ::raise(SIGTERM);
    EXPECT_TRUE(termination.Pending());
    EXPECT_TRUE(termination.Pending()); // asking takes nothing away
    EXPECT_EQ(requests, 0);

    ProcessEventsUntil(requests, 1);
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(termination.Pending());
}

TEST(TerminationSignals, OnlyOneObjectHoldsTheHandlers) {
    EnsureCoreApplication();
    TerminationSignals first;
    int firstRequests = 0;
    QObject::connect(&first, &TerminationSignals::terminationRequested, [&] { ++firstRequests; });
    {
        TerminationSignals second;
        EXPECT_FALSE(second.IsInstalled());
    }
    // The second one going away left the first one's handlers alone.
    ::raise(SIGTERM);
    ProcessEventsUntil(firstRequests, 1);
    EXPECT_EQ(firstRequests, 1);
}

TEST(TerminationSignals, PreviousHandlersComeBack) {
    EnsureCoreApplication();
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction saved[3];
    const int handled[] = {SIGTERM, SIGINT, SIGHUP};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(::sigaction(handled[i], &ignore, &saved[i]), 0);

    {
        TerminationSignals termination;
        ASSERT_TRUE(termination.IsInstalled());
    }
    for (int i = 0; i < 3; ++i) {
        struct sigaction now = {};
        ::sigaction(handled[i], nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN) << handled[i];
        ::sigaction(handled[i], &saved[i], nullptr);
    }

    // A new object can be installed again after the first is gone.
    TerminationSignals again;
    EXPECT_TRUE(again.IsInstalled());
}

} // namespace
