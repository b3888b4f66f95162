/*
 * Builds the application object a plug-in talks to: the constructor parses the language, creates
 * one shared database with the counter, validator and lookup sources over it, then registers each
 * dispatch property and method as a lambda over this object's members. GetMessage picks the
 * catalogue query by the language and answers the first column of the first row found. GetFileList
 * hands the first name of its argument to the package folder listing. CallHelp records each
 * request, then logs it.
 */
#include "erp/host/host_application.h"

#include "erp/host/counter_service.h"
#include "erp/host/database_lookups.h"
#include "erp/host/file_list.h"
#include "erp/host/host_database.h"
#include "erp/host/service_values.h"
#include "erp/host/validator_service.h"
#include "services/utilities/alert_log.h"

#include <array>

namespace kvc::host {

namespace {

// The catalogue's text column of each interface language.
constexpr std::array<const char*, 3> kMessageQueries{
    "SELECT MC003 FROM KVCMC WHERE MC001 = ?1 AND MC002 = ?2",
    "SELECT MC004 FROM KVCMC WHERE MC001 = ?1 AND MC002 = ?2",
    "SELECT MC005 FROM KVCMC WHERE MC001 = ?1 AND MC002 = ?2",
};

} // namespace

// The initialisers read settings_, not the moved-from parameter, and rely on declaration order:
// database_ is declared before the services that share it, and language_ before lookups_.
HostApplication::HostApplication(HostSettings settings)
    : DispatchObject("KvcHost.Application"), settings_(std::move(settings)),
      language_(ParseInterfaceLanguage(settings_.language)),
      database_(std::make_shared<HostDatabase>(settings_.databaseFile)),
      counter_(std::make_shared<CounterService>(database_)),
      validator_(std::make_shared<ValidatorService>(database_, settings_.productId)),
      lookups_(std::make_unique<DatabaseLookups>(database_, language_)) {
    AddProperty("VersionType", [] { return Variant(kVersionType); });
    AddProperty("ProductID", [this] { return Variant(settings_.productId); });
    AddMethod("GetMessage", 2, [this](DispatchArgs a) {
        return Variant(MessageText(ArgumentText(a[0].Value()), ArgumentText(a[1].Value())));
    });
    // An argument with no names answers "" without looking at the folder; names after the first
    // are ignored.
    AddMethod("GetFileList", 1, [this](DispatchArgs a) {
        const std::vector<std::string> names = ArgumentTexts(a[0].Value());
        return Variant(names.empty() ? std::string() : FileListText(names.front()));
    });
    AddMethod("CallHelp", 1, [this](DispatchArgs a) {
        CallHelp(a[0].Value());
        return Variant();
    });
    AddProperty("Com_Counter", [this] { return Variant(counter_); });
    AddProperty("Com_Validator", [this] { return Variant(validator_); });
    AddProperty("Com_F2Window", [this] { return f2Window_; });
}

HostApplication::~HostApplication() = default;

std::string HostApplication::MessageText(const std::string& kind, const std::string& number) const {
    const std::string key[] = {kind, number};
    const std::vector<DataRow> rows =
        database_->Query(kMessageQueries[std::size_t(language_)], key);
    // Each query selects one column, so the first cell of the first row is the text.
    return rows.empty() ? std::string() : rows.front().front();
}

std::string HostApplication::FileListText(std::string_view fileName) const {
    return host::FileListText(settings_.packageFolder, fileName);
}

LookupSource& HostApplication::Lookups() {
    return *lookups_;
}

void HostApplication::CallHelp(const Variant& request) {
    const std::vector<std::string> fields = ArgumentTexts(request);
    // Any count other than two raises before anything is recorded or logged.
    if (fields.size() != 2) {
        throw EOleError("CallHelp needs [module, topic]");
    }
    helpCalls_.push_back({fields[0], fields[1]});
    services::ProcessAlertLog().WriteAlert("KvcHost", "CallHelp " + fields[0] + " " + fields[1],
                                           "D");
}

} // namespace kvc::host
