// What the host's lookup window shows and how a script answers the host's
// dialogs: the rows a lookup finds (from the sample database), and the queued
// answers that `kvc-host run` scripts give the lookup window and the date pick
// instead of a person.
#pragma once

#include "runtime/exceptions.h"
#include "runtime/variant.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvc::host {

// A table and query number that name no lookup.
KVC_DECLARE_EXCEPTION(ELookupError, Exception);

// Between the fields of a condition that the caller sent as an array
// ([type, number, factory]): condition holds them joined by this character.
inline constexpr char kConditionSeparator = '\x03';

// The fields of a condition as its caller sent them: one for a text, each
// element's for an array.
inline std::vector<std::string> SplitCondition(std::string_view condition) {
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
        const std::size_t end = condition.find(kConditionSeparator, from);
        fields.emplace_back(condition.substr(from, end - from));
        if (end == std::string_view::npos) {
            return fields;
        }
        from = end + 1;
    }
}

// One lookup request as the lookup window service receives it: the table and
// query number name the lookup, condition and extra narrow it (texts already
// in the server's code page converted back to UTF-8), multiple lets the user
// choose several rows.
struct LookupRequest {
    std::string table;
    std::string queryNumber;
    std::string condition;
    std::string extra;
    bool multiple = false;
    std::string companyID;
    std::string databaseID;
    std::string userID;
    std::string dataRestriction;
};

struct LookupColumn {
    std::string field;   // the column's name in the table ("MB001")
    std::string caption; // the heading in the interface language
    int width = 80;      // pixels
};

// The rows of one lookup: every row holds one text per column.
struct LookupTable {
    std::vector<LookupColumn> columns;
    std::vector<std::vector<std::string>> rows;
};

// Where the lookup window's rows come from.
class LookupSource {
public:
    virtual ~LookupSource() = default;
    // Raises ELookupError (a std::runtime_error) for a table and query number
    // that name no lookup.
    virtual LookupTable Lookup(const LookupRequest& request) = 0;
};

// Answers a script queued for the next dialogs, taken in order. A pick is a
// Variant array of rows, each a row index (0-based, as listed) or the text of
// the row's first column; an empty array or Null cancels. A date is
// "YYYYMMDD", or "" to cancel.
struct DialogAnswers {
    std::deque<Variant> picks;
    std::deque<std::string> dates;
    // Why a dialog could not answer as the script said (a row it does not
    // list, no answer queued), in order. The caller of the dialog's service
    // may take the failed call for no answer; a script's runner reads these
    // to stop the script all the same.
    std::deque<std::string> failures;
    // The newest lookup the lookup window was asked for, answered or not, so
    // that a script can see what the plug-in asked.
    std::optional<LookupRequest> asked;
};

} // namespace kvc::host
