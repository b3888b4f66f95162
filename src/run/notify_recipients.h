// The recipients of a report job's completion notice: the document a request
// carries (header element 12) and the dialog in which the user edits it.
//
// A document is the XML declaration (version 1.0, encoding GB2312) followed,
// without white space, by the element Root holding R1, R2, ... one empty
// element per recipient with the attributes ID, Name, Mob, Mail, Type and Msg.
#pragma once

#include <string>

namespace kvc::framework {
class TfrmBaseGene;
} // namespace kvc::framework

namespace kvc::run {

// The document naming the user alone, as a portal user (type 5) told by
// message only: the notice of a user who asked for one without choosing
// anybody.
std::string OneRecipientDocument(const std::string& userId);

// The recipient dialog over the owner form: answers the edited document, or
// document unchanged when the user cancels. The dialog is not built yet, so
// the document always comes back unchanged.
std::string EditNotifyRecipients(framework::TfrmBaseGene& owner, const std::string& document,
                                 const std::string& portalStartup,
                                 const std::string& portalService);

} // namespace kvc::run
