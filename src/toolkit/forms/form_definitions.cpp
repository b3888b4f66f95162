/*
 * Keeps one table of form definitions for the whole process, keyed by the lower-cased class name
 * so that lookups ignore letter case. Each entry holds the registered text and a tree parsed on
 * demand. Registering a class again replaces its entry and drops any cached tree.
 */
#include "toolkit/forms/form_definitions.h"

#include "runtime/strings.h"

#include <map>

namespace kvc {

namespace {

struct Entry {
    TFormDefinition definition;
    std::shared_ptr<const DfmObject> parsed;
};

// A function-local static is built on first use, so registrars that run during static
// initialisation never find the table unbuilt.
std::map<std::string, Entry>& Definitions() {
    static std::map<std::string, Entry> definitions;
    return definitions;
}

} // namespace

void RegisterFormDefinition(std::string className, std::string fileName, std::string text) {
    std::string key = LowerCase(className);
    Definitions()[key] =
        Entry{{std::move(className), std::move(fileName), std::move(text)}, nullptr};
}

void UnregisterFormDefinition(std::string_view className) {
    Definitions().erase(LowerCase(className));
}

const TFormDefinition* FindFormDefinition(std::string_view className) {
    auto& defs = Definitions();
    auto it = defs.find(LowerCase(className));
    return it == defs.end() ? nullptr : &it->second.definition;
}

std::shared_ptr<const DfmObject> ParsedFormDefinition(std::string_view className) {
    auto& defs = Definitions();
    auto it = defs.find(LowerCase(className));
    if (it == defs.end()) {
        return nullptr;
    }
    // If ParseDfm throws, nothing is cached and the next call parses again; after a success every
    // caller shares the same tree.
    if (!it->second.parsed) {
        const TFormDefinition& d = it->second.definition;
        it->second.parsed = std::make_shared<const DfmObject>(ParseDfm(d.text, d.fileName));
    }
    return it->second.parsed;
}

} // namespace kvc
