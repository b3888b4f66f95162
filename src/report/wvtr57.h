// TfrmWvtr57, the condition window of the work-order material-shortage
// report WVTR57: the basis on which work orders are viewed, the factory, the
// view numbers, the cut-off date, the receiving warehouses, the warehouses of
// the work orders' materials, where stock is counted, the shortage formula,
// the two printing flags, the approval status and the item type. Everything
// else (runs, schedule, schemes, print options) comes from the report layer.
//
// Its definition (forms/wvtr57.dfm) puts the conditions on the first page and
// on the page "高级选项" between it and the system page.
#pragma once

#include "run/base_rpt.h"

#include <string>

namespace kvc {
class TComboBox;
class TEdit;
class TLabel;
class TMaskEdit;
class TTabSheet;
} // namespace kvc

namespace kvc::controls {
class TBitCheckBox;
class TF2Button;
class TKvRadioGroup;
class TSelectPanel;
} // namespace kvc::controls

namespace kvc::report {

class TfrmWvtr57 : public run::TfrmBaseRpt {
    KVC_CLASS(TfrmWvtr57, run::TfrmBaseRpt)
public:
    TfrmWvtr57();

    // The report's own conditions in the order of their slots.
    static constexpr int kConditions = 13;

    // Published components, set when the definition is read.
    TTabSheet* TabSheet1 = nullptr;
    TLabel* lbl01 = nullptr;
    TComboBox* cbo01 = nullptr;
    TLabel* lbl04 = nullptr;
    TEdit* ed04 = nullptr;
    controls::TF2Button* F2Button2 = nullptr;
    controls::TSelectPanel* sp02 = nullptr;
    TLabel* lbl03 = nullptr;
    TMaskEdit* med03 = nullptr;
    controls::TF2Button* F2Button1 = nullptr;
    controls::TSelectPanel* sp05 = nullptr;
    controls::TSelectPanel* sp10 = nullptr;
    TLabel* lbl11 = nullptr;
    TComboBox* cbo11 = nullptr;
    controls::TSelectPanel* sp12 = nullptr;
    TLabel* lbl06 = nullptr;
    TComboBox* cbo06 = nullptr;
    controls::TBitCheckBox* chk07 = nullptr;
    controls::TBitCheckBox* chk08 = nullptr;
    TLabel* lbl09 = nullptr;
    TComboBox* cbo09 = nullptr;
    TLabel* lbl13 = nullptr;
    TComboBox* cbo13 = nullptr;
    // Left over from an earlier formula choice: invisible and never read.
    controls::TKvRadioGroup* rdg06 = nullptr;

    // --- Overrides of the condition form ---

    // Thirteen conditions of its own; the cut-off date is a date field.
    void SetProgramDefaults() override;
    // After the inherited launch, whatever it answered: the defaults of the
    // conditions. False when applying them fails.
    bool Launch(const Variant& params) override;
    // Slots 1 to 13 of the value and label arrays.
    bool FillValues(Variant& values, int n) override;
    bool FillLabels(Variant& labels, int n) override;
    // The report layer's lookup, then the lookups of the conditions.
    void F2Lookup(Word key, TWinControl* control) override;
    // A scheme's view basis or factory is left as if typed, so that the
    // remembered values and the dependent panels follow.
    void AfterLoadControl(TControl* control, const Variant& value) override;

    // --- Published handlers ---

    // A changed view basis empties the view numbers, which name other
    // documents under another basis.
    void cbo01Exit(TObject* sender);
    // Checks the factory; another factory empties the view numbers and the
    // three warehouse panels.
    void ed04Exit(TObject* sender);
    // The warehouse source: the work orders' own material warehouses leave
    // no warehouses to choose.
    void cbo11Change(TObject* sender);

    // What the forms of this loaded library remember between them: the last
    // view basis seen (0 at first) and the last factory (empty at first).
    static int RememberedViewBasis() { return lastViewBasis_; }
    static const std::string& RememberedFactory() { return lastFactory_; }

private:
    // The view-number lookup of a part of sp02, by the view basis.
    void LookupViewNumbers(TWinControl* part);
    // The factory lookup into ed04.
    void LookupFactory();

    // The only state shared by the forms of the library.
    static inline int lastViewBasis_ = 0;
    static inline std::string lastFactory_;
};

} // namespace kvc::report
