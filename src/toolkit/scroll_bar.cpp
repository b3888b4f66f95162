/*
 * TViewScrollBar scrolls a vertical view of count_ lines, with page_ lines visible from position_.
 * SetRange and SetPosition clamp the position and report whether it moved. The arrows, track and
 * thumb are all derived from rect_ on each call, and Press and Wheel turn mouse input into
 * ScrollBy steps.
 */
#include "toolkit/scroll_bar.h"

#include "toolkit/core/messages.h"

#include <algorithm>

namespace kvc {

namespace {

// Half-open test: the right and bottom edges are outside.
bool Inside(const TRect& r, int x, int y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// The shortest thumb that can still be caught.
constexpr int kMinThumb = 8;

} // namespace

bool TViewScrollBar::SetRange(int count, int page) {
    // Negative inputs become zero, and re-clamping the old position keeps it valid for the new
    // range.
    count_ = std::max(count, 0);
    page_ = std::max(page, 0);
    return SetPosition(position_);
}

bool TViewScrollBar::SetPosition(int position) {
    // A zero page counts as one line: with count 100, page 10 gives last 90, and page 0 gives last
    // 99.
    int last = std::max(count_ - std::max(page_, 1), 0);
    int old = position_;
    position_ = std::clamp(position, 0, last);
    return position_ != old;
}

bool TViewScrollBar::ShowLine(int line) {
    if (page_ <= 0) {
        return false;
    }
    if (line < position_) {
        return SetPosition(line);
    }
    if (line >= position_ + page_) {
        return SetPosition(line - page_ + 1);
    }
    return false;
}

TRect TViewScrollBar::UpArrow() const {
    // Each arrow is a square no taller than half the bar, so the two arrows never overlap.
    int size = std::min(rect_.Width(), rect_.Height() / 2);
    return {rect_.Left, rect_.Top, rect_.Right, rect_.Top + size};
}

TRect TViewScrollBar::DownArrow() const {
    int size = std::min(rect_.Width(), rect_.Height() / 2);
    return {rect_.Left, rect_.Bottom - size, rect_.Right, rect_.Bottom};
}

TRect TViewScrollBar::Track() const {
    return {rect_.Left, UpArrow().Bottom, rect_.Right, DownArrow().Top};
}

TRect TViewScrollBar::Thumb() const {
    TRect track = Track();
    int length = track.Height();
    if (!Needed() || length < kMinThumb) {
        return {};
    }
    // The thumb is sized by page/count, at least kMinThumb, with 64-bit products. For example,
    // track 100, count 100, page 10 and position 45 give a thumb of 10 whose top is 45 below the
    // track top.
    int thumb = std::max(kMinThumb, int(std::int64_t(length) * page_ / count_));
    int range = count_ - page_;
    int top = track.Top + int(std::int64_t(length - thumb) * position_ / range);
    return {track.Left, top, track.Right, top + thumb};
}

bool TViewScrollBar::Press(int x, int y) {
    if (!Needed() || !Inside(rect_, x, y)) {
        return false;
    }
    if (Inside(UpArrow(), x, y)) {
        ScrollBy(-1);
    } else if (Inside(DownArrow(), x, y)) {
        ScrollBy(1);
    } else if (TRect thumb = Thumb(); y < thumb.Top) {
        ScrollBy(-page_);
    } else if (y >= thumb.Bottom) {
        ScrollBy(page_);
    }
    return true;
}

bool TViewScrollBar::Wheel(int delta) {
    // Positive delta scrolls up three lines per WHEEL_DELTA. Integer division truncates, so a
    // third of a notch moves one line.
    return Needed() && ScrollBy(-delta * 3 / WHEEL_DELTA);
}

} // namespace kvc
