/*
 * Registers the window's label and animation so the form definition can set them, and lets callers
 * start or stop the animation.
 */
#include "run/running_win.h"

#include "toolkit/controls/animate.h"
#include "toolkit/controls/label.h"
#include "toolkit/core/class_builder.h"

namespace kvc::run {

KVC_REGISTER_CLASS(TfrmRunningWinC) {
    KVC_FIELD(Label1);
    KVC_FIELD(Animate1);
}

void TfrmRunningWinC::SetAnimating(bool on) {
    // A definition without Animate1 makes this call do nothing.
    if (Animate1 != nullptr) {
        Animate1->SetActive(on);
    }
}

} // namespace kvc::run
