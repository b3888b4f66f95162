/*
 * Reads the job store path from the machine-wide registry key, opened read-only, and trims the
 * surrounding whitespace.
 */
#include "erp/appserver/job_store_location.h"

#include "platform/registry.h"
#include "runtime/strings.h"

namespace kvc::erp {

std::string ConfiguredJobStore() {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    // A value stored with any registry type other than a string counts as unconfigured, just like
    // a missing key.
    if (!registry.OpenKeyReadOnly(kJobStoreKey) ||
        registry.GetDataType(kJobStoreValue) != TRegDataType::rdString) {
        return {};
    }
    return Trim(registry.ReadString(kJobStoreValue));
}

} // namespace kvc::erp
