// The lookup window service (Com_F2Window of the host's application object):
// its lookups, its date pick and its phrase pick are real dialogs of the
// toolkit, which a person answers, or, in a scripted run, the answers the
// script queued, applied through the same dialogs by the robot.
//
//   F2GetData(request)  request is the array [0..18] (edition 7: [0..16]):
//                       read are 0 table, 1 query number, 2 condition,
//                       3 multiple choice, 4 extra text, 5 CompanyID,
//                       6 DatabaseID, 14 DataRestriction, 18 UserID.
//                       Answers the chosen rows in list order as an array
//                       [0..n-1] of rows, each an array [0..c-1] of the
//                       row's column texts; Unassigned (Empty) when nothing
//                       was chosen.
//   ShowInputDay(request)  request is [years from 1911, date, DatabaseID];
//                       answers the chosen date "YYYYMMDD" or "".
//   GetPhrase(ref UserID, ref DatabaseID, window)  answers the chosen
//                       phrase's text or "".
//
// Every failure (a lookup the source does not know, a scripted row the window
// does not list, no scripted answer) reaches a late-bound caller as EOleError
// with its message; the scripted answers that could not be given are also
// noted in the answers' failures. Every lookup request read is noted as the
// answers' `asked`, before its rows are looked up.
//
// A condition that is an array is passed to the lookup source as its
// element texts joined by kConditionSeparator (lookup_table.h). Texts that arrive as
// AnsiStr are read in their code page (936 when it is not known).
//
// Scripted answers: each dialog takes the front of its queue (picks for the
// lookup and the phrase pick, dates for the date pick) while it is not empty.
// With none queued, a person answers with real windows; a headless run
// raises EDialogScriptError "no scripted answer for the lookup window" (or
// "... for the date pick"; the phrase pick is the lookup window listing
// phrases), since the dialog would otherwise close as if the user had
// cancelled.
#pragma once

#include "erp/host/host_dialogs.h"
#include "erp/host/lookup_table.h"
#include "runtime/dispatch.h"

#include <optional>
#include <string>

namespace kvc::host {

class F2WindowService : public DispatchObject {
public:
    // language: "CHS", "CHT" or "ENG", the interface language of the
    // dialogs; another raises std::invalid_argument. source and answers
    // must outlive the service.
    F2WindowService(LookupSource& source, DialogAnswers& answers, std::string language);

    // The members as the late-bound calls reach them.
    Variant F2GetData(const Variant& request);
    std::string ShowInputDay(const Variant& request);
    std::string GetPhrase();

    // The request F2GetData passes to the lookup source.
    static LookupRequest ReadRequest(const Variant& request);

    // The phrases the phrase pick offers: their numbers and texts, under
    // captions in the service's language.
    const LookupTable& Phrases() const { return phrases_; }

private:
    // The front of the scripted picks, or none.
    std::optional<Variant> NextPick();

    LookupSource& source_;
    DialogAnswers& answers_;
    HostLanguage language_;
    LookupTable phrases_;
};

} // namespace kvc::host
