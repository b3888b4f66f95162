// The rows of the lookup window, read from the sample database. Each lookup
// (table and query number) has its columns with captions in the user's
// interface language, and reads the fields of its condition:
//
//   CMSMB 01  factories                      condition not read
//   CMSMC 01  warehouses                     [factory]; empty: every factory
//   CMSMS 01  footers and sign-offs          [kind] "1" or "2"; empty: both
//   KVCMA 04  active users                   condition not read
//   MOCTA 32  source work orders             [type, number, factory]
//   MOCTA 33  customer orders of work orders [type, number, factory]
//   MOCTA 34  work orders                    [factory]
//
// A type or number narrows to those that begin with it (a partly typed view
// number), an empty field narrows nothing. The extra text narrows to rows
// whose first column begins with it or whose second column holds it. The
// data restriction applies as data_restriction.h says.
#pragma once

#include "erp/host/host_database.h"
#include "erp/host/host_settings.h"
#include "erp/host/lookup_table.h"

#include <memory>

namespace kvc::host {

class DatabaseLookups final : public LookupSource {
public:
    DatabaseLookups(std::shared_ptr<HostDatabase> database, InterfaceLanguage language);

    // Raises ELookupError for an unknown lookup, EConvertError for a data
    // restriction that does not read, EInOutError when the database fails.
    LookupTable Lookup(const LookupRequest& request) override;

private:
    std::shared_ptr<HostDatabase> database_;
    InterfaceLanguage language_;
};

} // namespace kvc::host
