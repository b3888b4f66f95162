// The host's application object served to code in this process that creates
// "ArborWorkCenter.Manager" by its ProgID: a plug-in run stand-alone (its file
// not named ".dll") makes its own application object that way, and the
// registry of a run names the kvc-host program as that class's library. The
// program's one export, KvcCreateObject, answers from here, as the ERP client
// serves its running application object.
#pragma once

#include "runtime/dispatch.h"

#include <memory>

namespace kvc::host {

// Serves application for the life of the object (one at a time).
class ServedApplication {
public:
    explicit ServedApplication(std::shared_ptr<Dispatch> application);
    ~ServedApplication();
    ServedApplication(const ServedApplication&) = delete;
    ServedApplication& operator=(const ServedApplication&) = delete;
};

// A new reference to the served application object for "ArborWorkCenter.Manager"
// (letter case ignored), owned by the caller; nullptr for another ProgID or
// when nothing is served.
Dispatch* NewServedObject(const char* progId);

} // namespace kvc::host
