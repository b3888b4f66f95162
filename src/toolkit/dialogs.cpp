/*
 * Builds and runs message dialogs. CreateMessageDialog lays out a TMessageForm with a label and
 * one TButton per requested button, placed in a fixed order, centred, and with default and cancel
 * buttons picked by priority; MessageDlg shows it modally. TDialogResponder answers a dialog with
 * no user: it records what the dialog showed, then clicks the button for the next queued answer,
 * or the cancel button when none is queued.
 */
#include "toolkit/dialogs.h"

#include "toolkit/application.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/core/class_builder.h"

#include <algorithm>

namespace kvc {

namespace {

// Buttons always appear left to right in this order, whatever order the set was built in.
constexpr TMsgDlgBtn kButtonOrder[] = {mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                                       mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp};

// An "&" marks the following letter as the accelerator.
std::string_view ButtonCaption(TMsgDlgBtn button) {
    switch (button) {
    case mbYes:
        return "&Yes";
    case mbNo:
        return "&No";
    case mbOK:
        return "OK";
    case mbCancel:
        return "Cancel";
    case mbAbort:
        return "&Abort";
    case mbRetry:
        return "&Retry";
    case mbIgnore:
        return "&Ignore";
    case mbAll:
        return "&All";
    case mbNoToAll:
        return "N&o to All";
    case mbYesToAll:
        return "Yes to &All";
    case mbHelp:
        return "&Help";
    }
    return "";
}

std::string TypeCaption(TMsgDlgType type) {
    switch (type) {
    case mtWarning:
        return "Warning";
    case mtError:
        return "Error";
    case mtInformation:
        return "Information";
    case mtConfirmation:
        return "Confirm";
    case mtCustom:
        break;
    }
    // mtCustom, and any value outside the cases, takes the application title.
    return Application().GetTitle();
}

// Returns the first choice present in the set; mbHelp is only a placeholder when found is false,
// so callers must test found.
TMsgDlgBtn FirstOf(TMsgDlgButtons buttons, std::initializer_list<TMsgDlgBtn> choices, bool& found) {
    for (TMsgDlgBtn b : choices) {
        if (buttons.Contains(b)) {
            found = true;
            return b;
        }
    }
    found = false;
    return mbHelp;
}

} // namespace

std::string_view ButtonName(TMsgDlgBtn button) {
    // Drops the two-character prefix of the enum name, so mbOK becomes "OK", used as the button's
    // component name.
    return EnumInfoOf(button).NameOf(button).substr(2);
}

TModalResult ButtonModalResult(TMsgDlgBtn button) {
    switch (button) {
    case mbYes:
        return mrYes;
    case mbNo:
        return mrNo;
    case mbOK:
        return mrOk;
    case mbCancel:
        return mrCancel;
    case mbAbort:
        return mrAbort;
    case mbRetry:
        return mrRetry;
    case mbIgnore:
        return mrIgnore;
    case mbAll:
        return mrAll;
    case mbNoToAll:
        return mrNoToAll;
    case mbYesToAll:
        return mrYesToAll;
    case mbHelp:
        return mrNone;
    }
    return mrNone;
}

KVC_REGISTER_CLASS(TMessageForm) {}

std::string TMessageForm::Text() const {
    return message_ != nullptr ? message_->GetCaption() : std::string();
}

TOwned<TMessageForm> CreateMessageDialog(const std::string& text, TMsgDlgType type,
                                         TMsgDlgButtons buttons) {
    auto dialog = MakeUnique<TMessageForm>();
    dialog->type_ = type;
    dialog->buttons_ = buttons;
    dialog->SetBorderStyle(bsDialog);
    dialog->SetPosition(poScreenCenter);
    dialog->SetCaption(TypeCaption(type));

    constexpr int kMargin = 8;
    constexpr int kButtonWidth = 75;
    constexpr int kButtonHeight = 25;
    constexpr int kIconSize = 32;
    // mtCustom leaves no room for an icon, so text starts at 8; other types start at 8 + 32 + 8 =
    // 48.
    int textLeft = type == mtCustom ? kMargin : kMargin * 2 + kIconSize;

    auto* label = Create<TLabel>(dialog.get());
    label->SetName("Message");
    label->SetParent(dialog.get());
    label->SetCaption(text);
    // Width is estimated at 6 pixels per character with a floor of 120: a 10-character text gets
    // 120, a 30-character text 180.
    label->SetBounds(textLeft, kMargin, std::max(120, int(text.size()) * 6), 13);
    dialog->message_ = label;

    bool hasDefault = false;
    bool hasCancel = false;
    // The default is the first present of OK, Yes, Retry and the cancel the first of Cancel, No,
    // OK; with only OK, OK is both, and with Yes and No, Yes is default and No cancel.
    TMsgDlgBtn defaultButton = FirstOf(buttons, {mbOK, mbYes, mbRetry}, hasDefault);
    TMsgDlgBtn cancelButton = FirstOf(buttons, {mbCancel, mbNo, mbOK}, hasCancel);

    int count = 0;
    for (TMsgDlgBtn b : kButtonOrder) {
        count += buttons.Contains(b) ? 1 : 0;
    }
    // Three buttons need 3 * 75 + 2 * 8 = 241 pixels.
    int buttonsWidth = count * kButtonWidth + std::max(0, count - 1) * kMargin;
    // For a 10-character mtCustom message with three buttons: max(8 + 120, 241) + 16 = 257.
    int width = std::max(textLeft + label->GetWidth(), buttonsWidth) + 2 * kMargin;
    dialog->SetClientWidth(width);
    // Buttons sit below the taller of icon and label: 24 + max(32, 13) = 56.
    int buttonTop = kMargin * 3 + std::max(kIconSize, label->GetHeight());
    dialog->SetClientHeight(buttonTop + kButtonHeight + kMargin);

    // Centres the row: (257 - 241) / 2 = 8.
    int x = (width - buttonsWidth) / 2;
    int tabOrder = 0;
    for (TMsgDlgBtn b : kButtonOrder) {
        if (!buttons.Contains(b)) {
            continue;
        }
        auto* button = Create<TButton>(dialog.get());
        button->SetName(ButtonName(b));
        button->SetParent(dialog.get());
        button->SetCaption(std::string(ButtonCaption(b)));
        button->SetModalResult(ButtonModalResult(b));
        button->SetDefault(hasDefault && b == defaultButton);
        button->SetCancel(hasCancel && b == cancelButton);
        button->SetBounds(x, buttonTop, kButtonWidth, kButtonHeight);
        button->SetTabOrder(tabOrder++);
        // The default button also takes the initial focus.
        if (button->GetDefault()) {
            dialog->SetActiveControl(button);
        }
        x += kButtonWidth + kMargin;
    }
    return dialog;
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                        int /*helpContext*/) {
    auto dialog = CreateMessageDialog(text, type, buttons);
    return dialog->ShowModal();
}

void TDialogResponder::Respond(TMessageForm& dialog) {
    TDialogRecord record;
    record.type = dialog.DialogType();
    record.messageId = dialog.MessageId();
    record.caption = dialog.GetCaption();
    record.text = dialog.Text();
    record.buttons = dialog.Buttons();
    // Captions are collected in component order, which is creation order, i.e. kButtonOrder.
    for (int i = 0; i < dialog.ComponentCount(); ++i) {
        if (auto* b = As<TButton>(dialog.Components(i))) {
            record.buttonCaptions.push_back(b->GetCaption());
        }
    }
    record.fontName = dialog.GetFont()->GetName();
    record.fontHeight = dialog.GetFont()->GetHeight();
    record.fontCharset = dialog.GetFont()->GetCharset();

    TButton* target = nullptr;
    TModalResult answer = mrCancel;
    // Answers are consumed first in, first out; if no button carries the queued result, the result
    // is set on the dialog directly.
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
        for (int i = 0; i < dialog.ComponentCount(); ++i) {
            auto* b = As<TButton>(dialog.Components(i));
            if (b != nullptr && b->GetModalResult() == answer) {
                target = b;
                break;
            }
        }
    } else {
        // With no answers queued the cancel button is used; without one, mrCancel is set directly.
        for (int i = 0; i < dialog.ComponentCount(); ++i) {
            auto* b = As<TButton>(dialog.Components(i));
            if (b != nullptr && b->GetCancel()) {
                target = b;
                answer = b->GetModalResult();
                break;
            }
        }
    }
    record.answer = answer;
    log_.push_back(record);
    // Clicking runs the button's own click handling rather than only setting the result.
    if (target != nullptr) {
        target->Click();
    } else {
        dialog.SetModalResult(answer);
    }
}

} // namespace kvc
