// The show's undo ring: snapshots of keys before each edit, replayed by exchange so that
// applying an entry twice restores both sides.
#include "Doc.h"

#include <algorithm>

namespace {

// The picture index and change code replace whatever marker the copied key brought along; Apply
// reads them back from the same halves.
void Mark(KeyFrame& entry, int picture, int code) {
    entry.markerLow = static_cast<int16_t>(picture);
    entry.markerHigh = static_cast<int16_t>(code);
}

}  // namespace

// Advancing before writing takes newest from -1 to slot 0 on first use. Once 32 entries exist the
// count stays put and the oldest entry is overwritten.
void CDoc::Snapshot(const KeyFrame& key, int code, int index) {
    if (index != 0) return;
    undo.undoCount = std::min(undo.undoCount + 1, kUndoRingSize);
    undo.newest = (undo.newest + 1) % kUndoRingSize;
    KeyFrame& entry = undo.entries[undo.newest];
    entry = key;
    Mark(entry, index, code);
}

// Apply leaves the opposite change in the entry, so stepping newest back keeps that slot ready for
// Redo. From slot 0 it wraps to 31.
void CDoc::Undo() {
    if (undo.undoCount <= 0 || undo.newest < 0) return;
    Apply(undo.entries[undo.newest]);
    undo.newest = undo.newest == 0 ? kUndoRingSize - 1 : undo.newest - 1;
    undo.redoCount = std::min(undo.redoCount + 1, kUndoRingSize);
    --undo.undoCount;
}

// Newest moves forward before applying, the reverse of Undo's order, because Undo left it one slot
// behind the entry it last applied.
void CDoc::Redo() {
    if (undo.redoCount <= 0) return;
    undo.newest = (undo.newest + 1) % kUndoRingSize;
    Apply(undo.entries[undo.newest]);
    undo.undoCount = std::min(undo.undoCount + 1, kUndoRingSize);
    --undo.redoCount;
}

void CDoc::Apply(KeyFrame& entry) {
    const int picture = entry.markerLow;
    const int code = entry.markerHigh;
    if (code == kChangeKeyAdded) {
        for (int i = 0; i < keyCount; ++i) {
            if (keys[i].time == entry.time) {
                if (keyCount <= 1) return;  // the show keeps key 0
                // The live key is saved rather than the old copy, so edits made to it since it was
                // added come back with it. The flipped code makes the next Apply insert it again.
                entry = keys[i];
                Mark(entry, picture, kChangeKeyDeleted);
                RemoveKeyAt(i);
                return;
            }
        }
    } else if (code == kChangeKeyDeleted) {
        if (keyCount >= kMaxKeys) return;
        keys[keyCount] = entry;
        // In a live key this half is the timeline selection, so the change code must not stay in
        // it.
        keys[keyCount].markerHigh = 0;
        ++keyCount;
        // The key was appended at the end, but interpolation needs the keys in time order.
        SortKeys(0);
        Mark(entry, picture, kChangeKeyAdded);
    } else if (code == kChangeStart) {
        std::swap(entry.start, keys[0].start);
    } else if (code >= 0 && code < kMaxKeys) {
        KeyFrame previous = keys[code];
        keys[code] = entry;
        keys[code].markerHigh = 0;
        entry = previous;
        // The exchange gave the entry the live key's marker; without restoring the code, the next
        // Apply would not know which key to swap.
        Mark(entry, picture, code);
    }
}
