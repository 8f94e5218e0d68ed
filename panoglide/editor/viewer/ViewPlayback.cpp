// Playback in the viewer: a loop inside the call that renders one frame a step and jumps
// the current time to where the high-resolution counter says it should be, so frames are
// skipped rather than played slowly. Between steps it takes one message from the queue and
// dispatches nothing.
#include "Doc.h"
#include "View.h"

void ViewerWindow::Play(int direction) {
    playDirection_ = direction;
    ShowTransport();
    if (direction == 0) return;
    endTime_ = show_.length;
    show_.currentTime = PlayStartTime(show_.currentTime, endTime_);
    startTime_ = show_.currentTime;
    startCounter_ = Counter();
    RunPlayback();
    show_.GoToTime(show_.currentTime, true);
}

void ViewerWindow::ShowTransport() {
    TakeWindowSurface(window_);
    buttons_[kPlayBackwardsButton].SetState(playDirection_ < 0 ? ImageButton::kActive : ImageButton::kNormal);
    buttons_[kStopButton].SetState(ImageButton::kNormal);
    buttons_[kPlayButton].SetState(playDirection_ > 0 ? ImageButton::kActive : ImageButton::kNormal);
    for (int b = kPlayBackwardsButton; b <= kPlayButton; ++b) buttons_[b].Draw();
    ReleaseWindowSurface(window_);
}

void ViewerWindow::RunPlayback() {
    while (playDirection_ != 0) {
        if (show_.currentTime < 0 || show_.currentTime > endTime_) Play(0);
        show_.GoToTime(show_.currentTime, false);
        Render(true);
        if (playDirection_ != 0)
            show_.currentTime = PlaybackTime(startTime_, Counter() - startCounter_, ticksPerFrame_, playDirection_);
        if (gTimelineSlot) gTimelineSlot->KeepCursorVisible();
        ShowTimecode(show_.currentTime);
        MSG message;
        if (PeekMessage(&message)) HandlePlaybackMessage(message);
    }
    playDirection_ = 0;
    ShowTransport();
}

void ViewerWindow::HandlePlaybackMessage(const MSG& message) {
    if (message.message == WM_QUIT) {
        // The editor is ending: stop, and leave the quit message for the editor's loop.
        PostQuitMessage(static_cast<int>(message.wParam));
        Play(0);
        return;
    }
    if (message.message == kRelayoutMessage && message.hwnd == window_) {
        // Its own follow-up of a move or size change, not the user's: done, not dropped.
        Layout();
        return;
    }
    const PlaybackMessage kind = message.message == WM_KEYDOWN     ? PlaybackMessage::KeyDown
                                 : message.message == WM_LBUTTONUP ? PlaybackMessage::LeftButtonUp
                                                                   : PlaybackMessage::Other;
    const HWND timeline = gTimelineSlot ? static_cast<HWND>(gTimelineSlot->WindowHandle()) : nullptr;
    const PlaybackWindow where = timeline && message.hwnd == timeline ? PlaybackWindow::Timeline
                                 : window_ && message.hwnd == window_ ? PlaybackWindow::Viewer
                                                                      : PlaybackWindow::Elsewhere;
    const int x = static_cast<short>(LOWORD(message.lParam)), y = static_cast<short>(HIWORD(message.lParam));
    const int button = ViewerButtonAt(x, y, ClientBottom());
    const bool onTransport = button == kPlayBackwardsButton || button == kStopButton || button == kPlayButton;
    // The timeline knows its own scale and margin; its answer decides the time.
    const int timelineTime = where == PlaybackWindow::Timeline ? gTimelineSlot->TimeAtWindowX(x) : 0;
    const PlaybackDecision decision = DecidePlaybackMessage(kind, where, timelineTime, onTransport);
    switch (decision.action) {
        case PlaybackAction::Stop: Play(0); break;
        case PlaybackAction::JumpTo:
            show_.currentTime = decision.time;
            startTime_ = show_.currentTime;
            startCounter_ = Counter();
            break;
        case PlaybackAction::Drop: break;
    }
}
