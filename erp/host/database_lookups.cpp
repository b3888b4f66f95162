/*
 * Answers lookup-window requests from a fixed list of query definitions: QueryOf picks the
 * definition by table and query number, ConditionFields makes the request's condition fields the
 * first positional parameters, Sql builds the statement and appends the extra-text filter and the
 * data restriction with further parameters, and Lookup runs it and names the columns in the
 * interface language. The order of the parameters matters, because each appended placeholder is
 * numbered by the count of parameters pushed before it.
 */
#include "erp/host/database_lookups.h"

#include "erp/host/data_restriction.h"
#include "runtime/strings.h"

#include <array>
#include <string_view>
#include <vector>

namespace kvc::host {

namespace {

struct Column {
    std::string_view expression;
    // Lookup indexes this array with the interface language's numeric value, so this order and
    // that enum's order must agree.
    std::array<std::string_view, 3> captions; // CHS, CHT, ENG
    int width;
};

// One lookup: SELECT the columns FROM from WHERE where, the condition's
// fields bound to ?1 .. ?conditionFields.
struct LookupQuery {
    std::string_view table;
    // Compared exactly, while the table ignores letter case.
    std::string_view number;
    // Set for MOCTA 33, whose join with MOCTA gives an order once for each of its work orders.
    bool distinct;
    std::vector<Column> columns;
    std::string_view from;
    std::string_view where;
    // The where text uses ?1 up to this number; any placeholders Sql appends continue after it.
    int conditionFields;
    // The columns the data restriction applies to; an empty one exempts the lookup from
    // restrictions of that kind.
    std::string_view factoryColumn;
    std::string_view warehouseColumn;
    std::string_view orderBy;
};

const std::vector<LookupQuery>& Queries() {
    // In "(?1 = '' OR ...)" an empty field filters nothing, and substr(x, 1, length(?n)) = ?n is a
    // prefix test that an empty text also passes; MOCTA 32 keeps only work orders whose type and
    // number some work order holds in TA013 and TA014.
    static const std::vector<LookupQuery> queries{
        {"CMSMB",
         "01",
         false,
         {{"MB001", {"工厂编号", "工廠編號", "Factory"}, 70},
          {"MB002", {"工厂名称", "工廠名稱", "Name"}, 200},
          {"MB003", {"简称", "簡稱", "Short name"}, 80}},
         "CMSMB",
         "1",
         0,
         "MB001",
         "",
         "MB001"},
        {"CMSMC",
         "01",
         false,
         {{"MC001", {"仓库编号", "倉庫編號", "Warehouse"}, 80},
          {"MC002", {"仓库名称", "倉庫名稱", "Name"}, 140},
          {"MC003", {"工厂", "工廠", "Factory"}, 60},
          {"MC004", {"性质", "性質", "Kind"}, 50}},
         "CMSMC",
         "(?1 = '' OR MC003 = ?1)",
         1,
         "MC003",
         "MC001",
         "MC001"},
        {"CMSMS",
         "01",
         false,
         {{"MS002", {"编号", "編號", "Code"}, 60},
          {"MS003", {"说明", "說明", "Description"}, 120},
          {"MS004", {"第一行", "第一行", "Line 1"}, 200},
          {"MS005", {"第二行", "第二行", "Line 2"}, 200},
          {"MS006", {"第三行", "第三行", "Line 3"}, 200}},
         "CMSMS",
         "(?1 = '' OR MS001 = ?1)",
         1,
         "",
         "",
         "MS001, MS002"},
        {"KVCMA",
         "04",
         false,
         {{"MA001", {"用户编号", "用戶編號", "User"}, 70},
          {"MA002", {"姓名", "姓名", "Name"}, 90},
          {"MA003", {"手机号码", "手機號碼", "Mobile"}, 120},
          {"MA004", {"邮箱地址", "郵箱地址", "Mail"}, 180}},
         "KVCMA",
         "MA007 = 'Y'",
         0,
         "",
         "",
         "MA001"},
        {"MOCTA",
         "32",
         false,
         {{"s.TA001", {"单别", "單別", "Type"}, 50},
          {"s.TA002", {"单号", "單號", "Number"}, 100},
          {"s.TA005", {"品号", "品號", "Item"}, 80},
          {"i.MB002", {"品名", "品名", "Item name"}, 140},
          {"s.TA003", {"开单日期", "開單日期", "Opened"}, 80}},
         "MOCTA s JOIN INVMB i ON i.MB001 = s.TA005",
         "substr(s.TA001, 1, length(?1)) = ?1 AND substr(s.TA002, 1, length(?2)) = ?2 "
         "AND (?3 = '' OR s.TA004 = ?3) AND EXISTS (SELECT 1 FROM MOCTA w "
         "WHERE w.TA013 = s.TA001 AND w.TA014 = s.TA002)",
         3,
         "s.TA004",
         "",
         "s.TA001, s.TA002"},
        {"MOCTA",
         "33",
         true,
         {{"c.TC001", {"订单单别", "訂單單別", "Order type"}, 60},
          {"c.TC002", {"订单单号", "訂單單號", "Order number"}, 100},
          {"c.TC004", {"客户", "客戶", "Customer"}, 60},
          {"m.MA002", {"客户简称", "客戶簡稱", "Customer name"}, 100},
          {"c.TC003", {"订单日期", "訂單日期", "Ordered"}, 80}},
         "COPTC c JOIN MOCTA w ON w.TA015 = c.TC001 AND w.TA016 = c.TC002 "
         "JOIN COPMA m ON m.MA001 = c.TC004",
         "substr(c.TC001, 1, length(?1)) = ?1 AND substr(c.TC002, 1, length(?2)) = ?2 "
         "AND (?3 = '' OR w.TA004 = ?3)",
         3,
         "w.TA004",
         "",
         "c.TC001, c.TC002"},
        {"MOCTA",
         "34",
         false,
         {{"t.TA001", {"工单单别", "工單單別", "Type"}, 60},
          {"t.TA002", {"工单单号", "工單單號", "Number"}, 100},
          {"t.TA005", {"品号", "品號", "Item"}, 80},
          {"i.MB002", {"品名", "品名", "Item name"}, 140},
          {"t.TA003", {"开单日期", "開單日期", "Opened"}, 80},
          {"t.TA012", {"审核码", "審核碼", "Approved"}, 50}},
         "MOCTA t JOIN INVMB i ON i.MB001 = t.TA005",
         "(?1 = '' OR t.TA004 = ?1)",
         1,
         "t.TA004",
         "",
         "t.TA001, t.TA002"},
    };
    return queries;
}

// The first definition matching both wins; an unknown pair raises ELookupError.
const LookupQuery& QueryOf(const LookupRequest& request) {
    for (const LookupQuery& query : Queries()) {
        if (SameText(query.table, request.table) && query.number == request.queryNumber) {
            return query;
        }
    }
    throw ELookupError("No lookup " + request.queryNumber + " of table " + request.table);
}

// resize pads missing fields with empty texts and drops surplus ones, so exactly count parameters
// come first; a condition that splits into one field, with count 3, gives that field and two empty
// texts.
std::vector<std::string> ConditionFields(const std::string& condition, int count) {
    std::vector<std::string> fields = SplitCondition(condition);
    fields.resize(std::size_t(count));
    for (std::string& field : fields) {
        field = Trim(field);
    }
    return fields;
}

std::string Sql(const LookupQuery& query, const LookupRequest& request,
                std::vector<std::string>& parameters) {
    std::string sql = query.distinct ? "SELECT DISTINCT " : "SELECT ";
    for (std::size_t c = 0; c < query.columns.size(); ++c) {
        sql += (c == 0 ? "" : ", ") + std::string(query.columns[c].expression);
    }
    sql += " FROM " + std::string(query.from) + " WHERE " + std::string(query.where);
    // The extra text is one parameter used twice, as a prefix of the first column and a substring
    // of the second; after three condition fields it is ?4. Every definition has at least three
    // columns, so both indexes exist.
    const std::string extra = Trim(request.extra);
    if (!extra.empty()) {
        parameters.push_back(extra);
        const std::string p = "?" + std::to_string(parameters.size());
        sql += " AND (substr(" + std::string(query.columns[0].expression) + ", 1, length(" + p +
               ")) = " + p + " OR instr(" + std::string(query.columns[1].expression) + ", " + p +
               ") > 0)";
    }
    // The restriction is parsed for each request, so one that does not read raises EConvertError
    // before any query runs; its placeholders follow the extra text's.
    sql += DataRestriction::Parse(request.dataRestriction)
               .SqlCondition(query.factoryColumn, query.warehouseColumn, parameters);
    return sql + " ORDER BY " + std::string(query.orderBy);
}

} // namespace

DatabaseLookups::DatabaseLookups(std::shared_ptr<HostDatabase> database, InterfaceLanguage language)
    : database_(std::move(database)), language_(language) {}

LookupTable DatabaseLookups::Lookup(const LookupRequest& request) {
    const LookupQuery& query = QueryOf(request);
    std::vector<std::string> parameters = ConditionFields(request.condition, query.conditionFields);
    const std::string sql = Sql(query, request, parameters);
    LookupTable table;
    for (const Column& column : query.columns) {
        // The field's own name, without the alias of its table ("s.TA001").
        const std::size_t dot = column.expression.find('.');
        const std::string_view field =
            dot == std::string_view::npos ? column.expression : column.expression.substr(dot + 1);
        table.columns.push_back({std::string(field),
                                 std::string(column.captions[std::size_t(language_)]),
                                 column.width});
    }
    // The rows come in the ORDER BY of the definition, their fields in the order of the column
    // list above.
    table.rows = database_->Query(sql, parameters);
    return table;
}

} // namespace kvc::host
