/*
 * Lists edWarehouse as the registered field of the TfrmRptTest report class.
 */
#include "report_fixture.h"

namespace kvc::run::testing {

KVC_REGISTER_CLASS(TfrmRptTest) {
    KVC_FIELD(edWarehouse);
}

} // namespace kvc::run::testing
