// The main block of Wvtr57C.dll: binds the report window of WVTR57 once
// every unit is loaded. The controller's unit binds the controller itself.
#include "plugin/class_references.h"
#include "report/wvtr57.h"

namespace {

const bool formClassBound = [] {
    kvc::plugin::SetFormClass(kvc::report::TfrmWvtr57::StaticClassInfo());
    return true;
}();

} // namespace
