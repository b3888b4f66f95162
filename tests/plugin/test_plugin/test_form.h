// The form of the test plug-in: a TfrmBaseGene that tells a test host what
// ran. A test passes a recorder automation object as launch element 4 (an
// element the system stores without reading); the form then records its
// events there ("FormShow", "btnOkClick", "RunPreset 3", ...) and attaches a
// driver object through which the test acts as the user would. Its server
// is the report-counter server the machine's configuration leads to.
#pragma once

#include "framework/condition_form.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"

#include <string_view>

namespace kvc::testing {

class TfrmTstRp1 : public framework::TfrmBaseGene {
    KVC_CLASS(TfrmTstRp1, framework::TfrmBaseGene)
public:
    TfrmTstRp1();

    bool Launch(const Variant& params) override;
    void RunPreset(int mode) override;
    // The report-counter server, as the options layer names it.
    void SetServerName(remote::TSocketConnection* connection) override;

    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    void FormDestroy(TObject* sender);
    void btnOkClick(TObject* sender);

    TEdit* edText = nullptr;

    // Records an event on the recorder, when the test gave one.
    void Record(std::string_view event);
};

} // namespace kvc::testing
