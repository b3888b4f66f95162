// What the host's own dialogs (the lookup window, the date pick, the phrase
// pick) share: their interface language, and how one runs modally with a
// person, a test's robot or a script answering it.
//
// The host has no client configuration of its own, so its dialogs do not ask
// the language controller for a language folder: the language comes with the
// service that opens them, and their language files (ENG, CHT; the
// definitions themselves are CHS) are built into the host, so that a host run
// from any folder shows the same texts.
#pragma once

#include "runtime/exceptions.h"
#include "toolkit/form.h"

#include <functional>
#include <string>
#include <string_view>

namespace kvc {
class TRobot;
}

namespace kvc::host {

// A scripted answer that cannot be given (a row or date the dialog does not
// have), or a headless run in which nothing answered a dialog.
KVC_DECLARE_EXCEPTION(EDialogScriptError, Exception);

class HostLanguage {
public:
    // "CHS" (or empty) keeps the definitions' own texts; "CHT" and "ENG"
    // apply the built-in language files. Any other code raises
    // std::invalid_argument.
    explicit HostLanguage(std::string code = "CHS");

    const std::string& Code() const { return code_; }

    // Applies the language file of the form's class, as the system's
    // language controller applies a form's file: the root element's
    // attributes to the form, every other element to the component it names.
    void Apply(TCustomForm& form) const;

    // The Msg text of the identifier in the class's language file; the
    // default when the language has no file or the file no such text.
    std::string Message(std::string_view className, std::string_view identifier,
                        std::string defaultText) const;

private:
    // The built-in file of the class in this language; empty when none.
    std::string_view FileText(std::string_view className) const;

    std::string code_;
};

// How a script answers a dialog: it acts on the shown form through the robot
// as a person would, ending with OK or Cancel.
using DialogScript = std::function<void(TRobot& robot)>;

// Shows the form modally and answers its modal result. With a script, the
// script acts on the form once it shows; an error it raises cancels the
// dialog and is raised again once the dialog has closed. Without one a
// person (real windows) or a test's robot answers; a headless run in which
// nothing did raises EDialogScriptError "no scripted answer for <what>",
// because the dialog's cancel would otherwise pass for the user's.
TModalResult RunDialog(TCustomForm& form, const DialogScript& script, std::string_view what);

} // namespace kvc::host
