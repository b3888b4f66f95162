#include "erp/host/f2_window_service.h"

#include "erp/host/calendar_form.h"
#include "erp/host/lookup_form.h"
#include "platform/codepage.h"
#include "runtime/variant_array.h"

#include <exception>
#include <utility>

namespace kvc::host {

namespace {

// The database's code page, for texts whose code page is not known.
constexpr int kServerCodePage = 936;

// Element i of a request array counted from its low bound; Empty past its end.
Variant Element(const Variant& request, int index) {
    const int at = VarArrayLowBound(request, 1) + index;
    return at <= VarArrayHighBound(request, 1) ? request[at] : Variant();
}

// A request's text as UTF-8: an array's element texts joined by the
// condition separator, AnsiStr bytes read in their code page.
std::string Text(const Variant& value) {
    if (value.IsArray()) {
        std::string joined;
        bool first = true;
        for (const Variant& element : value.Array().Elements()) {
            if (!first) {
                joined += kConditionSeparator;
            }
            joined += Text(element);
            first = false;
        }
        return joined;
    }
    if (value.Kind() == VariantKind::AnsiStr) {
        const int codePage =
            value.AnsiCodePage() != 0 ? int(value.AnsiCodePage()) : kServerCodePage;
        return CodePageToUtf8(value.AnsiBytes(), codePage);
    }
    return VarToStr(value);
}

// A request that is not an array of at least the given elements.
void CheckRequest(const Variant& request, std::string_view method, int elements) {
    if (VarArrayDimCount(request) != 1 ||
        VarArrayHighBound(request, 1) - VarArrayLowBound(request, 1) + 1 < elements) {
        throw EOleError(std::string(method) + " takes an array of at least " +
                        std::to_string(elements) + " elements");
    }
}

// The lookup source may raise any std::exception; a caller of an automation
// object handles EOleError, which the object's own Exceptions become. A
// scripted answer that cannot be given is also noted for the script's runner.
template <class Call> Variant Reported(DialogAnswers& answers, Call&& call) {
    try {
        return call();
    } catch (const EDialogScriptError& error) {
        answers.failures.push_back(error.Message());
        throw;
    } catch (const Exception&) {
        throw;
    } catch (const std::exception& error) {
        throw EOleError(error.what());
    }
}

LookupTable PhraseTable(const HostLanguage& language) {
    LookupTable table;
    table.columns = {
        {"PhraseNo", language.Message("TfrmLookup", "sPhraseNo", "编号"), 60},
        {"Phrase", language.Message("TfrmLookup", "sPhrase", "片语"), 300},
    };
    // The phrases are data of the database, kept in its language.
    table.rows = {
        {"01", "急件, 请优先处理"},   {"02", "请依工单日期排序"},   {"03", "缺料请通知采购"},
        {"04", "本报表仅供内部参考"}, {"05", "请于今日下班前回复"},
    };
    return table;
}

} // namespace

F2WindowService::F2WindowService(LookupSource& source, DialogAnswers& answers, std::string language)
    : DispatchObject("KvcHost.F2Window"), source_(source), answers_(answers),
      language_(std::move(language)), phrases_(PhraseTable(language_)) {
    AddMethod("F2GetData", 1, [this](DispatchArgs a) {
        return Reported(answers_, [&] { return F2GetData(a[0].Value()); });
    });
    AddMethod("ShowInputDay", 1, [this](DispatchArgs a) {
        return Reported(answers_, [&] { return Variant(ShowInputDay(a[0].Value())); });
    });
    AddMethod("GetPhrase", 3, [this](DispatchArgs) {
        return Reported(answers_, [&] { return Variant(GetPhrase()); });
    });
}

LookupRequest F2WindowService::ReadRequest(const Variant& request) {
    // Edition 7 sends the elements up to the right flags only.
    CheckRequest(request, "F2GetData", 17);
    LookupRequest r;
    r.table = Text(Element(request, 0));
    r.queryNumber = Text(Element(request, 1));
    r.condition = Text(Element(request, 2));
    r.multiple = Element(request, 3).AsBoolean();
    r.extra = Text(Element(request, 4));
    r.companyID = Text(Element(request, 5));
    r.databaseID = Text(Element(request, 6));
    r.dataRestriction = Text(Element(request, 14));
    r.userID = Text(Element(request, 18));
    return r;
}

std::optional<Variant> F2WindowService::NextPick() {
    if (answers_.picks.empty()) {
        return std::nullopt;
    }
    Variant pick = std::move(answers_.picks.front());
    answers_.picks.pop_front();
    return pick;
}

Variant F2WindowService::F2GetData(const Variant& request) {
    const LookupRequest lookup = ReadRequest(request);
    answers_.asked = lookup;
    const LookupTable table = source_.Lookup(lookup);
    const std::optional<Variant> pick = NextPick();
    const auto chosen = ShowLookup(table, lookup.multiple, language_, pick ? &*pick : nullptr);
    if (!chosen || chosen->empty()) {
        return Variant();
    }
    std::vector<Variant> rows;
    for (std::size_t index : *chosen) {
        const std::vector<std::string>& row = table.rows[index];
        std::vector<Variant> columns;
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            columns.emplace_back(c < row.size() ? row[c] : std::string());
        }
        rows.push_back(VarArrayOf(std::move(columns)));
    }
    return VarArrayOf(std::move(rows));
}

std::string F2WindowService::ShowInputDay(const Variant& request) {
    CheckRequest(request, "ShowInputDay", 2);
    const Variant flag = Element(request, 0);
    // The flag is DateFormatCode > 3; a code itself reads the same way.
    const bool yearsFrom1911 = flag.IsNumeric() ? flag.AsInteger() > 3 : flag.AsBoolean();
    std::optional<std::string> scripted;
    if (!answers_.dates.empty()) {
        scripted = std::move(answers_.dates.front());
        answers_.dates.pop_front();
    }
    return ShowCalendar(Text(Element(request, 1)), yearsFrom1911, language_,
                        scripted ? &*scripted : nullptr);
}

std::string F2WindowService::GetPhrase() {
    const std::optional<Variant> pick = NextPick();
    const auto chosen = ShowLookup(phrases_, false, language_, pick ? &*pick : nullptr,
                                   language_.Message("TfrmLookup", "sPhrases", "常用片语"));
    if (!chosen || chosen->empty()) {
        return {};
    }
    return phrases_.rows[chosen->front()][1];
}

} // namespace kvc::host
