// The graph thread's bounded waits: a job that hangs costs its caller one bounded wait, and
// nothing after it waits again, the worker's owner going away included.
#include <gtest/gtest.h>

#include <windows.h>

#include "GraphWorker.h"

namespace keyloom {
namespace {

TEST(GraphWorker, RunsJobsInTurnOnAThreadOfItsOwn) {
    GraphWorker worker;
    DWORD thread = 0;
    int order = 0;
    EXPECT_TRUE(worker.Run(
        [&] {
            thread = GetCurrentThreadId();
            order = order * 10 + 1;
        },
        10000));
    EXPECT_TRUE(worker.Run([&] { order = order * 10 + 2; }, 10000));
    EXPECT_NE(thread, 0u);
    EXPECT_NE(thread, GetCurrentThreadId());
    EXPECT_EQ(order, 12);
    EXPECT_TRUE(worker.Run([] { throw 1; }, 10000));  // a job's exception stays on its thread
    EXPECT_FALSE(worker.abandoned());
}

TEST(GraphWorker, AJobThatHangsAbandonsTheWorkerAndNothingWaitsForItAgain) {
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(release);
    {
        GraphWorker worker;
        EXPECT_FALSE(worker.Run([release] { WaitForSingleObject(release, INFINITE); }, 50));
        EXPECT_TRUE(worker.abandoned());
        bool ran = false;
        EXPECT_FALSE(worker.Run([&] { ran = true; }, 10000));
        EXPECT_FALSE(ran);
        // Leaving the scope must not wait for the hung job: if it did, this test would hang.
    }
    // The abandoned thread ends on its own; the event stays open for it.
    SetEvent(release);
}

}  // namespace
}  // namespace keyloom
