// A library that loads modules itself, for the search order as seen from a
// module other than the program: it links its own copy of the platform
// library, so its folder is the "calling module's folder" of its loads.
#include "platform/module.h"

extern "C" {

// Answers the named module's KvcTestModuleAnswer; -1 when the module is not
// found or does not export it.
int KvcTestLoadAndAsk(const char* name) {
    kvc::Module module = kvc::Module::Load(name);
    auto answer = module.Function<int()>("KvcTestModuleAnswer");
    return answer != nullptr ? answer() : -1;
}

// Lets the library stand for a module of its own folder when it loads itself.
int KvcTestModuleAnswer() {
    return KVC_TEST_MODULE_ANSWER;
}
}
