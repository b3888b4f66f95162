// The local-run array as WVTR57S.DLL reads it (kvc_libs/svr_controller.h
// lists its elements).
#pragma once

#include "runtime/variant.h"

#include <string>

namespace kvc::erp {

// The interface language of a run, from its code page: "437" English, "950"
// Traditional Chinese, anything else Simplified Chinese.
enum class RunLanguage { Simplified, Traditional, English };

struct LocalRun {
    std::string job;
    std::string extension;
    std::string company;
    std::string user;
    std::string database;
    Variant values; // the value array [1..N]
    std::string programKind;
    std::string reportNumber;
    std::string productId;
    bool directQuery = false;
    RunLanguage language = RunLanguage::Simplified;
    bool webReport() const { return programKind == "CR"; }
};

// The number of conditions of the report's value array: thirteen of its own
// and the four of the report window (sign-off, footer, date type, print date).
inline constexpr int kWvtr57Conditions = 17;

// An array of another shape raises EConvertError saying what is wrong.
LocalRun ReadLocalRun(const Variant& array);

} // namespace kvc::erp
