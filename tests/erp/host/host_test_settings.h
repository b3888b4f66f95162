// The host's settings over the sample database the build makes.
#pragma once

#include "erp/host/host_settings.h"

#include <string>

namespace kvc::host {

inline HostSettings SampleSettings(std::string language = "CHS") {
    HostSettings settings;
    settings.databaseFile = KVC_SAMPLE_DATABASE;
    settings.language = std::move(language);
    return settings;
}

} // namespace kvc::host
