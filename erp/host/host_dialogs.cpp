/*
 * Gives the host's dialogs their language and their modal run. HostLanguage keeps a normalised
 * code; FileText finds the class's built-in .Lng text among the ENG or CHT embedded files, and
 * Apply and Message parse it with pugixml on each call. Apply hands the document to the language
 * reader for the form, while Message reads one element's Msg attribute. RunDialog shows a form
 * modally, lets an optional script drive it through a robot, and carries any error the script
 * raises past the modal loop.
 */
#include "erp/host/host_dialogs.h"

#include "language/lang_reader.h"
#include "runtime/strings.h"
#include "toolkit/application.h"
#include "toolkit/testing/robot.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <pugixml.hpp>
#include <span>
#include <stdexcept>
#include <utility>

namespace kvc::host {

// The language files built into the host (languages/ENG and languages/CHT).
using EmbeddedFiles = std::span<const std::pair<std::string_view, std::span<const std::uint8_t>>>;
EmbeddedFiles EnglishDialogTexts();
EmbeddedFiles TraditionalDialogTexts();

namespace {

pugi::xml_document ParseFile(std::string_view className, std::string_view text) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        throw Exception("The host's language file " + std::string(className) +
                        ".Lng does not read: " + parsed.description());
    }
    return document;
}

} // namespace

// Empty means CHS, and the code is upper-cased, so "eng" is accepted; the error quotes the code as
// given.
HostLanguage::HostLanguage(std::string code) : code_(code.empty() ? "CHS" : UpperCase(code)) {
    if (code_ != "CHS" && code_ != "CHT" && code_ != "ENG") {
        throw std::invalid_argument("The host's dialogs have no language \"" + code +
                                    "\" (CHS, CHT or ENG)");
    }
}

// CHS answers empty without searching, which Apply and Message take as keeping the definitions'
// texts; an empty embedded file is treated the same way.
std::string_view HostLanguage::FileText(std::string_view className) const {
    if (code_ == "CHS") {
        return {};
    }
    const std::string wanted = std::string(className) + ".Lng";
    for (const auto& [name, bytes] :
         code_ == "ENG" ? EnglishDialogTexts() : TraditionalDialogTexts()) {
        // Names compare exactly, letter case included, e.g. "TfrmLookup.Lng".
        if (name == wanted) {
            return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
        }
    }
    return {};
}

void HostLanguage::Apply(TCustomForm& form) const {
    const std::string_view text = FileText(form.ClassName());
    if (text.empty()) {
        return;
    }
    const pugi::xml_document document = ParseFile(form.ClassName(), text);
    language::TLangReader(document, TStringList(), nullptr, {}, {}).LoadComponent(&form);
}

std::string HostLanguage::Message(std::string_view className, std::string_view identifier,
                                  std::string defaultText) const {
    const std::string_view text = FileText(className);
    if (text.empty()) {
        return defaultText;
    }
    const pugi::xml_document document = ParseFile(className, text);
    const std::string name(identifier);
    // Searches the whole document and takes the first element of that name; with none, the null
    // node's null attribute falls to the default.
    const pugi::xml_node element = document.find_node([&name](pugi::xml_node node) {
        return node.type() == pugi::node_element && name == node.name();
    });
    const pugi::xml_attribute message = element.attribute("Msg");
    return message ? std::string(message.value()) : defaultText;
}

TModalResult RunDialog(TCustomForm& form, const DialogScript& script, std::string_view what) {
    std::exception_ptr failure;
    std::optional<TRobot> robot;
    if (script) {
        robot.emplace();
        // The script runs once the next modal form shows. An error cannot leave this callback
        // inside the modal loop, so it is stored and the dialog cancelled so that ShowModal
        // returns.
        robot->OnNextModal([&](TCustomForm& shown) {
            try {
                script(*robot);
            } catch (...) {
                failure = std::current_exception();
                shown.SetModalResult(mrCancel);
            }
        });
    }
    const TModalResult result = form.ShowModal();
    // The robot and its hook go before the stored error is raised again.
    robot.reset();
    if (failure) {
        std::rethrow_exception(failure);
    }
    const auto& log = Application().ModalLog();
    // Without a script or a backend, a last modal entry that ended idle means nothing answered the
    // dialog; its mrCancel is not passed off as the user's.
    if (!script && Application().Backend() == nullptr && !log.empty() && log.back().endedIdle) {
        throw EDialogScriptError("no scripted answer for " + std::string(what));
    }
    return result;
}

} // namespace kvc::host
