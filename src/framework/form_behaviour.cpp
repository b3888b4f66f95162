// What the condition form does for the user beyond the run: the scheme
// list's views, F1 help, the page-change check and the system variables.
#include "controls/select_panel.h"
#include "framework/condition_form.h"
#include "runtime/format.h"
#include "runtime/strings.h"
#include "services/host_services/host_services.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/menus.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/core/class_info.h"

#include <array>

namespace kvc::framework {

void TfrmBaseGene::InvokeByName(const std::string& name, TObject* sender) {
    const TMethodInfo* method = ClassType().FindMethod(name);
    if (method == nullptr) {
        throw EInvalidOperation(GetName() + " has no published method " + name);
    }
    TNotifyEvent(TMethod{method, this})(sender);
}

void TfrmBaseGene::SetViewStyle(int style, TMenuItem* item) {
    if (lstCondition != nullptr) {
        lstCondition->Items().BeginUpdate();
        lstCondition->SetViewStyle(TViewStyle(style));
        lstCondition->Items().EndUpdate();
    }
    if (item != nullptr) {
        item->SetChecked(true);
    }
}

void TfrmBaseGene::ViewIconExecute(TObject* /*sender*/) {
    SetViewStyle(vsIcon, N7);
}

void TfrmBaseGene::ViewSmallIconExecute(TObject* /*sender*/) {
    SetViewStyle(vsSmallIcon, N8);
}

void TfrmBaseGene::ViewListExecute(TObject* /*sender*/) {
    SetViewStyle(vsList, N9);
}

void TfrmBaseGene::ViewReportExecute(TObject* /*sender*/) {
    SetViewStyle(vsReport, N10);
}

void TfrmBaseGene::ToolButton1Click(TObject* sender) {
    static constexpr std::array<std::string_view, 4> kViews = {"ViewIcon", "ViewSmallIcon",
                                                               "ViewList", "ViewReport"};
    if (ToolButton1 == nullptr) {
        return;
    }
    const std::intptr_t tag = (ToolButton1->GetTag() + 1) % 4;
    ToolButton1->SetTag(tag);
    InvokeByName(std::string(kViews[std::size_t(tag)]) + "Execute", sender);
}

std::string TfrmBaseGene::HelpNumber() const {
    if (ProgramCode.size() < 4) {
        return {};
    }
    const char c4 = char(std::toupper(static_cast<unsigned char>(ProgramCode[3])));
    std::string number;
    char type = c4;
    if (c4 == 'A' || c4 == 'M') {
        number = c4 == 'A' ? "6" : "8";
        type = ProgramCode.size() > 4
                   ? char(std::toupper(static_cast<unsigned char>(ProgramCode[4])))
                   : '\0';
    } else {
        number = "1";
    }
    if (type == 'B') {
        number += "3";
    } else if (type == 'R') {
        number += "2";
    } else {
        return {};
    }
    return number + ProgramCode.substr(ProgramCode.size() - 2) + "0000";
}

void TfrmBaseGene::ShowHelp() {
    const std::string number = HelpNumber();
    if (!number.empty()) {
        services::CallHelp(AppObject, ProgramCode.substr(0, 3), number);
    }
}

std::string TfrmBaseGene::GetSystemVariable(const std::string& name) const {
    const std::string prefix = name + "=";
    for (const std::string& line : SystemInfo) {
        if (line.size() >= prefix.size() && SameText(line.substr(0, prefix.size()), prefix)) {
            const std::string value = line.substr(prefix.size());
            if (!value.empty()) {
                return value;
            }
            break;
        }
    }
    // The item classifications without a name of the company's own.
    static constexpr std::array<std::string_view, 4> kChinese = {
        "商品分类方式一", "商品分类方式二", "商品分类方式三", "商品分类方式四"};
    static constexpr std::array<std::string_view, 4> kEnglish = {"Inv.Cate.1", "Inv.Cate.2",
                                                                 "Inv.Cate.3", "Inv.Cate.4"};
    for (std::size_t i = 0; i < 4; ++i) {
        if (SameText(name, Format("SYS%.3d", {int(7 + i)}))) {
            return std::string(TargetCodePage() == "437" ? kEnglish[i] : kChinese[i]);
        }
    }
    return {};
}

void TfrmBaseGene::pgOptionChanging(TObject* /*sender*/, bool& allowChange) {
    pageChanging_ = true;
    Blocked = false;
    try {
        if (TWinControl* active = GetActiveControl()) {
            TWinControl* checked = active;
            if (auto* panel = As<controls::TSelectPanel>(active->Owner())) {
                checked = panel;
            }
            checked->OnExit(active);
        }
    } catch (...) {
        pageChanging_ = false;
        throw;
    }
    pageChanging_ = false;
    allowChange = !Blocked;
}

} // namespace kvc::framework
