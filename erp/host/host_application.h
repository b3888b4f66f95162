// The reference host's application object: what a report plug-in reaches
// through the controller's HostApp (or creates as "ArborWorkCenter.Manager"
// when it runs stand-alone, see host_registration.h).
//
//   VersionType, ProductID      integers read at launch
//   GetMessage(kind, number)    the catalogue text (KVCMC) in the user's
//                               interface language; "" when there is none
//   GetFileList([file name])    file_list.h
//   CallHelp([module, topic])   recorded and logged
//   Com_Counter, Com_Validator  the counter and validator services, one each
//   Com_F2Window                the lookup window service the host plugged
//                               in with SetF2Window; Unassigned before
//
// The services read the sample database of the settings, opened read-only
// when a service first needs it: a missing database fails those calls, not
// the object.
#pragma once

#include "erp/host/host_settings.h"
#include "erp/host/lookup_table.h"
#include "runtime/dispatch.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvc::host {

class CounterService;
class DatabaseLookups;
class HostDatabase;
class ValidatorService;

class HostApplication : public DispatchObject {
public:
    static constexpr std::int32_t kVersionType = 9;
    static constexpr std::int32_t kProductID = kDefaultProductID;

    struct HelpCall {
        std::string module;
        std::string topic;
        bool operator==(const HelpCall&) const = default;
    };

    // Raises EConvertError for a language other than CHS, CHT and ENG.
    explicit HostApplication(HostSettings settings);
    ~HostApplication() override;

    const HostSettings& Settings() const { return settings_; }

    // The catalogue text of kind and number ("E", "000038"); "" when the
    // catalogue has none.
    std::string MessageText(const std::string& kind, const std::string& number) const;
    // What GetFileList answers for the file.
    std::string FileListText(std::string_view fileName) const;
    // Every CallHelp so far, in order.
    const std::vector<HelpCall>& HelpCalls() const { return helpCalls_; }

    // What the lookup window service reads its rows from and takes its
    // scripted answers from; both live as long as this object.
    LookupSource& Lookups();
    DialogAnswers& Answers() { return answers_; }
    // The object Com_F2Window answers from now on.
    void SetF2Window(Variant f2Window) { f2Window_ = std::move(f2Window); }

    const std::shared_ptr<CounterService>& Counter() const { return counter_; }
    const std::shared_ptr<ValidatorService>& Validator() const { return validator_; }

private:
    void CallHelp(const Variant& request);

    HostSettings settings_;
    InterfaceLanguage language_;
    std::shared_ptr<HostDatabase> database_;
    std::shared_ptr<CounterService> counter_;
    std::shared_ptr<ValidatorService> validator_;
    std::unique_ptr<DatabaseLookups> lookups_;
    DialogAnswers answers_;
    Variant f2Window_;
    std::vector<HelpCall> helpCalls_;
};

} // namespace kvc::host
