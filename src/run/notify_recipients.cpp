#include "run/notify_recipients.h"

#include <string_view>

namespace kvc::run {

namespace {

// name="value" with the value's markup characters escaped.
std::string Attribute(std::string_view name, std::string_view value) {
    std::string text = " " + std::string(name) + "=\"";
    for (const char c : value) {
        switch (c) {
        case '&':
            text += "&amp;";
            break;
        case '<':
            text += "&lt;";
            break;
        case '>':
            text += "&gt;";
            break;
        case '"':
            text += "&quot;";
            break;
        default:
            text += c;
        }
    }
    return text + "\"";
}

} // namespace

std::string OneRecipientDocument(const std::string& userId) {
    // Written as the recipient dialog writes its documents: one line, empty
    // elements closed by "/>" without a blank before it.
    return R"(<?xml version="1.0" encoding="GB2312"?><Root><R1)" + Attribute("ID", userId) +
           Attribute("Name", "") + Attribute("Type", "5") + Attribute("Msg", "YNN") + "/></Root>";
}

std::string EditNotifyRecipients(framework::TfrmBaseGene& /*owner*/, const std::string& document,
                                 const std::string& /*portalStartup*/,
                                 const std::string& /*portalService*/) {
    return document;
}

} // namespace kvc::run
