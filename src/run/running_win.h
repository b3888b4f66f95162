// TfrmRunningWinC: the small borderless window that says "the report is
// opening" while the report layer waits for the report server to open a
// designer. The report layer creates it over its own form, shows it without
// making it modal, starts its animation and frees it when the call is over.
#pragma once

#include "framework/kv_form.h"

namespace kvc {
class TAnimate;
class TLabel;
} // namespace kvc

namespace kvc::run {

class TfrmRunningWinC : public framework::TKVForm {
    KVC_CLASS(TfrmRunningWinC, framework::TKVForm)
public:
    TfrmRunningWinC() = default;

    // Published components, set when the definition is read.
    TLabel* Label1 = nullptr;
    TAnimate* Animate1 = nullptr;

    // Starts (true) or stops (false) the animation.
    void SetAnimating(bool on);
};

} // namespace kvc::run
