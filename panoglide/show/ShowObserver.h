// What a show tells whoever shows it (the editor's windows) when it changes. The show holds
// one observer by pointer and knows nothing else above it; without one it simply changes.
#pragma once

class ShowObserver {
public:
    // The current time moved and should be shown again: GoToTime with its refresh.
    virtual void TimeShown() = 0;
    // Another show file is the show's file now (a show file was loaded).
    virtual void ShowFileChanged() = 0;

protected:
    ~ShowObserver() = default;
};
