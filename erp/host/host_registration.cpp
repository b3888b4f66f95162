/*
 * Makes the one application object and registers the ProgID with a factory answering that same
 * object.
 */
#include "erp/host/host_registration.h"

namespace kvc::host {

HostRegistration::HostRegistration(HostSettings settings)
    : application_(std::make_shared<HostApplication>(std::move(settings))),
      registration_(std::string(kHostProgID), [application = application_] {
          return std::shared_ptr<Dispatch>(application);
      }) {}

} // namespace kvc::host
