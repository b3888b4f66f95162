/*
 * Implements the headless animation control. Setting CommonAVI or FileName replaces the clip, each
 * clearing the other, and ClipChanged then stops playback, rewinds to frame 1 and raises OnClose
 * and OnOpen. Active is recorded while loading and applied in Loaded, and turning it on calls Play
 * with StartFrame, StopFrame and Repetitions. Step acts as the clock: it advances the frame
 * between playFrom_ and playTo_, wraps around, and counts the repetitions down.
 */
#include "toolkit/controls/animate.h"

#include "toolkit/core/class_builder.h"

#include <algorithm>

namespace kvc {

KVC_REGISTER_CLASS(TAnimate) {
    c.Publish({"Align", "Anchors", "Color", "ParentColor", "Visible"});
    c.Property("Active", &TAnimate::GetActive, &TAnimate::SetActive);
    c.Property("Center", &TAnimate::GetCenter, &TAnimate::SetCenter);
    c.Property("CommonAVI", &TAnimate::GetCommonAVI, &TAnimate::SetCommonAVI);
    c.Property("FileName", &TAnimate::GetFileName, &TAnimate::SetFileName);
    c.Property("Repetitions", &TAnimate::GetRepetitions, &TAnimate::SetRepetitions);
    c.Property("StartFrame", &TAnimate::GetStartFrame, &TAnimate::SetStartFrame);
    c.Property("StopFrame", &TAnimate::GetStopFrame, &TAnimate::SetStopFrame);
    c.Property("Timers", &TAnimate::GetTimers, &TAnimate::SetTimers);
    c.Property("Transparent", &TAnimate::GetTransparent, &TAnimate::SetTransparent);
    c.Event("OnClose", &TAnimate::OnClose);
    c.Event("OnOpen", &TAnimate::OnOpen);
    c.Event("OnStart", &TAnimate::OnStart);
    c.Event("OnStop", &TAnimate::OnStop);
}

TAnimate::TAnimate() {
    SetBounds(0, 0, 100, 80);
    SetParentColor(true);
}

int TAnimate::FrameCount() const {
    // The headless clips: the common ones are 8-frame 16 x 16 loops, and a
    // file is one such loop until files are read.
    return Open() ? 8 : 0;
}

void TAnimate::ClipChanged(bool wasOpen) {
    // Stop raises OnStop first if the animation was playing. Replacing one open clip with another
    // then raises both OnClose and OnOpen.
    Stop();
    frame_ = 1;
    if (wasOpen) {
        OnClose(this);
    }
    if (Open()) {
        OnOpen(this);
    }
}

void TAnimate::SetCommonAVI(TCommonAVI value) {
    if (value == commonAVI_) {
        return;
    }
    bool wasOpen = Open();
    commonAVI_ = value;
    if (value != aviNone) {
        fileName_.clear();
    }
    ClipChanged(wasOpen);
}

void TAnimate::SetFileName(const std::string& value) {
    if (value == fileName_) {
        return;
    }
    bool wasOpen = Open();
    fileName_ = value;
    if (!value.empty()) {
        commonAVI_ = aviNone;
    }
    ClipChanged(wasOpen);
}

void TAnimate::SetActive(bool value) {
    // While loading, only the value is recorded. Loaded later calls SetActive(true), which throws
    // if no clip is open by then.
    if (IsLoading()) {
        pendingActive_ = value;
        return;
    }
    if (value == active_) {
        return;
    }
    if (value) {
        Play(startFrame_, stopFrame_, repetitions_);
    } else {
        Stop();
    }
}

void TAnimate::Loaded() {
    TWinControl::Loaded();
    if (pendingActive_) {
        pendingActive_ = false;
        SetActive(true);
    }
}

void TAnimate::Play(int fromFrame, int toFrame, int count) {
    if (!Open()) {
        throw EInvalidOperation("Cannot play '" + GetName() + "': no animation is open");
    }
    // A stop frame of 0 or less means the last frame. For an 8-frame clip, Play(3, 0, 2) plays
    // frames 3 to 8 twice.
    int last = toFrame > 0 ? toFrame : FrameCount();
    if (fromFrame < 1 || fromFrame > last || last > FrameCount()) {
        throw EInvalidOperation("Frame range " + std::to_string(fromFrame) + ".." +
                                std::to_string(last) + " outside the animation");
    }
    playFrom_ = fromFrame;
    playTo_ = last;
    playsLeft_ = count;
    frame_ = fromFrame;
    bool wasActive = active_;
    active_ = true;
    // OnStart fires only on the change from stopped to playing, so restarting a playing animation
    // does not raise it again.
    if (!wasActive) {
        OnStart(this);
    }
}

void TAnimate::Stop() {
    if (!active_) {
        return;
    }
    active_ = false;
    OnStop(this);
}

void TAnimate::Reset() {
    Stop();
    frame_ = 1;
}

void TAnimate::Seek(int frame) {
    Stop();
    // The result is clamped to the clip, and it is at least 1 even when nothing is open: Seek(20)
    // on 8 frames gives 8.
    frame_ = std::clamp(frame, 1, std::max(1, FrameCount()));
}

void TAnimate::Step() {
    if (!active_) {
        return;
    }
    if (frame_ < playTo_) {
        ++frame_;
        return;
    }
    // At the end of a pass a positive count is decremented. With Play(3, 0, 2), the first end
    // wraps to 3 and the second stops on frame 8. A count of 0 or less never reaches Stop and
    // loops forever.
    if (playsLeft_ > 0 && --playsLeft_ == 0) {
        Stop();
        return;
    }
    frame_ = playFrom_;
}

} // namespace kvc
