// The program's one export: the automation classes kvc-host serves to the
// code it loads (see served_application.h).
#include "erp/host/served_application.h"

extern "C" __attribute__((visibility("default"))) kvc::Dispatch*
KvcCreateObject(const char* progId) {
    return kvc::host::NewServedObject(progId);
}
