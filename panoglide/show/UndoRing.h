// Undo history of the show: the last 32 snapshots in a ring. Each entry is a KeyFrame whose
// marker holds the picture index (low half) and the change code (high half).
#pragma once

#include "KeyFrame.h"

constexpr int kUndoRingSize = 32;

// Change codes beyond the key numbers 0..63 (key n changed; the entry holds its old values).
constexpr int kChangeKeyAdded = 96;    // entry holds the new key
constexpr int kChangeKeyDeleted = 97;  // entry holds the deleted key
constexpr int kChangeStart = 98;       // the picture start changed

struct UndoRing {
    KeyFrame entries[kUndoRingSize];
    int newest = -1;    // -1 before the first snapshot
    int undoCount = 0;  // 0..32
    int redoCount = 0;  // 0..32
};
