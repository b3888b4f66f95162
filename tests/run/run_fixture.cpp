/*
 * Lists edWarehouse as the registered field of the TfrmOptTest report class.
 */
#include "run_fixture.h"

namespace kvc::run::testing {

KVC_REGISTER_CLASS(TfrmOptTest) {
    KVC_FIELD(edWarehouse);
}

} // namespace kvc::run::testing
