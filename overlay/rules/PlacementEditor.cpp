/*
 * Places an overlay rectangle inside a preview and edits it from mouse events. A press stores the
 * pointer and the rectangle, and each later move works out the edges again from that snapshot, so
 * rounding does not build up and an edge pushed against a border comes back as the mouse returns.
 * Handle sends a drag to the body, a side or a corner. The edge movers report whether they
 * accepted, clamped or ignored the offset, and a corner drag with the aspect lock on uses that
 * report to choose how the other edge is refitted.
 */
#include "PlacementEditor.h"

#include <cstdlib>

namespace overlay {

namespace {

// Truncation toward zero of the aspect arithmetic. A stored rectangle of zero height gives
// an infinite ratio; the result then saturates instead of being undefined.
int Trunc(float v) {
    // Ten million is exact in a float and far inside int range, so neither the bounds nor the
    // casts below lose anything.
    constexpr float kLimit = 1.0e7f;
    if (v > -kLimit && v < kLimit) return static_cast<int>(v);
    if (v >= kLimit) return static_cast<int>(kLimit);
    if (v <= -kLimit) return -static_cast<int>(kLimit);
    // Every comparison with NaN is false, so only NaN gets this far, for instance from zero times
    // an infinite ratio.
    return 0;  // NaN
}

bool IsCorner(int h) { return h == kTopLeft || h == kTopRight || h == kBottomLeft || h == kBottomRight; }

}  // namespace

PreviewSize PreviewSizeAt(float scale) { return {Trunc(360.0f * scale), Trunc(240.0f * scale)}; }

// The factor is about 1/380: a client width of 380 gives a scale near 1, one of 190 a scale near
// 0.5.
float PreviewScaleFor(int clientWidth) { return static_cast<float>(clientWidth) * 0.002631579f; }

Placement InitialPlacement(int iw, int ih, PreviewSize p) {
    Placement r;
    // An image without a positive size leaves the default Placement, and this also keeps the ratio
    // below from dividing by zero.
    if (iw <= 0 || ih <= 0) return r;
    const float q = static_cast<float>(iw) / static_cast<float>(ih);
    // The full width is used only if the matching height fits. In a 360 x 240 preview a 1920 x
    // 1080 image gives 360 x 202 here, while a 1000 x 1000 one would need a height of 360 and so
    // falls to the next branch, which gives 240 x 240.
    if (iw / 2 > p.width && p.width / q <= p.height) {
        r.right = p.width;
        r.bottom = Trunc(p.width / q);
    } else if (ih / 2 > p.height && p.height * q <= p.width) {
        r.right = Trunc(p.height * q);
        r.bottom = p.height;
    } else {
        r.right = iw / 2;
        r.bottom = ih / 2;
    }
    return r;
}

int HitTest(const Placement& r, int x, int y) {
    const int cx = r.left + (r.right - r.left) / 2;
    const int cy = r.top + (r.bottom - r.top) / 2;
    const bool left = r.left <= x && x < r.left + 6;
    const bool middle = cx - 3 <= x && x <= cx + 3;
    // The right and bottom zones include the edge coordinate itself, which Inside excludes, so a
    // point at x == r.right can be on a handle without being inside the rectangle.
    const bool right = r.right - 6 <= x && x <= r.right;
    const bool top = r.top <= y && y < r.top + 6;
    const bool centre = cy - 3 <= y && y <= cy + 3;
    const bool bottom = r.bottom - 6 <= y && y <= r.bottom;
    // On a rectangle small enough for the zones to overlap, this order decides: corners on the top
    // and bottom edges come before the left and right sides.
    if (left && top) return kTopLeft;
    if (middle && top) return kTopSide;
    if (right && top) return kTopRight;
    if (left && bottom) return kBottomLeft;
    if (middle && bottom) return kBottomSide;
    if (right && bottom) return kBottomRight;
    if (left && centre) return kLeftSide;
    if (right && centre) return kRightSide;
    return kNoHandle;
}

bool Inside(const Placement& r, int x, int y) { return r.left <= x && x < r.right && r.top <= y && y < r.bottom; }

PreviewCursor ChooseCursor(PreviewMode mode, int handle, bool moving, bool inside, bool pressed) {
    switch (mode) {
        case PreviewMode::Editing:
            switch (handle) {
                case kTopLeft:
                case kBottomRight: return PreviewCursor::SizeNwse;
                case kTopRight:
                case kBottomLeft: return PreviewCursor::SizeNesw;
                case kTopSide:
                case kBottomSide: return PreviewCursor::SizeNs;
                case kLeftSide:
                case kRightSide: return PreviewCursor::SizeWe;
                default:
                    // A body drag keeps the hand even when the pointer has left the rectangle, as
                    // it does once the body stops at a border.
                    if (moving || inside) return pressed ? PreviewCursor::ClosedHand : PreviewCursor::OpenHand;
                    return PreviewCursor::Arrow;
            }
        case PreviewMode::Pick: return inside ? PreviewCursor::Cross : PreviewCursor::Arrow;
        default: return PreviewCursor::Arrow;
    }
}

int PlacementEditor::CursorHandle(const Placement& r, int x, int y) const {
    if (handleDrag_) return handle_;
    // During a body drag the pointer can slide over a handle while the body is held at a border;
    // reporting none keeps a resize cursor from showing.
    if (moving_) return kNoHandle;
    return HitTest(r, x, y);
}

void PlacementEditor::Cancel() {
    // handle_ may keep its old value, because with both flags off the next call of Handle picks it
    // afresh.
    moving_ = false;
    handleDrag_ = false;
}

void PlacementEditor::Remember(int x, int y, const Placement& r) {
    ax_ = x;
    ay_ = y;
    s_ = r;
}

void PlacementEditor::Handle(Event event, int x, int y, Placement& r, PreviewSize p) {
    // The target of a drag stays until its release; only a free pointer picks a new one.
    if (!handleDrag_ && !moving_) handle_ = HitTest(r, x, y);
    // Offsets are press point minus current point, so a movement to the right is negative and
    // edges subtract it: pressed at 50 and now at 70, dx is -20 and a left edge of 10 goes to 30.
    const int dx = ax_ - x, dy = ay_ - y;

    if (handle_ == kNoHandle) {
        switch (event) {
            case Event::Press:
                if (!Inside(r, x, y)) return;
                Remember(x, y, r);
                moving_ = true;
                return;
            case Event::Release: moving_ = false; return;
            case Event::Move:
                if (moving_) MoveBody(dx, dy, r, p);
                return;
        }
    }
    // Release is dealt with before the lock test, so a side drag still ends if lockAspect was
    // switched on in the middle of it.
    if (event == Event::Release) {
        handleDrag_ = false;
        return;
    }
    // A side handle keeps the aspect ratio only by doing nothing while the lock is on.
    if (!IsCorner(handle_) && lockAspect) return;
    if (event == Event::Press) {
        Remember(x, y, r);
        // Only corner drags read the ratio. It is taken once per press, so the truncated sizes
        // along the way do not make it drift.
        if (IsCorner(handle_))
            aspect_ = static_cast<float>(s_.right - s_.left) / static_cast<float>(s_.bottom - s_.top);
        handleDrag_ = true;
        return;
    }
    // Without a press the pointer is merely hovering over a handle, and the stored snapshot
    // belongs to no current drag.
    if (!handleDrag_) return;
    if (IsCorner(handle_))
        MoveCorner(dx, dy, r, p);
    else
        MoveSide(dx, dy, r, p);
}

// Each axis is handled separately and keeps the size from the press. In a preview 360 wide, a body
// at 100..200 dragged 200 to the right would end at 400, so it stops at 260..360.
void PlacementEditor::MoveBody(int dx, int dy, Placement& r, PreviewSize p) const {
    const int nL = s_.left - dx;
    if (nL >= 0 && s_.right - dx <= p.width) {
        r.left = nL;
        r.right = s_.right - dx;
    } else if (nL < 0) {
        r.left = 0;
        r.right = s_.right - s_.left;
    } else {
        r.right = p.width;
        r.left = s_.left - s_.right + p.width;
    }
    const int nT = s_.top - dy;
    if (nT >= 0 && s_.bottom - dy <= p.height) {
        r.top = nT;
        r.bottom = s_.bottom - dy;
    } else if (nT < 0) {
        r.top = 0;
        r.bottom = s_.bottom - s_.top;
    } else {
        r.bottom = p.height;
        r.top = s_.top - s_.bottom + p.height;
    }
}

// The opposite edge stays where it was at the press. With that edge at 120, a new left of 99 is
// accepted, while 100 is ignored and r.left keeps its value from the last move that counted.
PlacementEditor::Edge PlacementEditor::MoveLeft(int dx, Placement& r) const {
    const int n = s_.left - dx;
    if (n < 0) {
        r.left = 0;
        return Edge::Clamped;
    }
    if (n < s_.right - 20) {
        r.left = n;
        return Edge::Accepted;
    }
    return Edge::Unchanged;
}

PlacementEditor::Edge PlacementEditor::MoveRight(int dx, Placement& r, int w) const {
    const int n = s_.right - dx;
    if (n > w) {
        r.right = w;
        return Edge::Clamped;
    }
    if (s_.left + 20 < n) {
        r.right = n;
        return Edge::Accepted;
    }
    return Edge::Unchanged;
}

PlacementEditor::Edge PlacementEditor::MoveTop(int dy, Placement& r) const {
    const int n = s_.top - dy;
    if (n < 0) {
        r.top = 0;
        return Edge::Clamped;
    }
    if (n < s_.bottom - 20) {
        r.top = n;
        return Edge::Accepted;
    }
    return Edge::Unchanged;
}

PlacementEditor::Edge PlacementEditor::MoveBottom(int dy, Placement& r, int h) const {
    const int n = s_.bottom - dy;
    if (n > h) {
        r.bottom = h;
        return Edge::Clamped;
    }
    if (s_.top + 20 < n) {
        r.bottom = n;
        return Edge::Accepted;
    }
    return Edge::Unchanged;
}

void PlacementEditor::MoveSide(int dx, int dy, Placement& r, PreviewSize p) const {
    switch (handle_) {
        // The returned Edge is not needed here, since a side drag moves one edge and has no second
        // one to refit.
        case kLeftSide: MoveLeft(dx, r); break;
        case kRightSide: MoveRight(dx, r, p.width); break;
        case kTopSide: MoveTop(dy, r); break;
        case kBottomSide: MoveBottom(dy, r, p.height); break;
        default: break;
    }
}

void PlacementEditor::MoveCorner(int dx, int dy, Placement& r, PreviewSize p) const {
    const float a = aspect_;
    if (lockAspect) {
        // The larger of the two offsets leads; the other follows the ratio. Along the
        // top-left/bottom-right diagonal both offsets have the same sign, along the other
        // diagonal opposite signs.
        const int k = (handle_ == kTopLeft || handle_ == kBottomRight) ? 1 : -1;
        // With a ratio of 2 at the top right, dx = -40 and dy = 10 give dy = 20: the right edge
        // goes out by 40 and the top goes up by 20.
        if (std::abs(dy) < std::abs(dx))
            dy = k * Trunc(dx / a);
        else if (std::abs(dx) < std::abs(dy))
            dx = k * Trunc(dy * a);
    }
    const bool leftEdge = handle_ == kTopLeft || handle_ == kBottomLeft;
    const bool topEdge = handle_ == kTopLeft || handle_ == kTopRight;

    const Edge h = leftEdge ? MoveLeft(dx, r) : MoveRight(dx, r, p.width);
    // This must come before the vertical move, which may replace the edge set here. If that move
    // is ignored, the fit stands; if accepted, Pin sets the edge again from the width; if clamped,
    // FitVertical decides.
    if (lockAspect && h == Edge::Clamped) FitHorizontal(r, p);
    const Edge v = topEdge ? MoveTop(dy, r) : MoveBottom(dy, r, p.height);
    if (!lockAspect) return;
    if (v == Edge::Accepted)
        Pin(r, p);
    else if (v == Edge::Clamped)
        FitVertical(r, p);
}

// The horizontal edge hit the border: the vertical edge follows the width the border left,
// unless that would push it past its own border, in which case the height is kept.
void PlacementEditor::FitHorizontal(Placement& r, PreviewSize p) const {
    const float a = aspect_;
    const int W = p.width, H = p.height;
    int &L = r.left, &T = r.top, &R = r.right, &B = r.bottom;
    switch (handle_) {
        case kTopLeft:
            // The left edge has just been clamped to 0, so R is the whole width. With R = 200, B =
            // 150 and a ratio of 2, the top becomes 150 - 100 = 50.
            if (B - R / a < 0)
                L = R - Trunc((B - T) * a), T = 0;
            else
                T = B - Trunc(R / a);
            break;
        case kTopRight:
            if (B - (W - L) / a < 0)
                R = L + Trunc((B - T) * a), T = 0;
            else
                T = B - Trunc((W - L) / a);
            break;
        case kBottomLeft:
            if (H < T + R / a)
                L = R - Trunc((B - T) * a), B = H;
            else
                B = T + Trunc(R / a);
            break;
        case kBottomRight:
            // The right edge is at W here, so W - L is the width: from 100 to 360 at a ratio of 2
            // the height is 130.
            if (H < T + (W - L) / a)
                R = L + Trunc((B - T) * a), B = H;
            else
                B = T + Trunc((W - L) / a);
            break;
        default: break;
    }
}

// The vertical edge hit the border: the horizontal edge follows the height, or stops at its
// own border.
void PlacementEditor::FitVertical(Placement& r, PreviewSize p) const {
    const float a = aspect_;
    const int W = p.width, H = p.height;
    int &L = r.left, &T = r.top, &R = r.right, &B = r.bottom;
    switch (handle_) {
        case kTopLeft:
            // The top is at 0, so B is the full height and B * a the width it asks for. With a
            // ratio of 2 and R = 300, B = 100 fits and puts L at 100; B = 200 would need 400, so L
            // stops at 0 and T drops to 200 - 150 = 50.
            if (R - B * a < 0)
                L = 0, T = B - Trunc(R / a);
            else
                L = R - Trunc(B * a), T = 0;
            break;
        case kTopRight:
            if (W < L + B * a)
                R = W, T = B - Trunc((W - L) / a);
            else
                R = L + Trunc(B * a), T = 0;
            break;
        case kBottomLeft:
            // For the bottom handles the clamped edge is at H, which makes H - T the height.
            if (R - (H - T) * a < 0)
                L = 0, B = T + Trunc(R / a);
            else
                L = R - Trunc((H - T) * a), B = H;
            break;
        case kBottomRight:
            if (W < L + (H - T) * a)
                R = W, B = T + Trunc((W - L) / a);
            else
                R = L + Trunc((H - T) * a), B = H;
            break;
        default: break;
    }
}

// With the horizontal edge held at the border, the vertical edge comes from the width
// rather than from the mouse.
void PlacementEditor::Pin(Placement& r, PreviewSize p) const {
    const float a = aspect_;
    int &L = r.left, &T = r.top, &R = r.right, &B = r.bottom;
    switch (handle_) {
        case kTopLeft:
            // The test is on the position, not on Edge::Clamped, so an edge that landed exactly on
            // the border counts too. Away from the border the edge taken from the offsets stands.
            if (L == 0) T = B - Trunc(R / a);
            break;
        case kTopRight:
            // With R = 360, L = 60, B = 200 and a ratio of 2, the top goes to 200 - 150 = 50.
            if (R == p.width) T = B - Trunc((R - L) / a);
            break;
        case kBottomLeft:
            if (L == 0) B = T + Trunc(R / a);
            break;
        case kBottomRight:
            if (R == p.width) B = T + Trunc((R - L) / a);
            break;
        default: break;
    }
}

}  // namespace overlay
