// KvcBrowser.dll, the browser "InternetExplorer.Application" as a web report
// drives it: the window's properties are kept as they are set, and a page
// the browser navigates to is shown once the browser is visible. There is no
// page engine here: showing a page hands its address to the desktop (the
// shell's "open", xdg-open), as a client without the browser falls back to.
//
//   properties Visible, Left, Top, Width, Height, MenuBar, AddressBar,
//              ToolBar, StatusBar (read and written); LocationURL (read)
//   Navigate(ref address [, flags, target frame, post data, headers])
//   Quit()
// Each method call and property write is written down
// (erp/libs/common/desktop_stand_in.h), with the address it showed.
#include "erp/libs/common/desktop_stand_in.h"
#include "erp/libs/common/element_text.h"
#include "runtime/dispatch.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"

#include <memory>

namespace kvc::erp {
namespace {

constexpr const char* kBrowserProgId = "InternetExplorer.Application";

class Browser final : public DispatchObject {
public:
    Browser() : DispatchObject(kBrowserProgId), desktop_(kBrowserProgId) {
        AddProperty(
            "Visible", [this] { return Variant(visible_); },
            [this](const Variant& value) {
                visible_ = value.AsBoolean();
                CallRecord record{.member = "Visible", .put = true, .args = {value}};
                ShowPending(record);
                desktop_.Record(record);
            });
        for (auto* window :
             {&left_, &top_, &width_, &height_, &menuBar_, &addressBar_, &toolBar_, &statusBar_}) {
            AddRecordedField(window);
        }
        AddProperty("LocationURL", [this] { return Variant(location_); });
        AddMethod("Navigate", [this](DispatchArgs a) { return Navigate(a); });
        AddMethod("Quit", 0, [this](DispatchArgs) {
            visible_ = false;
            desktop_.Record({.member = "Quit", .answer = Variant()});
            return Variant();
        });
    }

private:
    struct Field {
        const char* name;
        Variant value;
    };

    void AddRecordedField(Field* field) {
        AddProperty(
            field->name, [field] { return field->value; },
            [this, field](const Variant& value) {
                field->value = value;
                desktop_.Record({.member = field->name, .put = true, .args = {value}});
            });
    }

    Variant Navigate(DispatchArgs args) {
        if (args.empty() || args.size() > 5) {
            throw EOleError("Navigate takes an address and up to four more arguments");
        }
        CallRecord record{.member = "Navigate", .answer = Variant()};
        for (const DispatchArg& arg : args) {
            record.args.push_back(arg.Value());
        }
        location_ = ElementText(args[0].Value(), "The address");
        shown_ = false;
        ShowPending(record);
        desktop_.Record(record);
        return {};
    }

    // A page is shown once, when the browser is visible and has navigated.
    void ShowPending(CallRecord& record) {
        if (!visible_ || shown_ || location_.empty()) {
            return;
        }
        shown_ = true;
        record.file = location_;
        record.launch = desktop_.Open(location_);
    }

    DesktopStandIn desktop_;
    bool visible_ = false;
    bool shown_ = false;
    std::string location_;
    // A new window's place and bars, as the browser opens one.
    Field left_{"Left", 0};
    Field top_{"Top", 0};
    Field width_{"Width", 800};
    Field height_{"Height", 600};
    Field menuBar_{"MenuBar", true};
    Field addressBar_{"AddressBar", true};
    Field toolBar_{"ToolBar", true};
    Field statusBar_{"StatusBar", true};
};

} // namespace
} // namespace kvc::erp

extern "C" __attribute__((visibility("default"))) kvc::Dispatch*
KvcCreateObject(const char* progId) {
    if (kvc::SameText(progId, kvc::erp::kBrowserProgId)) {
        return std::make_unique<kvc::erp::Browser>().release();
    }
    return nullptr;
}
