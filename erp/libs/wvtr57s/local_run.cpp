/*
 * Checks the shape of the local-run array a report window hands the server library and copies its
 * elements into a LocalRun, refusing any other shape with EConvertError. Texts go through
 * ElementText, the code page picks the language, and the query flag and value array are checked
 * last.
 */
#include "erp/libs/wvtr57s/local_run.h"

#include "erp/libs/common/element_text.h"
#include "kvc_libs/svr_controller.h"
#include "runtime/exceptions.h"
#include "runtime/variant_array.h"

namespace kvc::erp {
namespace {

[[noreturn]] void Refuse(const std::string& reason) {
    throw EConvertError("WVTR57S: " + reason);
}

} // namespace

LocalRun ReadLocalRun(const Variant& array) {
    using namespace kvc::libs;
    // Exactly kLocalRunHigh + 1 elements (12) in one dimension, or nothing else is read.
    if (!array.IsArray() || array.Array().DimCount() != 1 ||
        array.Array().ElementCount() != std::size_t(kLocalRunHigh + 1)) {
        Refuse("the local-run array is not an array of " + std::to_string(kLocalRunHigh + 1) +
               " elements");
    }
    // Read by offset from the low bound, whatever bound the caller chose.
    const auto elements = array.Array().Elements();
    auto text = [&elements](int index, const char* what) {
        return ElementText(elements[std::size_t(index)], what);
    };
    LocalRun run;
    run.job = text(kLocalRunJob, "the job answer");
    run.extension = text(kLocalRunExtension, "the extension name");
    run.company = text(kLocalRunCompany, "the company");
    run.user = text(kLocalRunUser, "the user");
    run.database = text(kLocalRunDatabase, "the database");
    run.values = elements[kLocalRunValues];
    run.programKind = text(kLocalRunProgramKind, "the program kind");
    run.reportNumber = text(kLocalRunReportNumber, "the report number");
    run.productId = text(kLocalRunProductId, "the product id");
    const std::string codePage = text(kLocalRunCodePage, "the code page");
    // Only "437" and "950" are matched; "936", empty or anything else reads as Simplified.
    run.language = codePage == "437"   ? RunLanguage::English
                   : codePage == "950" ? RunLanguage::Traditional
                                       : RunLanguage::Simplified;
    // Stays -1 when AsInteger raises EVariantError, so an unreadable flag is refused like 2 would
    // be.
    int queryFlag = -1;
    try {
        queryFlag = elements[kLocalRunQueryFlag].AsInteger();
    } catch (const EVariantError&) {
    }
    if (queryFlag != 0 && queryFlag != 1) {
        Refuse("the query flag is not 0 or 1");
    }
    run.directQuery = queryFlag == 1;
    // Elements past the seventeenth are allowed; the low bound must be exactly 1.
    if (!run.values.IsArray() || run.values.Array().DimCount() != 1 ||
        run.values.Array().LowBound(1) != 1 ||
        run.values.Array().HighBound(1) < kWvtr57Conditions) {
        Refuse("the value array is not an array from 1 of at least " +
               std::to_string(kWvtr57Conditions) + " conditions");
    }
    return run;
}

} // namespace kvc::erp
