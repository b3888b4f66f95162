// The form of the control tests, from forms/frmControls.dfm. Handlers write
// a line into the form's log.
#pragma once

#include "toolkit/controls/bit_btn.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/group_box.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/mask_edit.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/radio_button.h"
#include "toolkit/controls/speed_button.h"
#include "toolkit/controls/spin_edit.h"

#include <string>
#include <vector>

namespace kvc::test {

// The fields are filled when the form loads and the handlers are bound by name, so a test reads
// controls and events through this class.
class TfrmControls : public TForm {
    KVC_CLASS(TfrmControls, TForm)
public:
    // The fixtures clear it after Show, so it holds only what a test step raised.
    std::vector<std::string> log;
    // lstConditionEditing reads it; false refuses each in-place edit.
    bool allowEditing = true;

    // grpChoice and grpOther are separate parents, so rdoC's check does not depend on rdoA and
    // rdoB.
    TGroupBox* grpChoice = nullptr;
    TRadioButton* rdoA = nullptr;
    TRadioButton* rdoB = nullptr;
    TCheckBox* chkView = nullptr;
    TGroupBox* grpOther = nullptr;
    TRadioButton* rdoC = nullptr;
    // As the tests show, spdIcon and spdList form one group, a click can raise btnPeriod again,
    // and spdPlain never stays down.
    TSpeedButton* btnPeriod = nullptr;
    TSpeedButton* spdIcon = nullptr;
    TSpeedButton* spdList = nullptr;
    TSpeedButton* spdPlain = nullptr;
    TComboBox* cbo01 = nullptr;
    TMaskEdit* med01 = nullptr;
    TSpinEdit* seHour = nullptr;
    TListView* lstCondition = nullptr;
    TMemo* meNote = nullptr;
    TBitBtn* btnOk = nullptr;
    TEdit* edName = nullptr;

    void rdoClick(TObject* sender);
    void chkViewClick(TObject* sender);
    void spdClick(TObject* sender);
    void cbo01Change(TObject* sender);
    void cbo01Click(TObject* sender);
    void seHourChange(TObject* sender);
    // Trims the new text; an empty text keeps the old caption.
    void lstConditionEdited(TObject* sender, TListItem* item, std::string& text);
    // allowEdit is set from allowEditing.
    void lstConditionEditing(TObject* sender, TListItem* item, bool& allowEdit);
    void lstConditionSelectItem(TObject* sender, TListItem* item, bool selected);
};

} // namespace kvc::test
