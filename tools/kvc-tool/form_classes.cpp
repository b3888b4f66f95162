#include "tools/kvc-tool/form_classes.h"

#include "controls/samples/control_samples.h"
#include "framework/condition_form.h"
#include "run/base_opt.h"
#include "run/base_rpt.h"
#include "run/running_win.h"
#include "toolkit/core/class_info.h"
#include "toolkit/form.h"
#include "toolkit/testing/sample_forms.h"

namespace kvc::tool {

const TClassInfo* FindFormClass(const std::string& className) {
    RegisterSampleForms();
    controls::RegisterControlSampleForms();
    // The condition form every report window is made of, its options and
    // report layers and the running indicator.
    RegisterClass(framework::TfrmBaseGene::StaticClassInfo());
    RegisterClass(run::TfrmBaseOpt::StaticClassInfo());
    RegisterClass(run::TfrmBaseRpt::StaticClassInfo());
    RegisterClass(run::TfrmRunningWinC::StaticClassInfo());
    const TClassInfo* info = FindClass(className);
    if (info == nullptr || !info->InheritsFrom(TCustomForm::StaticClassInfo())) {
        return nullptr;
    }
    return info;
}

} // namespace kvc::tool
