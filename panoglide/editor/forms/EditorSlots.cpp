/*
 * Keeps the process-wide window slots and passes show changes and the add-key command through
 * them, testing each slot for null so that both work without windows.
 */
#include "EditorSlots.h"

#include "Doc.h"

MainWindowSlot* gMainWindowSlot = nullptr;
StageSlot* gStageSlot = nullptr;
ViewerSlot* gViewerSlot = nullptr;
TimelineSlot* gTimelineSlot = nullptr;

void EditorWindows::TimeShown() {
    if (gStageSlot) gStageSlot->Repaint();
    if (gViewerSlot) gViewerSlot->RenderCurrentFrame();
    if (gTimelineSlot) gTimelineSlot->KeepCursorVisible();
    if (gViewerSlot) gViewerSlot->UpdateTimeCode();
}

void EditorWindows::ShowFileChanged() {
    if (gMainWindowSlot) gMainWindowSlot->SetTitle();
}

void ObserveShow(CDoc& show) {
    static EditorWindows windows;
    show.SetObserver(&windows);
}

int KeyReplaceTolerance() {
    int tolerance = kKeyReplaceFrames;
    if (gTimelineSlot) {
        // Whole-number half: a scale of 15 frames per 60 pixels gives 7, which counts only when
        // below the default tolerance.
        const int half = gTimelineSlot->FramesPer60Pixels() / 2;
        if (half < tolerance) tolerance = half;
    }
    return tolerance;
}

bool AddKeyAtCurrentTime(CDoc& show) { return show.SetKeyAtCurrentTime(KeyReplaceTolerance()); }
