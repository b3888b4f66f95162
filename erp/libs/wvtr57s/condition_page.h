// The report file of a WVTR57 run. For now it is an HTML page that lists the
// run and its conditions as the report reads them (combo choices by their
// text, ranges and lists of the selection panels, dates, flags, the sign-off
// and footer blocks), in the run's interface language; the report engine
// that computes the shortages comes later.
//
// Every text of the array is user input, so every text is escaped: "&", "<",
// ">", '"' and "'" as references, control characters and bytes that are not
// UTF-8 as U+FFFD. The page is UTF-8.
#pragma once

#include "erp/libs/wvtr57s/local_run.h"
#include "runtime/clock.h"

#include <string>

namespace kvc::erp {

std::string ConditionPage(const LocalRun& run, TDateTime written);

// What a direct query tells the user: where the report is, since nothing
// else shows it (a design run hands it to the report queue).
std::string ReportWrittenMessage(RunLanguage language, const std::string& file);

} // namespace kvc::erp
