// A program's server library (the program code followed by "S.DLL", as
// WVTR57S.DLL): the library a report window runs in its own process for a
// direct query, a design run or a web report. Its one export answers a
// controller; the report window hands the controller the local-run array,
// asks for its messages, and frees it.
//
//   using kvc::libs::TSvrController;
//   auto* get = module.Function<kvc::libs::GetSvrControllerFunction>(
//       kvc::libs::kGetSvrControllerExport);
//   std::unique_ptr<TSvrController> controller(get());
//   try { controller->Run(localRun); } catch (const std::exception& e) { log(e.what()); }
//   std::u16string messages = controller->GetMessages();
//
// How values cross the boundary. The contract is a C++ ABI, as the report
// plug-in's own contract with its host is (plugin/controller.h):
// - Object layout and calls follow the Itanium C++ ABI (GCC or Clang on
//   Linux) with libstdc++ in its C++11 string ABI. The virtual operations
//   below occupy the controller's virtual table in declaration order, slots 0
//   to 3, then the two entries of the destructor.
// - Variants are kvc::Variant of runtime/variant.h; both sides are built from
//   the same revision of runtime/variant.h and runtime/variant_array.h, and
//   the static_asserts at the end pin the layout each side compiles.
// - Wide strings are WideString: UTF-16 code units, as OLE strings are.
// - Errors: Run raises std::exception (the library's own classes are private
//   to it; catch std::exception), its what() the reason in UTF-8. The other
//   operations do not raise.
//
// The local-run array, [0..11]:
//   0 job answer (the application server's job number, "ERROR", or empty when
//     nothing was sent), 1 extension name, 2 company, 3 user, 4 database,
//   5 the value array of the condition request [1..N], 6 the integer 1,
//   7 the program kind in upper case ("R"; "CR" for a web report),
//   8 the report number (the job answer's first 8 characters and "0001"),
//   9 the product id, 10 the query flag (1 for a direct query, 0 for design
//   and web runs), 11 the interface code page ("936", "950" or "437").
// Texts are wide strings, or byte strings of code page 936 when the caller
// left them in the request's code page.
//
// Lifetime: the caller owns the controller and deletes it (the virtual
// destructor) before it frees the library. One controller serves one caller
// thread.
#pragma once

#include "runtime/variant.h"
#include "runtime/variant_array.h"

#include <string>

namespace kvc::libs {

using WideString = std::u16string;

// Indices of the local-run array.
inline constexpr int kLocalRunJob = 0;
inline constexpr int kLocalRunExtension = 1;
inline constexpr int kLocalRunCompany = 2;
inline constexpr int kLocalRunUser = 3;
inline constexpr int kLocalRunDatabase = 4;
inline constexpr int kLocalRunValues = 5;
inline constexpr int kLocalRunOne = 6;
inline constexpr int kLocalRunProgramKind = 7;
inline constexpr int kLocalRunReportNumber = 8;
inline constexpr int kLocalRunProductId = 9;
inline constexpr int kLocalRunQueryFlag = 10;
inline constexpr int kLocalRunCodePage = 11;
inline constexpr int kLocalRunHigh = 11;

class TSvrController {
public:
    TSvrController() = default;
    TSvrController(const TSvrController&) = delete;
    TSvrController& operator=(const TSvrController&) = delete;

    // Slots 0 to 3. A report window calls only slots 2 and 3.
    // The program the library computes ("WVTR57").
    virtual WideString GetProgramCode() = 0; // 0
    // The report file the last run wrote, as a Windows path; empty before a
    // run and after a run that failed.
    virtual WideString GetReportFile() = 0; // 1
    // What the last run has to tell the user, one message per line (lines
    // end in CR LF), in the language of the run's interface code page; empty
    // when there is nothing to tell.
    virtual WideString GetMessages() = 0; // 2
    // Computes the report for the local-run array and writes its file.
    virtual void Run(const Variant& localRun) = 0; // 3

    virtual ~TSvrController() = default;
};

// The export: a new controller, owned by the caller.
using GetSvrControllerFunction = TSvrController*();
inline constexpr const char* kGetSvrControllerExport = "GetSvrController";

// The layout both sides must compile (64-bit Linux, libstdc++).
static_assert(sizeof(void*) != 8 || sizeof(Variant) == 48,
              "Variant layout is part of the contract");
static_assert(sizeof(void*) != 8 || sizeof(WideString) == 32,
              "WideString layout is part of the contract");

} // namespace kvc::libs
