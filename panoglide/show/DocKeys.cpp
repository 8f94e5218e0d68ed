// The show's keys: reading and setting them, the interpolated state, going to a time.
#include "Doc.h"

#include <cstdint>
#include <cstdlib>

#include "Motion.h"
#include "UserFeedback.h"

namespace {

bool ValidKeyIndex(int i) { return i >= 0 && i < kMaxKeys; }

// a − b without leaving the int range.
int SaturatingSub(int a, int b) {
    const long long d = static_cast<long long>(a) - b;
    if (d > 2147483647LL) return 2147483647;
    if (d < -2147483648LL) return -2147483647 - 1;
    return static_cast<int>(d);
}

long long Distance(int a, int b) { return std::llabs(static_cast<long long>(a) - b); }

}  // namespace

KeyFrame CDoc::StateAt(int index, int time, bool secondField) const {
    const int r = SaturatingSub(time, PictureStart(index));
    // Rotations follow straight lines unless a key's own ease code says otherwise.
    const int rotationFlags = EaseType | kNoCurvesFlag;
    auto at = [&](int channel, int flags) {
        return static_cast<float>(Interpolate(keyCount, keys, channel, r, secondField, flags));
    };
    KeyFrame s = {};
    s.x = at(kChannelX, EaseType);
    s.y = at(kChannelY, EaseType);
    s.width = at(kChannelWidth, EaseType);
    s.rotZ = at(kChannelRotZ, rotationFlags);
    s.rotX = at(kChannelRotX, rotationFlags);
    s.rotY = at(kChannelRotY, rotationFlags);
    s.ease = at(kChannelEase, kEaseStep);
    return s;
}

void CDoc::GoToTime(int time, bool refresh) {
    if (time < 0) time = 0;
    if (time > length) time = length;
    currentTime = time;
    const int picture = PictureAt(time);
    if (!MakePictureCurrent(picture, false)) return;
    workingKey = StateAt(picture, time, false);
    if (refresh && observer_) observer_->TimeShown();
}

bool CDoc::SetKeyAtCurrentTime(int tolerance) {
    if (static_cast<long long>(currentTime) > static_cast<long long>(length) - 1)
        currentTime = SaturatingSub(length, 1);

    const int relative = SaturatingSub(currentTime, PictureStart(0));
    int j = -1;
    for (int i = 0; i < keyCount; ++i) {
        if (Distance(keys[i].time, relative) < tolerance) {
            j = i;
            break;
        }
    }
    const bool added = j < 0;
    if (added) {
        if (keyCount >= kAddKeyLimit) return false;
        j = keyCount++;
    }
    if (!(AutoAddKey && !added)) SoundMessageBeep();
    if (!added) Snapshot(keys[j], j, 0);

    KeyFrame key = workingKey;
    key.time = j == 0 ? 0 : relative;
    key.start = keys[0].start;
    key.markerHigh = 0;
    if (added) {
        key.ease = 0;
        key.overlap = 0;
        Snapshot(key, kChangeKeyAdded, 0);
    }
    const bool wasKey0 = j == 0;
    keys[j] = key;
    SortKeys(0);

    // Without auto-add the cursor moves on a second after a new key (or key 0), ready for
    // the next one.
    int t = currentTime;
    if (!AutoAddKey && (added || wasKey0)) t = SaturatingSub(currentTime, -OneSecondFrames());
    GoToTime(t, true);
    modified = true;
    return added;
}

void CDoc::GetKey(int keyIndex, int index, KeyFrame* out) const {
    if (!ValidKeyIndex(keyIndex) || index != 0 || !out) return;
    *out = keys[keyIndex];
}

void CDoc::SetKey(int keyIndex, int index, const KeyFrame& key) {
    // Appending means the next free index; a key further out would leave a gap of unset keys.
    if (!ValidKeyIndex(keyIndex) || index != 0 || keyIndex > keyCount) return;
    keys[keyIndex] = key;
    if (keyIndex >= keyCount) ++keyCount;
    modified = true;
}

void CDoc::RemoveKeyAt(int i) {
    for (int k = i; k < keyCount - 1; ++k) keys[k] = keys[k + 1];
    --keyCount;
    keys[keyCount] = KeyFrame{};
}

void CDoc::DeleteKey(int keyIndex, int index) {
    // Only existing keys can go, and never the last one: a show always has key 0.
    if (!ValidKeyIndex(keyIndex) || index != 0 || keyIndex >= keyCount || keyCount <= 1) return;
    Snapshot(keys[keyIndex], kChangeKeyDeleted, 0);
    RemoveKeyAt(keyIndex);
    modified = true;
}

void CDoc::SortKeys(int index) {
    if (index != 0) return;
    // Position i receives the first key with the smallest time among i and later; moving it
    // down instead of swapping keeps keys with equal times in their order.
    for (int i = 0; i < keyCount - 1; ++i) {
        int best = i;
        for (int k = i + 1; k < keyCount; ++k)
            if (keys[k].time < keys[best].time) best = k;
        if (best == i) continue;
        const KeyFrame moved = keys[best];
        for (int k = best; k > i; --k) keys[k] = keys[k - 1];
        keys[i] = moved;
    }
}

int CDoc::KeyNear(int time) const {
    const int relative = SaturatingSub(time, PictureStart(0));
    for (int i = 0; i < keyCount; ++i)
        if (Distance(keys[i].time, relative) < 4) return i;
    return -1;
}
