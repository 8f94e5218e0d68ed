// Playback in the viewer at its default size inside the real editor: frames rendered and
// frames skipped per second while a show plays in real time over a large picture, along a
// pan-and-zoom path and the same path rotated, on one render thread and on two. Not a
// test: scripts/bench-viewer.sh runs it.
//   panoglide_viewer_playback_bench PICTURE SCRATCH_FOLDER [SECONDS]
#include <cstdio>
#include <cstdlib>
#include <set>

#include "Doc.h"
#include "Main.h"
#include "Settings.h"
#include "UserFeedback.h"
#include "View.h"

namespace {

// Sits in the timeline's slot in front of the real timeline, which playback asks once a
// step to keep the cursor in view: it sees every step and the frame the next step renders,
// and passes everything on, so the timeline's own repaint is part of each step.
class StepCounter : public TimelineSlot {
public:
    void KeepCursorVisible() override {
        ++steps;
        shown.insert(show->currentTime < length ? show->currentTime : length);
        if (timeline) timeline->KeepCursorVisible();
    }
    int FramesPer60Pixels() const override { return timeline ? timeline->FramesPer60Pixels() : 30; }
    int TimeAtWindowX(int x) const override { return timeline ? timeline->TimeAtWindowX(x) : 0; }
    void* WindowHandle() const override { return timeline ? timeline->WindowHandle() : nullptr; }

    TimelineSlot* timeline = nullptr;
    const CDoc* show = nullptr;
    int steps = 0;
    int length = 0;
    std::set<int> shown;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PICTURE SCRATCH_FOLDER [SECONDS]\n", argv[0]);
        return 2;
    }
    const double seconds = argc > 3 ? std::atof(argv[3]) : 5.0;
    SetSettingsFolder(argv[2]);
    StartPlatform(GetModuleHandleA(nullptr), "Panoglide", 101);
    SetBeepFunction([] {});

    CDoc show;
    show.ShowPicError = false;
    show.DraftRender = false;
    show.LoadPicture(MakeFileRef(argv[1]), 0, 0);
    if (show.loadStatus != kLoadDone) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    show.frameRate = 2997;
    show.length = static_cast<int>(seconds * show.frameRate / 100);

    StepCounter counter;
    counter.length = show.length;
    counter.show = &show;
    if (!OpenMainWindow(show) || !TheViewerWindow()) {
        std::fprintf(stderr, "the editor did not open\n");
        return 1;
    }
    counter.timeline = gTimelineSlot;
    gTimelineSlot = &counter;
    int aw = 0, ah = 0;
    TheViewerWindow()->ClientSize(&aw, &ah);
    std::printf("picture %dx%d, viewer picture area %dx%d, %d frames at %.2f fps\n", show.workingPicture.Width(),
                show.workingPicture.Height(), aw, ah - 25, show.length, show.frameRate / 100.0);

    int failures = 0;
    for (const bool rotate : {false, true}) {
        // From the whole picture (key 0 as loading made it) to a third of its width, off centre.
        KeyFrame end = show.keys[0];
        end.x = static_cast<float>(show.workingPicture.Width() * 0.62);
        end.y = static_cast<float>(show.workingPicture.Height() * 0.56);
        end.width = static_cast<float>(show.workingPicture.Width() * 0.3);
        end.rotZ = rotate ? 40.0f : 0.0f;
        end.time = show.length;
        show.keys[1] = end;
        show.keyCount = 2;
        show.workingPicture.useGeneralTransform = show.NeedsGeneralTransform(0);
        for (const int threads : {1, 2}) {
            show.MultiProcess = threads == 2;
            counter.steps = 0;
            counter.shown = {0};
            show.currentTime = 0;
            const int64_t start = Counter();
            TheViewerWindow()->Play(1);
            const double elapsed = double(Counter() - start) / double(CounterFrequency());
            if (show.currentTime != show.length) ++failures;
            const int shown = static_cast<int>(counter.shown.size());
            const int skipped = show.length + 1 - shown;
            std::printf(
                "%-6s %d thread%s  %5.2f s  renders %5d (%6.1f/s)  frames shown %5d (%6.1f/s)  "
                "skipped %5d (%6.1f/s)\n",
                rotate ? "rotate" : "pan", threads, threads == 1 ? " " : "s", elapsed, counter.steps,
                counter.steps / elapsed, shown, shown / elapsed, skipped, skipped / elapsed);
        }
    }
    gTimelineSlot = counter.timeline;
    CloseMainWindow();
    StopPlatform();
    return failures ? 1 : 0;
}
