/*
 * Renders a local run of the WVTR57 report as a standalone HTML page in the run's interface
 * language: a table of the run's settings, then one row per slot of the condition value array.
 * Each slot is matched to a known condition by its position and rendered by that condition's
 * shape. A value of an unexpected shape falls back to a generic rendering of its texts. All text
 * taken from the run passes through Html before it reaches the page. ReportWrittenMessage gives
 * the short notice that names the written file.
 */
#include "erp/libs/wvtr57s/condition_page.h"

#include "erp/libs/common/element_text.h"
#include "runtime/datetime.h"
#include "runtime/exceptions.h"
#include "runtime/utf8.h"
#include "runtime/variant_array.h"

#include <span>

namespace kvc::erp {
namespace {

// One text in the three interface languages.
struct Texts {
    const char* simplified;
    const char* traditional;
    const char* english;

    // Any language other than Traditional or English, including a value outside the enumeration,
    // falls through to the simplified text.
    const char* In(RunLanguage language) const {
        switch (language) {
        case RunLanguage::Traditional:
            return traditional;
        case RunLanguage::English:
            return english;
        case RunLanguage::Simplified:
            break;
        }
        return simplified;
    }
};

// How a condition's value is shaped in the value array.
enum class Shape {
    Choice, // [item index + 1, item text]
    Text,   // as typed
    Panel,  // range [code 4, begin, final] or list [code 5, rows...]
    Date,   // "YYYYMMDD" or empty
    Flag,   // "Y" or "N"
    Block,  // [check caption, checked, code, line 1, line 2, line 3]
};

struct Condition {
    // control is written only into the row's data-control attribute; label is the visible row
    // caption.
    const char* control;
    Shape shape;
    Texts label;
};

// Slots 1 to 13 of the value array: the report's own conditions.
constexpr Condition kReportConditions[] = {
    {"cbo01", Shape::Choice, {"选择检视依据", "選擇檢視依據", "View basis"}},
    {"ed04", Shape::Text, {"选择工厂", "選擇工廠", "Factory"}},
    {"sp02", Shape::Panel, {"选择检视编号", "選擇檢視編號", "View numbers"}},
    {"med03", Shape::Date, {"选择检视截止日", "選擇檢視截止日", "Cut-off date"}},
    {"sp05",
     Shape::Panel,
     {"选择工单入库仓库", "選擇工單入庫倉庫", "Receiving warehouses of the work orders"}},
    {"cbo06", Shape::Choice, {"请选择计算不足量公式", "請選擇計算不足量公式", "Shortage formula"}},
    {"chk07", Shape::Flag, {"仅打印不足者", "僅列印不足者", "Print only short items"}},
    {"chk08", Shape::Flag, {"打印取替代料", "列印取替代料", "Print substitute materials"}},
    {"cbo09", Shape::Choice, {"选择审核状态", "選擇審核狀態", "Approval status"}},
    {"sp10",
     Shape::Panel,
     {"选择工单单身材料仓库", "選擇工單單身材料倉庫", "Warehouses of the work orders' materials"}},
    {"cbo11",
     Shape::Choice,
     {"选择计算材料库存量可用量仓库来源", "選擇計算材料庫存量可用量倉庫來源",
      "Where stock and available quantities are counted"}},
    {"sp12", Shape::Panel, {"选择仓库", "選擇倉庫", "Warehouses"}},
    {"cbo13", Shape::Choice, {"选择类型", "選擇類型", "Item type"}},
};

// The last four slots: the report window's own.
constexpr Condition kWindowConditions[] = {
    {"grpSignIn", Shape::Block, {"签核", "簽核", "Sign-off"}},
    {"grpNote", Shape::Block, {"页脚", "頁腳", "Page footer"}},
    {"cboDateType", Shape::Choice, {"日期类型", "日期類型", "Date type"}},
    {"edPrintDate", Shape::Date, {"制表日期", "製表日期", "Print date"}},
};

constexpr Texts kTitle{"工单缺料表", "工單缺料表", "Work Order Material Shortage Report"};
constexpr Texts kJob{"作业编号", "作業編號", "Job"};
constexpr Texts kReportNumber{"报表编号", "報表編號", "Report number"};
constexpr Texts kRun{"执行方式", "執行方式", "Run"};
constexpr Texts kDirectQuery{"直接查询", "直接查詢", "Direct query"};
constexpr Texts kDesign{"设计报表", "設計報表", "Design"};
constexpr Texts kWebReport{"web报表", "web報表", "Web report"};
constexpr Texts kCompany{"公司", "公司", "Company"};
constexpr Texts kUser{"用户", "使用者", "User"};
constexpr Texts kDatabase{"数据库", "資料庫", "Database"};
constexpr Texts kProduct{"产品", "產品", "Product"};
constexpr Texts kExtension{"扩展名", "擴展名", "Extension"};
constexpr Texts kWritten{"生成时间", "產生時間", "Written"};
constexpr Texts kConditions{"选择条件", "選擇條件", "Conditions"};
constexpr Texts kCondition{"条件", "條件", "Condition"};
constexpr Texts kValue{"值", "值", "Value"};
constexpr Texts kCode{"编号", "編號", "Code"};
constexpr Texts kEmpty{"（空）", "（空）", "(empty)"};
constexpr Texts kYes{"是", "是", "Yes"};
constexpr Texts kNo{"否", "否", "No"};
constexpr Texts kReportWritten{"报表已生成: ", "報表已產生: ", "Report written: "};

// The first element of a Panel value is one of these single-byte markers: 4 for a range, 5 for a
// list.
constexpr char kRangeMarker = '\x04';
constexpr char kListMarker = '\x05';

std::string Html(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Text is read by code point through NextCodePoint and written back with AppendUtf8; the
        // escaping covers both attribute and element content, as the page uses Html in both.
        const char32_t cp = NextCodePoint(text, pos);
        switch (cp) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default: {
            // C0 controls other than tab, line feed and carriage return, DEL and the C1 range are
            // shown as the replacement character instead of being written raw.
            const bool control =
                (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || (cp >= 0x7F && cp < 0xA0);
            AppendUtf8(out, control ? kReplacementCharacter : cp);
        }
        }
    }
    return out;
}

// Holds only the language; each rendering method turns a variant into HTML ready to place in a
// table cell.
class PageWriter {
public:
    explicit PageWriter(RunLanguage language) : language_(language) {}

    const char* Text(const Texts& texts) const { return texts.In(language_); }

    std::string Empty() const { return "<span class=\"empty\">" + Html(Text(kEmpty)) + "</span>"; }

    // A text, or the empty marker for none.
    std::string Value(const std::string& text) const { return text.empty() ? Empty() : Html(text); }

    // Each shape accepts only its expected form and otherwise falls through to Generic, so a
    // malformed value is still shown; only kinds that ElementText rejects raise.
    std::string Render(const Variant& value, Shape shape, const std::string& what) const {
        const auto items = Items(value);
        switch (shape) {
        case Shape::Choice:
            // A Choice needs exactly two items and shows the item text, not the index: [3, "B"]
            // renders as "B".
            if (items.size() == 2) {
                return Value(ElementText(items[1], what));
            }
            break;
        case Shape::Text:
            break;
        case Shape::Panel:
            // A nested array as the first item cannot be a marker and goes to Generic; a range
            // also needs exactly three items, while a list takes any number of rows after its
            // marker.
            if (!items.empty() && !items[0].IsArray()) {
                const std::string marker = ElementText(items[0], what);
                if (marker.size() == 1 && marker[0] == kRangeMarker && items.size() == 3) {
                    return Range(items, what);
                }
                if (marker.size() == 1 && marker[0] == kListMarker) {
                    return List(items.subspan(1), what);
                }
            }
            break;
        case Shape::Date:
            // Date and Flag take a plain value; an array of either goes to Generic.
            if (!value.IsArray()) {
                return Value(DisplayDate(ElementText(value, what)));
            }
            break;
        case Shape::Flag:
            if (!value.IsArray()) {
                const std::string flag = ElementText(value, what);
                // Only the exact texts "Y" and "N" are translated; any other text, lowercase
                // included, is shown as it is, and an empty one as the empty marker.
                return flag == "Y" ? Html(Text(kYes)) : flag == "N" ? Html(Text(kNo)) : Value(flag);
            }
            break;
        case Shape::Block:
            if (items.size() == 6) {
                return Block(items, what);
            }
            break;
        }
        return Generic(value, what);
    }

private:
    // A value that is not an array, or an array of more than one dimension, gives an empty span,
    // which each shape treats as no match.
    static std::span<const Variant> Items(const Variant& value) {
        if (!value.IsArray() || value.Array().DimCount() != 1) {
            return {};
        }
        return value.Array().Elements();
    }

    // "YYYYMMDD" as "YYYY/MM/DD"; any other text as it is.
    static std::string DisplayDate(const std::string& text) {
        // Only eight digits are reformatted: "12345678" shows as "1234/56/78", while "1234-5678"
        // or seven digits pass through unchanged.
        const bool stored =
            text.size() == 8 && text.find_first_not_of("0123456789") == std::string::npos;
        return stored ? text.substr(0, 4) + "/" + text.substr(4, 2) + "/" + text.substr(6, 2)
                      : text;
    }

    std::string Range(std::span<const Variant> items, const std::string& what) const {
        // Either bound may be empty and then shows the empty marker: [marker, "A01", ""] gives
        // "A01 ~ " followed by the empty marker.
        return Value(ElementText(items[1], what)) + " ~ " + Value(ElementText(items[2], what));
    }

    // Each row: its caption, then its sub-items in brackets.
    std::string List(std::span<const Variant> rows, const std::string& what) const {
        // A list marker with no rows shows the empty marker instead of an empty list element.
        if (rows.empty()) {
            return Empty();
        }
        std::string html = "<ul>";
        for (const Variant& row : rows) {
            html += "<li>";
            const auto columns = Items(row);
            // A row that is not a one-dimensional array, or is an empty one, is rendered
            // generically as a whole.
            if (columns.empty()) {
                html += Generic(row, what);
            } else {
                html += Value(ElementText(columns[0], what));
                std::string subItems;
                for (const Variant& column : columns.subspan(1)) {
                    // Sub-items are joined with ", ", so the row ["W1", "Main", "A"] shows as "W1
                    // (Main, A)".
                    subItems += (subItems.empty() ? "" : ", ") + Generic(column, what);
                }
                if (!subItems.empty()) {
                    html += " (" + subItems + ")";
                }
            }
            html += "</li>";
        }
        return html + "</ul>";
    }

    // The code and its lines, then the check box with its caption.
    std::string Block(std::span<const Variant> items, const std::string& what) const {
        std::string html =
            "<div>" + Html(Text(kCode)) + " " + Value(ElementText(items[2], what)) + "</div>";
        for (const Variant& line : items.subspan(3)) {
            const std::string text = ElementText(line, what);
            // Empty lines are left out, unlike an empty code, which shows the empty marker.
            if (!text.empty()) {
                html += "<div>" + Html(text) + "</div>";
            }
        }
        bool checked = false;
        try {
            // A checked value that cannot be read as a Boolean is shown as its text after the
            // caption instead of Yes or No.
            checked = items[1].AsBoolean();
        } catch (const EVariantError&) {
            return html + "<div>" + Html(ElementText(items[0], what)) + ": " +
                   Generic(items[1], what) + "</div>";
        }
        return html + "<div>" + Html(ElementText(items[0], what)) + ": " +
               Html(Text(checked ? kYes : kNo)) + "</div>";
    }

    // A value of a shape the condition does not have: its texts as they are.
    std::string Generic(const Variant& value, const std::string& what) const {
        // Nested arrays are flattened recursively and joined with " / ": [["a", "b"], "c"] gives
        // "a / b / c"; an array with no elements shows the empty marker.
        if (!value.IsArray()) {
            return Value(ElementText(value, what));
        }
        std::string html;
        for (const Variant& item : value.Array().Elements()) {
            html += (html.empty() ? "" : " / ") + Generic(item, what);
        }
        return html.empty() ? Empty() : html;
    }

    RunLanguage language_;
};

// Gives the page's lang attribute; as in Texts::In, any other language maps to the simplified tag.
const char* LanguageTag(RunLanguage language) {
    switch (language) {
    case RunLanguage::Traditional:
        return "zh-TW";
    case RunLanguage::English:
        return "en";
    case RunLanguage::Simplified:
        break;
    }
    return "zh-CN";
}

} // namespace

std::string ConditionPage(const LocalRun& run, TDateTime written) {
    const PageWriter page(run.language);
    const std::string title = "WVTR57 " + std::string(page.Text(kTitle));
    std::string html = "<!DOCTYPE html>\n<html lang=\"" + std::string(LanguageTag(run.language)) +
                       "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + Html(title) +
                       "</title>\n<style>\nbody { font-family: sans-serif; }\n"
                       "table { border-collapse: collapse; margin-bottom: 1em; }\n"
                       "th, td { border: 1px solid #999; padding: 2px 6px; text-align: left; "
                       "vertical-align: top; }\n.empty { color: #888; }\nul { margin: 0; "
                       "padding-left: 1.2em; }\n</style>\n</head>\n<body>\n<h1>" +
                       Html(title) + "</h1>\n<table class=\"run\">\n";
    // A direct query wins over a web report; a run that is neither is shown as a design run.
    const Texts& runKind = run.directQuery ? kDirectQuery : run.webReport() ? kWebReport : kDesign;
    // The values are already HTML: texts from the run go through Value, so empty settings show the
    // empty marker, and the fixed texts go through Html.
    const std::pair<const Texts&, std::string> runRows[] = {
        {kJob, page.Value(run.job)},
        {kReportNumber, page.Value(run.reportNumber)},
        {kRun, Html(page.Text(runKind))},
        {kCompany, page.Value(run.company)},
        {kUser, page.Value(run.user)},
        {kDatabase, page.Value(run.database)},
        {kProduct, page.Value(run.productId)},
        {kExtension, page.Value(run.extension)},
        {kWritten, Html(FormatDateTime("yyyy-mm-dd hh:nn:ss", written))},
    };
    for (const auto& [label, value] : runRows) {
        html += "<tr><th>" + Html(page.Text(label)) + "</th><td>" + value + "</td></tr>\n";
    }
    html += "</table>\n<h2>" + Html(page.Text(kConditions)) +
            "</h2>\n<table class=\"conditions\">\n<tr><th>#</th><th>" +
            Html(page.Text(kCondition)) + "</th><th>" + Html(page.Text(kValue)) + "</th></tr>\n";

    const VarArray& values = run.values.Array();
    // Slots are read from 1 to the array's high bound in its first dimension; the number of slots
    // decides which four are the window's.
    const int count = values.HighBound(1);
    const int tail = int(std::size(kWindowConditions));
    for (int k = 1; k <= count; ++k) {
        const int own = int(std::size(kReportConditions));
        // The first 13 slots are the report's own and the last four the window's, and the report's
        // win where they overlap. With 17 slots, 14 to 17 map to kWindowConditions 0 to 3. With
        // 20, slots 14 to 16 are unknown and shown as "#14" to "#16" in Text shape. With 15, slots
        // 14 and 15 map to cboDateType and edPrintDate.
        const Condition* condition = k <= own           ? &kReportConditions[k - 1]
                                     : k > count - tail ? &kWindowConditions[k - count + tail - 1]
                                                        : nullptr;
        // what carries the slot number, so an EConvertError from ElementText tells which condition
        // held a value with no text.
        const std::string what = "condition " + std::to_string(k);
        const std::string control = condition != nullptr ? condition->control : "";
        const std::string label =
            condition != nullptr ? page.Text(condition->label) : "#" + std::to_string(k);
        const std::string value = condition != nullptr
                                      ? page.Render(values.At(k), condition->shape, what)
                                      : page.Render(values.At(k), Shape::Text, what);
        // The control name is escaped as well, since it goes into an attribute; unknown slots get
        // an empty one.
        html += "<tr data-control=\"" + Html(control) + "\"><td>" + std::to_string(k) +
                "</td><td>" + Html(label) + "</td><td>" + value + "</td></tr>\n";
    }
    return html + "</table>\n</body>\n</html>\n";
}

std::string ReportWrittenMessage(RunLanguage language, const std::string& file) {
    // The fixed prefix in the given language, followed by the file name as given, without HTML
    // escaping.
    return kReportWritten.In(language) + file;
}

} // namespace kvc::erp
