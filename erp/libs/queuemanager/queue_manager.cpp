// QueueManagerC.dll, the report queue "QueueManagerC.Class1": a design run
// asks it to open the report a local run has just written.
//
//   OpenReport([[job, report number, user, product], user, true]) -> 0 when
//   the report was opened (or, with launching switched off, would have
//   been); otherwise
//     1  the argument is not such an array;
//     2  no report file is there for the job and report number;
//     3  the desktop refused to open it.
// Each call is written down (erp/libs/common/desktop_stand_in.h) with the
// report file it looked for.
#include "erp/libs/common/desktop_stand_in.h"
#include "erp/libs/common/element_text.h"
#include "erp/libs/common/report_files.h"
#include "platform/file_system.h"
#include "runtime/dispatch.h"
#include "runtime/strings.h"
#include "runtime/variant_array.h"

#include <memory>
#include <optional>

namespace kvc::erp {
namespace {

constexpr const char* kQueueProgId = "QueueManagerC.Class1";

enum OpenReportAnswer : int {
    kOpened = 0,
    kBadArgument = 1,
    kNoReport = 2,
    kNotOpened = 3,
};

// The elements of a one-dimensional array of count elements, read from its
// low bound; nullopt for anything else.
std::optional<std::vector<Variant>> Elements(const Variant& value, std::size_t count) {
    if (!value.IsArray() || value.Array().DimCount() != 1 ||
        value.Array().ElementCount() != count) {
        return std::nullopt;
    }
    const auto elements = value.Array().Elements();
    return std::vector<Variant>(elements.begin(), elements.end());
}

std::optional<std::string> Text(const Variant& value) {
    if (!value.IsString()) {
        return std::nullopt;
    }
    return ElementText(value, "");
}

class QueueManager final : public DispatchObject {
public:
    QueueManager() : DispatchObject(kQueueProgId), desktop_(kQueueProgId) {
        AddMethod("OpenReport", 1, [this](DispatchArgs a) { return OpenReport(a[0].Value()); });
    }

private:
    Variant OpenReport(const Variant& request) const {
        CallRecord record{.member = "OpenReport", .args = {request}};
        record.answer = Answer(request, record);
        desktop_.Record(record);
        return *record.answer;
    }

    int Answer(const Variant& request, CallRecord& record) const {
        const auto outer = Elements(request, 3);
        const auto report = outer ? Elements((*outer)[0], 4) : std::nullopt;
        const auto job = report ? Text((*report)[0]) : std::nullopt;
        const auto number = report ? Text((*report)[1]) : std::nullopt;
        if (!job || !number) {
            return kBadArgument;
        }
        record.file = ReportFilePath(*job, *number);
        if (!FileExists(record.file)) {
            return kNoReport;
        }
        record.launch = desktop_.Open(record.file);
        return *record.launch == LaunchOutcome::Failed ? kNotOpened : kOpened;
    }

    DesktopStandIn desktop_;
};

} // namespace
} // namespace kvc::erp

extern "C" __attribute__((visibility("default"))) kvc::Dispatch*
KvcCreateObject(const char* progId) {
    if (kvc::SameText(progId, kvc::erp::kQueueProgId)) {
        return std::make_unique<kvc::erp::QueueManager>().release();
    }
    return nullptr;
}
