// The render worker: one thread kept across frames, its idle exit and restart, a second
// caller refused while it is busy, and two-thread frames equal to one-thread frames byte
// for byte however many are rendered and from however many callers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CDib.h"
#include "RenderFixtures.h"
#include "RenderWorker.h"

namespace {

// A worker for one test. A Windows worker thread leaves by itself and may still be on its
// way out of its worker when the test ends, so those workers are never destroyed; elsewhere
// they are destroyed at program end, which stops and joins their threads.
RenderWorker& NewWorker(int idleMilliseconds, RenderWorker::ThreadStart start = StartWorkerThread) {
    static std::vector<std::unique_ptr<RenderWorker>> owned;
    auto* worker = new RenderWorker(idleMilliseconds, start);
    if (!WorkerThread::kLeavesByItself) owned.emplace_back(worker);
    return *worker;
}

// Waits, at most 10 s, for the worker's thread to leave.
bool LeavesWithinTenSeconds(RenderWorker& worker) {
    for (int i = 0; i < 1000 && worker.Serving(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !worker.Serving();
}

struct Record {
    std::thread::id thread;
    int runs = 0;
};

void Note(void* context) {
    auto* r = static_cast<Record*>(context);
    r->thread = std::this_thread::get_id();
    ++r->runs;
}

TEST(RenderWorker, OneThreadRunsEveryJobOfConsecutiveCallers) {
    RenderWorker& worker = NewWorker(60000);
    std::thread::id first;
    for (int i = 0; i < 200; ++i) {
        Record r;
        ASSERT_TRUE(worker.Post(Note, &r)) << i;
        worker.WaitDone();
        ASSERT_EQ(r.runs, 1) << i;
        EXPECT_NE(r.thread, std::this_thread::get_id());
        if (i == 0) first = r.thread;
        EXPECT_EQ(r.thread, first) << i;
    }
    EXPECT_EQ(worker.ThreadsStarted(), 1);
    EXPECT_TRUE(worker.Serving());
}

TEST(RenderWorker, LeavesWhenIdleAndStartsAgainForTheNextJob) {
    RenderWorker& worker = NewWorker(20);
    for (int round = 1; round <= 3; ++round) {
        Record r;
        ASSERT_TRUE(worker.Post(Note, &r));
        worker.WaitDone();
        EXPECT_EQ(r.runs, 1);
        EXPECT_EQ(worker.ThreadsStarted(), round);
        ASSERT_TRUE(LeavesWithinTenSeconds(worker)) << round;
    }
    // Jobs posted as the idle time runs out are run, by the old thread or a new one.
    for (int i = 0; i < 50; ++i) {
        Record r;
        ASSERT_TRUE(worker.Post(Note, &r));
        worker.WaitDone();
        ASSERT_EQ(r.runs, 1) << i;
        std::this_thread::sleep_for(std::chrono::microseconds(400 * (i % 5) + 19000));
    }
}

struct Gate {
    std::atomic<bool> entered{false}, open{false};
};

void WaitAtGate(void* context) {
    auto* g = static_cast<Gate*>(context);
    g->entered = true;
    while (!g->open) std::this_thread::yield();
}

TEST(RenderWorker, RefusesOtherCallersWhileBusyAndWhenNoThreadCanStart) {
    RenderWorker& worker = NewWorker(60000);
    Gate gate;
    ASSERT_TRUE(worker.Post(WaitAtGate, &gate));
    while (!gate.entered) std::this_thread::yield();
    bool refused = false;
    std::thread other([&] {
        Record r;
        refused = !worker.Post(Note, &r);
    });
    other.join();
    EXPECT_TRUE(refused);
    gate.open = true;
    worker.WaitDone();
    // Free again once the job is seen done.
    Record r;
    ASSERT_TRUE(worker.Post(Note, &r));
    worker.WaitDone();
    EXPECT_EQ(r.runs, 1);

    RenderWorker& threadless = NewWorker(60000, [](RenderWorker&, WorkerThread&) { return false; });
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(threadless.Post(Note, &r)) << i;
    EXPECT_EQ(threadless.ThreadsStarted(), 0);
    EXPECT_FALSE(threadless.Serving());
}

// Lower half on the worker, upper half on the caller.
const RenderSettings kTwoThreads{true, false};

// A path of windows over the picture, as consecutive frames of a show would ask for.
Window FrameWindow(int i, bool general) {
    const float t = static_cast<float>(i);
    Window win{10 + 0.7f * t, 5 + 0.3f * t, 250 - t, 170 - 0.6f * t};
    if (general) {
        win.rotZ = 3 * t;
        win.rotX = t - 20;
        win.rotY = 15 - t;
    }
    return win;
}

TEST(TwoThreads, ManyConsecutiveFramesEqualOneThreadFrames) {
    CDib source(300, 200, 24);
    FillRandom(source, 29);
    for (bool general : {false, true}) {
        source.useGeneralTransform = general;
        for (int i = 0; i < 60; ++i) {
            const Window win = FrameWindow(i, general);
            const int code = i % 3 == 0 ? 0 : 9 + i % 3;  // all rows, field 0, field 1
            CDib one(90, 61, 32), two(90, 61, 32);
            FillRandom(one, 100 + i);
            FillRandom(two, 100 + i);
            RenderWithThreads(source, one, win, 100, code, false);
            RenderTransformed(source, &two, win, 100, FieldOfCode(code), kTwoThreads);
            ASSERT_EQ(AllBytes(one), AllBytes(two)) << (general ? "rotated " : "axis-aligned ") << i;
        }
    }
    EXPECT_TRUE(TheRenderWorker().Serving());
}

TEST(TwoThreads, CallersOnTwoThreadsBothGetTheirFrames) {
    CDib source(300, 200, 32);
    FillRandom(source, 31);
    constexpr int kFrames = 40;
    // The expected frames, one thread, before the callers start.
    std::vector<std::vector<uint8_t>> expected[2];
    for (int caller = 0; caller < 2; ++caller) {
        for (int i = 0; i < kFrames; ++i) {
            CDib one(64 + 8 * caller, 48, 32);
            RenderWithThreads(source, one, FrameWindow(i + 50 * caller, false), 100, 0, false);
            expected[caller].push_back(AllBytes(one));
        }
    }
    int mismatches[2] = {0, 0};
    auto renderAll = [&](int caller) {
        for (int i = 0; i < kFrames; ++i) {
            CDib two(64 + 8 * caller, 48, 32);
            const Window win = FrameWindow(i + 50 * caller, false);
            RenderTransformed(source, &two, win, 100, FieldChoice::WholeFrame(), kTwoThreads);
            if (AllBytes(two) != expected[caller][i]) ++mismatches[caller];
        }
    };
    std::thread a(renderAll, 0), b(renderAll, 1);
    a.join();
    b.join();
    EXPECT_EQ(mismatches[0], 0);
    EXPECT_EQ(mismatches[1], 0);
}

}  // namespace
