// The message catalogue of the condition form: texts named by kind and
// number come from the host's catalogue, are filled with their arguments and
// shown in the dialog of their kind; what goes wrong on the way to a run is
// also kept in the code log and the text log.
#include "framework/condition_form.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "services/host_services/host_services.h"
#include "toolkit/application.h"
#include "toolkit/controls/button.h"

#include <array>
#include <utility>

namespace kvc::framework {

namespace {

struct KindDialog {
    TMsgDlgType type;
    TMsgDlgButtons buttons;
};

KindDialog DialogOfKind(std::string_view kind) {
    if (kind == "C" || kind == "W") {
        return {mtWarning, mbOKCancel};
    }
    if (kind == "D") {
        return {mtWarning, mbYesNoCancel};
    }
    if (kind == "E") {
        return {mtError, {mbOK}};
    }
    if (kind == "I") {
        return {mtInformation, {mbOK}};
    }
    if (kind == "Q") {
        return {mtConfirmation, mbOKCancel};
    }
    return {mtCustom, {mbOK}};
}

// The Chinese captions of the dialog buttons, by the buttons' names.
constexpr std::pair<std::string_view, std::string_view> kChineseCaptions[] = {
    {"Yes", "是(&Y)"},       {"No", "否(&N)"},         {"OK", "确定"},         {"Cancel", "取消"},
    {"Abort", "中断(&A)"},   {"Retry", "重试(&R)"},    {"Ignore", "忽略(&I)"}, {"All", "全部(&A)"},
    {"NoToAll", "全否(&o)"}, {"YesToAll", "全是(&A)"}, {"Help", "帮助(&H)"},
};

std::string ArgumentText(const FormatArg& arg) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string_view>) {
                return std::string(v);
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<V, double>) {
                return FloatToStr(v);
            } else {
                return Format("%p", {v});
            }
        },
        arg.value());
}

// The catalogue text filled with the arguments; a text whose placeholders
// do not fit them is kept raw, with every argument after it.
std::string FillText(const std::string& text, std::span<const FormatArg> arguments) {
    try {
        return Format(text, arguments);
    } catch (const EConvertError&) {
        std::string raw = text + "\r";
        for (const FormatArg& arg : arguments) {
            raw += ArgumentText(arg) + ";";
        }
        return raw;
    }
}

// Cuts text at the first ";": the part before it, and the rest after it
// (empty when there is no ";").
std::string CutAtSemicolon(std::string& text) {
    const std::size_t at = text.find(';');
    std::string head = text.substr(0, at);
    text = at == std::string::npos ? std::string() : text.substr(at + 1);
    return head;
}

} // namespace

std::string TfrmBaseGene::MessageText(const std::string& kind, const std::string& number) {
    std::string text;
    if (!services::IsServicePresent(AppObject)) {
        text = Format("Can not Get Message\rType= %s, ID= %s ", {kind, number});
    } else {
        text = services::GetMessage(AppObject, kind, number).value_or(std::string());
    }
    return Converter().FromServer(Variant(text)).AsString();
}

TModalResult TfrmBaseGene::ShowMessage(const std::string& kind, const std::string& number,
                                       TMsgDlgButtons buttons,
                                       std::span<const FormatArg> arguments) {
    const std::string text = FillText(MessageText(kind, number), arguments);
    const KindDialog dialog = DialogOfKind(kind);
    return MessageBox(text, dialog.type, buttons.Empty() ? dialog.buttons : buttons,
                      kind + ";" + number);
}

void TfrmBaseGene::ShowMessages(const std::string& list) {
    if (CancelIsActive()) {
        return;
    }
    if (list.empty()) {
        codeLog_.clear();
        textLog_.clear();
        return;
    }
    codeLog_ += list + "; ";
    std::string rest = list;
    const std::string kind = CutAtSemicolon(rest);
    std::string number = CutAtSemicolon(rest);
    // Ten places for arguments, at least one of them given (possibly empty).
    // Arguments beyond the tenth are dropped: the entry is in the code log
    // whole, and no catalogue text has more than ten placeholders.
    constexpr std::size_t kArguments = 10;
    std::array<std::string, kArguments> arguments;
    for (std::size_t i = 0; i < kArguments; ++i) {
        const bool last = rest.find(';') == std::string::npos;
        arguments[i] = CutAtSemicolon(rest);
        if (last) {
            break;
        }
    }
    const bool shown = StrToIntDef(number, 0) > 0;
    if (!shown && !number.empty()) {
        number.erase(0, 1);
    }
    std::vector<FormatArg> args(arguments.begin(), arguments.end());
    const std::string text = FillText(MessageText(kind, number), args);
    if (textLog_.find(text) == std::string::npos) {
        textLog_ += text + "; ";
    }
    if (shown) {
        MessageBox(text, DialogOfKind(kind).type, {mbOK}, kind + ";" + number);
    }
}

void TfrmBaseGene::ErrorText(const std::string& text) {
    if (CancelIsActive()) {
        return;
    }
    const std::string t = Trim(text);
    if (t.empty()) {
        codeLog_.clear();
        textLog_.clear();
        return;
    }
    codeLog_ += "E;-1; ";
    if (textLog_.find(t) == std::string::npos) {
        textLog_ += t + "; ";
    }
}

TModalResult TfrmBaseGene::MessageBox(const std::string& text, TMsgDlgType type,
                                      TMsgDlgButtons buttons, const std::string& messageId) {
    if (pageChanging_ && type != mtError) {
        return mrNone;
    }
    TOwned<TMessageForm> dialog = CreateMessageDialog(text, type, buttons);
    dialog->SetCaption(GetCaption());
    dialog->SetMessageId(messageId);
    if (TargetCodePage() != "437") {
        for (int i = 0; i < dialog->ComponentCount(); ++i) {
            auto* button = As<TButton>(dialog->Components(i));
            if (button == nullptr) {
                continue;
            }
            for (const auto& [name, caption] : kChineseCaptions) {
                if (SameText(button->GetName(), name)) {
                    button->SetCaption(
                        Converter().ToDisplay(Variant(std::string(caption))).AsString());
                }
            }
        }
    }
    language::TCodeConverter::SubstituteFont(ConvertMode(), *dialog->GetFont());
    const TModalResult result = dialog->ShowModal();
    dialog.reset();
    if (TWinControl* active = GetActiveControl()) {
        Application().PostMessage(active->Handle(), WM_LBUTTONUP, 0, 0);
    }
    TWinControl* last = LastFocused.Get();
    if (type == mtError && last != nullptr && last != this && CanTakeFocus(*last)) {
        last->SetFocus();
    }
    return result;
}

} // namespace kvc::framework
