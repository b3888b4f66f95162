// The run template: the header, the label array and the value array of a
// condition request, filled by every layer of the form chain, checked and
// converted for the server.
#include "controls/db_label.h"
#include "framework/condition_form.h"
#include "runtime/datetime.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "runtime/variant_array.h"
#include "toolkit/controls/mask_edit.h"
#include "toolkit/core/properties.h"

namespace kvc::framework {

namespace {

// A block of the request, indices 1..size, every element Null.
Variant NullBlock(int size) {
    // Bounds run 1..size, so size 3 gives elements 1, 2 and 3, all Null; CheckBlock later rejects
    // any element a layer leaves Null.
    Variant block = VarArrayCreate({1, size});
    for (int i = 1; i <= size; ++i) {
        block[i] = Variant::Null();
    }
    return block;
}

bool HoldsValue(const Variant& v) {
    return !v.IsEmpty() && !v.IsNull();
}

} // namespace

// FillLabels and FillValues call this before touching lblToday or edPrintDate; both pointers must
// be set or it throws.
void TfrmBaseGene::RequirePrintDate() const {
    if (lblToday == nullptr || edPrintDate == nullptr) {
        throw EComponentError(GetName() + ": the form has no print date");
    }
}

bool TfrmBaseGene::CheckBlock(const Variant& block, int size, const std::string& identifier,
                              const std::string& defaultCaption) {
    // A non-array block counts as high bound 0. The length test comes first: for size 4 and a
    // block ending at 3 the warning gets (caption, 4, 3); otherwise the first missing element, say
    // 2, is reported as (caption, 4, 2).
    const int high = block.IsArray() ? VarArrayHighBound(block, 1) : 0;
    if (high != size) {
        const std::string caption = LangText("TfrmBaseGene", identifier, true, defaultCaption);
        ShowMessage("W", "000002", {}, {caption, size, high});
        return false;
    }
    for (int i = 1; i <= size; ++i) {
        if (!HoldsValue(block[i])) {
            const std::string caption = LangText("TfrmBaseGene", identifier, true, defaultCaption);
            ShowMessage("W", "000003", {}, {caption, size, i});
            return false;
        }
    }
    return true;
}

bool TfrmBaseGene::BuildConditionRequest() {
    const int h = HeaderLength;
    const int n = ConditionCount;
    // At least one header element is always required; zero conditions are accepted only after a
    // preset load.
    if (h < 1 || (n < 1 && !presetLoaded_)) {
        ShowMessage("I", "000003", {}, {""});
        return false;
    }
    Variant header = NullBlock(h);
    // A preset run of a form without conditions keeps empty condition blocks.
    Variant labels = n > 0 ? NullBlock(n) : VarArrayCreate({1, 0});
    Variant values = n > 0 ? NullBlock(n) : VarArrayCreate({1, 0});
    // Labels, then values, then header: the first failing fill or check ends the build and
    // ConditionRequest keeps its previous content. With ConditionCount 5 and TailCount 1 the fills
    // get 4 and write their own element at 4 + 1 = 5.
    if (!FillLabels(labels, n - TailCount) || !CheckBlock(labels, n, "sOption", "选择条件文字")) {
        return false;
    }
    if (!FillValues(values, n - TailCount) ||
        !CheckBlock(values, n, "sOptionInf", "选择条件信息")) {
        return false;
    }
    if (!FillHeader(header, h) || !CheckBlock(header, h, "sEnvSetting", "环境设置")) {
        return false;
    }
    // Slots 0 to 2; only labels and values pass through ToServer, the header goes as filled.
    Variant request = VarArrayCreate({0, 2});
    request[0] = header;
    request[1] = Converter().ToServer(labels);
    request[2] = Converter().ToServer(values);
    ConditionRequest = std::move(request);
    return true;
}

bool TfrmBaseGene::FillLabels(Variant& labels, int n) {
    try {
        QueryFlag = 1;
        RequirePrintDate();
        // Only the last element is written here: the print date label's caption paired with the
        // date edit's component name.
        labels[n + TailCount] = VarArrayOf({lblToday->GetCaption(), edPrintDate->GetName()});
        return true;
    } catch (const Exception&) {
        ShowMessages("E;000030;" + MessageText("I", "000011"));
        return false;
    }
}

bool TfrmBaseGene::FillValues(Variant& values, int n) {
    try {
        RequirePrintDate();
        const std::string text = Trim(edPrintDate->GetText());
        const std::string separator = DateSeparatorText();
        // A blank date, or one beginning or ending with the date separator, is stored as an empty
        // text; otherwise DateToStored converts it.
        const bool incomplete =
            text.empty() || text.starts_with(separator) || text.ends_with(separator);
        values[n + TailCount] = incomplete ? std::string() : DateToStored(text);
        return true;
    } catch (const Exception&) {
        ShowMessages("E;000030");
        return false;
    }
}

bool TfrmBaseGene::FillHeader(Variant& header, int /*n*/) {
    // Indices 1 to 9 are written whatever HeaderLength is, so HeaderLength must be at least 9 for
    // these writes to stay inside the block.
    header[1] = UpperCase(ProgramCode);
    header[2] = HeaderLength;
    header[3] = ConditionCount;
    header[4] = CompanyID;
    header[5] = UserID;
    header[6] = DatabaseID;
    header[7] = Variant::FromDate(Now());
    header[8] = ServerClassName;
    header[9] = UpperCase(ProgramKind);
    return true;
}

} // namespace kvc::framework
