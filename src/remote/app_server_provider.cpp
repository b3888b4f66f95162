/*
 * Reads a whole table from an application server object and turns the untyped packet into typed
 * field definitions plus rows. GetRecords asks its source for the server object on every call and
 * calls AS_GetRecords through the dispatch interface. It decodes the answer with ReadDataPacket
 * and lets Describe infer each column's type and width from that column's values.
 */
#include "remote/app_server_provider.h"

#include "remote/data_packet.h"
#include "runtime/dispatch.h"
#include "runtime/variant_array.h"
#include "toolkit/data/data_set.h"

#include <algorithm>

namespace kvc::remote {
namespace {

// AS_GetRecords option asking for the field descriptions with the rows.
constexpr int kGetMetaData = 1;

// Raises EDatabaseError, prefixed with what, when the variant holds no dispatch interface or holds
// a null one.
Dispatch& ServerOf(const Variant& appServer, const std::string& what) {
    if (!appServer.IsDispatch() || !appServer.AsDispatch()) {
        throw EDatabaseError(what + ": no application server");
    }
    return *appServer.AsDispatch();
}

// The packet carries no types: a column takes the kind of its first value
// that holds one, and a text column is as wide as its longest text.
TFieldDefinition Describe(const std::string& name, const std::vector<std::vector<Variant>>& rows,
                          std::size_t column) {
    // Starts as a text column of width 0, which a column of only empty or null values keeps.
    // Example: values Null, 7, "abc" type as ftInteger from the 7, and "abc" adds no width. Values
    // "ab", Null, "abcd" stay ftString with size 4.
    TFieldDefinition field{name, ftString, 0, false};
    bool typed = false;
    for (const auto& row : rows) {
        // Every row must hold a value for each field, because column is used as an index without a
        // check.
        const Variant& value = row[column];
        if (!typed && !value.IsEmpty() && !value.IsNull()) {
            typed = true;
            switch (value.Kind()) {
            case VariantKind::Integer:
                field.type = ftInteger;
                break;
            case VariantKind::Int64:
                field.type = ftLargeint;
                break;
            case VariantKind::Double:
                field.type = ftFloat;
                break;
            case VariantKind::Currency:
                field.type = ftCurrency;
                break;
            case VariantKind::Boolean:
                field.type = ftBoolean;
                break;
            case VariantKind::Date:
                field.type = ftDateTime;
                break;
            default:
                break;
            }
        }
        // Width counts std::string bytes, and only while the column is still text.
        if (field.type == ftString && value.IsString()) {
            field.size = std::max(field.size, int(value.AsString().size()));
        }
    }
    return field;
}

} // namespace

TAppServerProvider::TAppServerProvider(AppServerSource source, std::string providerName)
    : source_(std::move(source)), providerName_(std::move(providerName)) {}

TDataPacket TAppServerProvider::GetRecords() {
    Variant appServer = source_();
    Dispatch& server = ServerOf(appServer, "Provider '" + providerName_ + "'");
    Variant recordCount = 0;
    Variant params;
    Variant ownerData;
    // recordCount, params and ownerData go by reference because the call's signature takes them
    // that way; their returned values are not used here.
    const Variant packet = server.Call(
        "AS_GetRecords", {Variant(providerName_), Variant(-1), ByRef(recordCount),
                          Variant(kGetMetaData), Variant(""), ByRef(params), ByRef(ownerData)});
    DataPacket rows = ReadDataPacket(packet);
    TDataPacket result;
    result.fields.reserve(rows.fields.size());
    for (std::size_t i = 0; i < rows.fields.size(); ++i) {
        result.fields.push_back(Describe(rows.fields[i], rows.rows, i));
    }
    result.rows = std::move(rows.rows);
    return result;
}

std::shared_ptr<TDataProvider> MakeAppServerProvider(Variant appServer, std::string providerName) {
    // The lambda captures the variant by value, so every read goes to that same server object.
    return std::make_shared<TAppServerProvider>([appServer] { return appServer; },
                                                std::move(providerName));
}

std::vector<std::string> AppServerProviderNames(const Variant& appServer) {
    const Variant names = ServerOf(appServer, "The provider names").Call("AS_GetProviderNames");
    std::vector<std::string> result;
    // Any answer that is not an array gives an empty list.
    if (names.IsArray()) {
        for (const Variant& name : names.Array().Elements()) {
            result.push_back(name.AsString());
        }
    }
    return result;
}

} // namespace kvc::remote
