// The form of the test plug-in: a small report window on the options layer,
// read from its definition (test_form.dfm), with ENG and CHT language files.
// Its conditions are those a real report has: a factory code checked against
// the factory table when it is left and looked up with F2, a selection panel
// of that factory's warehouses filled by lookups, a cut-off date, a required
// report title (the program's name at launch) and a free remark.
//
// A test may pass a recorder automation object as launch element 4 (an
// element the system stores without reading); the form then records its
// events there ("FormShow", "btnOkClick", "RunPreset 3", ...) and attaches a
// driver object through which the test acts as the user would. Its server
// is the report-counter server the machine's configuration leads to.
#pragma once

#include "run/base_opt.h"

#include <string>
#include <string_view>

namespace kvc {
class TEdit;
class TLabel;
class TMaskEdit;
} // namespace kvc

namespace kvc::controls {
class TF2Button;
class TSelectPanel;
} // namespace kvc::controls

namespace kvc::testing {

class TfrmTstRp1 : public run::TfrmBaseOpt {
    KVC_CLASS(TfrmTstRp1, run::TfrmBaseOpt)
public:
    TfrmTstRp1();

    // The report's conditions and the cut-off date's supervision.
    void SetProgramDefaults() override;
    // After the inherited launch: the factory's length, the date's mask,
    // the title and the required title.
    bool Launch(const Variant& params) override;
    void RunPreset(int mode) override;
    bool FillLabels(Variant& labels, int n) override;
    bool FillValues(Variant& values, int n) override;
    // After the inherited lookups: the factories for ed01, the factory's
    // warehouses for a part of sp02 and the date pick for med03.
    void F2Lookup(Word key, TWinControl* control) override;

    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    void FormDestroy(TObject* sender);
    void btnOkClick(TObject* sender);
    // Leaving the factory: an unknown code is refused and keeps the focus;
    // another factory than before empties the warehouses chosen for it.
    void ed01Exit(TObject* sender);

    // Published components, set when the definition is read.
    TLabel* lbl01 = nullptr;
    TEdit* ed01 = nullptr;
    controls::TF2Button* F2Button1 = nullptr;
    controls::TSelectPanel* sp02 = nullptr;
    TLabel* lbl03 = nullptr;
    TMaskEdit* med03 = nullptr;
    controls::TF2Button* F2Button3 = nullptr;
    TLabel* lblTitle = nullptr;
    TEdit* edTitle = nullptr;
    TLabel* lblText = nullptr;
    TEdit* edText = nullptr;

    // Records an event on the recorder, when the test gave one.
    void Record(std::string_view event);

private:
    // The factory code when ed01 was last left.
    std::string lastFactory_;
};

} // namespace kvc::testing
