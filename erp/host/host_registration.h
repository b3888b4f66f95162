// The application object for plug-ins that run stand-alone: they create
// "ArborWorkCenter.Manager" by ProgID instead of receiving the host's object.
// The registration makes one application object from the settings and hands
// that same object to every creation, as a running ERP client is one
// application, so the host can plug in its lookup window and read what the
// plug-in asked of it.
#pragma once

#include "erp/host/host_application.h"
#include "runtime/class_registry.h"

#include <memory>
#include <string_view>

namespace kvc::host {

inline constexpr std::string_view kHostProgID = "ArborWorkCenter.Manager";

class HostRegistration {
public:
    // Raises EInvalidOperation when the ProgID is registered already, and
    // what HostApplication raises for the settings.
    explicit HostRegistration(HostSettings settings);

    HostApplication& Application() { return *application_; }
    const std::shared_ptr<HostApplication>& SharedApplication() const { return application_; }

private:
    std::shared_ptr<HostApplication> application_;
    OleClassRegistration registration_;
};

} // namespace kvc::host
