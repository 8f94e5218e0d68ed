// The editor's keyboard: the main window reads the keys of all four windows. Key-down
// messages carry virtual-key codes, character messages characters; both are compared by
// number, so one row can serve a key-down and a character at once.
#include "MainCommands.h"

#include "Doc.h"
#include "EditorSlots.h"

namespace {

constexpr int kShiftKey = 16;

// Ctrl characters and the comma and period keys become the characters they stand for.
int MapCode(int code) {
    switch (code) {
        case 3: return 'c';
        case 5: return 'e';
        case 14: return 'n';
        case 15: return 'o';
        case 17: return 'q';
        case 19: return 's';
        case 20: return 't';
        case 22: return 'v';
        case 24: return 'x';
        case 25: return 'y';
        case 26: return 'z';
        case 188: return '>';
        case 190: return '<';
        default: return 0;
    }
}

void Play(int direction) {
    if (gViewerSlot) gViewerSlot->Play(direction);
}

void StepFrame(CDoc& show, int delta) {
    show.GoToTime(show.currentTime + delta, false);
    ShowFrameInViewer(show, show.currentTime);
    if (gTimelineSlot) gTimelineSlot->KeepCursorVisible();
    if (gViewerSlot) gViewerSlot->UpdateTimeCode();
}

// The first key after the current time, or the start when there is none.
void NextKey(CDoc& show) {
    const int picture = show.PictureAt(show.currentTime);
    const long long start = show.PictureStart(picture);
    for (int i = 0; i < show.keyCount; ++i) {
        const long long t = start + show.keys[i].time;
        if (t > show.currentTime) {
            show.GoToTime(static_cast<int>(t < show.length ? t : show.length), true);
            return;
        }
    }
    show.GoToTime(0, true);
}

void MappedKey(int mapped, bool character, CDoc& show, MainUi& ui) {
    switch (mapped) {
        case 'c': ExecuteCommand(kCmdCopy, show, ui); break;
        case 'e': ExecuteCommand(kCmdLoadPicture, show, ui); break;
        case 'n': ExecuteCommand(kCmdNewShow, show, ui); break;
        case 'o': ExecuteCommand(kCmdLoadShow, show, ui); break;
        case 'q':
            if (character) ExecuteCommand(kCmdApplyAndClose, show, ui);
            break;
        case 's': QuickSave(show, ui); break;
        case 't':
            if (character) ExecuteCommand(kCmdMakeStillImage, show, ui);
            break;
        case 'v': ExecuteCommand(kCmdPaste, show, ui); break;
        case 'x': ExecuteCommand(kCmdCut, show, ui); break;
        case 'y': ExecuteCommand(kCmdRedo, show, ui); break;
        case 'z': ExecuteCommand(kCmdUndo, show, ui); break;
        case '>': ExecuteCommand(kCmdEnlargeTimeline, show, ui); break;
        case '<': ExecuteCommand(kCmdContractTimeline, show, ui); break;
        default: break;
    }
}

}  // namespace

void HandleKey(int code, bool character, CDoc& show, MainUi& ui) {
    if (code == kShiftKey) return;
    if (const int mapped = MapCode(code)) {
        MappedKey(mapped, character, show, ui);
        return;
    }
    switch (code) {
        case 112:  // key-down F1; the character p plays
            if (character)
                Play(1);
            else
                ExecuteCommand(kCmdContents, show, ui);
            break;
        case 46:  // key-down Delete, the character period
        case 8:   // Backspace
            ExecuteCommand(kCmdDelete, show, ui);
            break;
        case 80:
        case 32: Play(1); break;
        case 82:
        case 114: Play(-1); break;
        case '0':
            show.currentTime = 0;
            Play(1);
            break;
        case 106:
        case 74: Play(-1); break;
        case 107:
        case 75: Play(0); break;
        case 108:
        case 76: Play(1); break;
        case 43: StepFrame(show, 1); break;
        case 45: StepFrame(show, -1); break;  // the character minus, key-down Insert
        case 36: show.GoToTime(0, true); break;
        case 35: show.GoToTime(show.length - 1, true); break;
        case 13:
            if (!character) AddKeyAtCurrentTime(show);
            break;
        case 9:
            if (character) NextKey(show);
            break;
        default: break;
    }
}
