/*
 * Registers each test form's fields and handlers with the class builder. Every handler funnels
 * into Record, which appends one "handler sender" entry to Calls for the tests to inspect.
 */
#include "values_test_form.h"

#include "toolkit/core/class_builder.h"

namespace kvc::framework::testing {

KVC_REGISTER_CLASS(TfrmValuesTest) {
    KVC_FIELD(med03);
    KVC_FIELD(sp02);
    KVC_FIELD(spDate);
    KVC_FIELD(spList);
    KVC_FIELD(ed04);
    KVC_FIELD(edName);
    KVC_FIELD(edDue);
    KVC_METHOD(med03Enter);
    KVC_METHOD(med03Exit);
    KVC_METHOD(spDateExit);
    KVC_METHOD(btnOkClick);
}

KVC_REGISTER_CLASS(TfrmPeriodTest) {
    KVC_FIELD(tsPeriodOption);
    KVC_FIELD(edCycle);
    KVC_FIELD(btnQuery);
    KVC_FIELD(btnPeriod);
    KVC_METHOD(btnQueryClick);
    KVC_METHOD(btnPeriodClick);
}

// The sender's name is used when it is a TComponent, else "?"; for example med03Exit sent by med03
// records "med03Exit med03".
void TfrmValuesTest::Record(const std::string& handler, TObject* sender) {
    auto* component = As<TComponent>(sender);
    Calls.push_back(handler + " " + (component != nullptr ? component->GetName() : "?"));
}

} // namespace kvc::framework::testing
