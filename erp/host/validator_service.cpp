#include "erp/host/validator_service.h"

#include "erp/host/data_restriction.h"
#include "erp/host/service_values.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"

#include <array>
#include <string_view>

namespace kvc::host {

namespace {

// One query: its keys are bound to ?1 .. ?keyCount in select (missing keys
// read ""), which ends in its WHERE clause.
struct ValidatorQuery {
    std::string_view table;
    std::string_view number;
    int keyCount;
    std::string_view select;
    std::string_view usable; // what CheckValue adds to the WHERE clause
    std::string_view factoryColumn;
    std::string_view warehouseColumn;
};

constexpr std::array kQueries{
    // The program's names and flags: name, Traditional name, module, kind,
    // log flag, no-direct-query flag, client library, English name.
    ValidatorQuery{"ADMMB", "01", 1,
                   "SELECT MB002, MB003, MB004, MB005, MB006, MB007, MB008, MB009 "
                   "FROM ADMMB WHERE MB001 = ?1",
                   "", "", ""},
    // Whether a program may be queried directly: code, name, kind, flag.
    ValidatorQuery{"ADMMB", "11", 1,
                   "SELECT MB001, MB002, MB005, MB007 FROM ADMMB WHERE MB001 = ?1", "", "", ""},
    // The web report's site: the setting of the group WebReportConfig named
    // by the key, WebReportSiteUrl when the key is empty.
    ValidatorQuery{"CMSMA", "02", 1,
                   "SELECT MA003 FROM CMSMA WHERE MA001 = 'WebReportConfig' "
                   "AND MA002 = CASE ?1 WHEN '' THEN 'WebReportSiteUrl' ELSE ?1 END "
                   "AND MA003 <> ''",
                   "", "", ""},
    // A factory: code, name, short name.
    ValidatorQuery{"CMSMB", "01", 1, "SELECT MB001, MB002, MB003 FROM CMSMB WHERE MB001 = ?1", "",
                   "MB001", ""},
    // A warehouse, of the factory when one is given: code, name, factory, kind.
    ValidatorQuery{"CMSMC", "01", 2,
                   "SELECT MC001, MC002, MC003, MC004 FROM CMSMC "
                   "WHERE MC001 = ?1 AND (?2 = '' OR MC003 = ?2)",
                   "", "MC003", "MC001"},
    // A footer (kind 1) or sign-off (kind 2) by kind and code: code, lines 1 to 3.
    ValidatorQuery{"CMSMS", "01", 2,
                   "SELECT MS002, MS004, MS005, MS006 FROM CMSMS WHERE MS001 = ?1 AND MS002 = ?2",
                   "", "", ""},
    // A program's footer and sign-off: code, may be changed, on every page,
    // lines 1 to 3, once for the footer and once for the sign-off.
    ValidatorQuery{"CMSMT", "01", 1,
                   "SELECT t.MT002, t.MT003, t.MT004, COALESCE(f.MS004, ''), "
                   "COALESCE(f.MS005, ''), COALESCE(f.MS006, ''), t.MT005, t.MT006, t.MT007, "
                   "COALESCE(s.MS004, ''), COALESCE(s.MS005, ''), COALESCE(s.MS006, '') "
                   "FROM CMSMT t "
                   "LEFT JOIN CMSMS f ON f.MS001 = '1' AND f.MS002 = t.MT002 "
                   "LEFT JOIN CMSMS s ON s.MS001 = '2' AND s.MS002 = t.MT005 "
                   "WHERE t.MT001 = ?1",
                   "", "", ""},
    // A user's scheme of a program by name: name, user, program, day saved.
    ValidatorQuery{"GENES", "01", 3,
                   "SELECT NCONDITION, CREATOR, PROGRAMME, CREATE_DATE FROM GENES "
                   "WHERE NCONDITION = ?1 AND CREATOR = ?2 AND PROGRAMME = ?3",
                   "", "", ""},
    // A user: number, name, mobile, mail; only active users may be used.
    ValidatorQuery{"KVCMA", "04", 1,
                   "SELECT MA001, MA002, MA003, MA004 FROM KVCMA WHERE MA001 = ?1", "MA007 = 'Y'",
                   "", ""},
    // A source work order (one that work orders name as their source), of
    // the factory when one is given: type, number, item, opened, factory.
    ValidatorQuery{"MOCTA", "32", 3,
                   "SELECT s.TA001, s.TA002, s.TA005, s.TA003, s.TA004 FROM MOCTA s "
                   "WHERE s.TA001 = ?1 AND s.TA002 = ?2 AND (?3 = '' OR s.TA004 = ?3) "
                   "AND EXISTS (SELECT 1 FROM MOCTA w WHERE w.TA013 = s.TA001 "
                   "AND w.TA014 = s.TA002)",
                   "s.TA012 <> 'V'", "s.TA004", ""},
    // A customer order that work orders of the factory serve: type, number,
    // customer, order date.
    ValidatorQuery{"MOCTA", "33", 3,
                   "SELECT DISTINCT c.TC001, c.TC002, c.TC004, c.TC003 FROM COPTC c "
                   "JOIN MOCTA w ON w.TA015 = c.TC001 AND w.TA016 = c.TC002 "
                   "WHERE c.TC001 = ?1 AND c.TC002 = ?2 AND (?3 = '' OR w.TA004 = ?3)",
                   "c.TC005 <> 'V'", "w.TA004", ""},
    // A work order: type, number, item, opened, factory, approval.
    ValidatorQuery{"MOCTA", "34", 3,
                   "SELECT TA001, TA002, TA005, TA003, TA004, TA012 FROM MOCTA "
                   "WHERE TA001 = ?1 AND TA002 = ?2 AND (?3 = '' OR TA004 = ?3)",
                   "TA012 <> 'V'", "TA004", ""},
};

const ValidatorQuery& QueryOf(const std::string& table, const std::string& number) {
    for (const ValidatorQuery& query : kQueries) {
        if (SameText(query.table, table) && query.number == number) {
            return query;
        }
    }
    throw EOleError("The validator has no query " + number + " of table " + table);
}

} // namespace

ValidatorService::ValidatorService(std::shared_ptr<HostDatabase> database, std::int32_t productId)
    : DispatchObject("KvcHost.Validator"), database_(std::move(database)), productId_(productId) {
    AddField("ProductID", productId_);
    AddField("BaseLimited", baseLimited_);
    AddMethod("QueryData", 5, [this](DispatchArgs a) { return Answer(a, false); });
    AddMethod("CheckValue", 5, [this](DispatchArgs a) { return Answer(a, true); });
}

std::optional<DataRow> ValidatorService::Find(const std::string& table,
                                              const std::string& queryNumber, const Variant& keys,
                                              bool usableOnly) {
    const ValidatorQuery& query = QueryOf(table, queryNumber);
    std::vector<std::string> parameters = ArgumentTexts(keys);
    parameters.resize(std::size_t(query.keyCount));
    std::string sql(query.select);
    if (usableOnly && !query.usable.empty()) {
        sql += " AND " + std::string(query.usable);
    }
    sql += DataRestriction::Parse(ArgumentText(baseLimited_))
               .SqlCondition(query.factoryColumn, query.warehouseColumn, parameters);
    std::vector<DataRow> rows = database_->Query(sql + " LIMIT 1", parameters);
    if (rows.empty()) {
        return std::nullopt;
    }
    return std::move(rows.front());
}

Variant ValidatorService::Answer(DispatchArgs args, bool usableOnly) {
    const std::optional<DataRow> row = Find(
        ArgumentText(args[0].Value()), ArgumentText(args[1].Value()), args[3].Value(), usableOnly);
    if (!row) {
        return Variant(false);
    }
    args[4].Target() = RowValue(*row);
    return Variant(true);
}

} // namespace kvc::host
