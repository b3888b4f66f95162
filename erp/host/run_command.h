// `kvc-host run`: prepares the machine for a plug-in (registry and client
// installation for the language and server, in a private folder, or the
// registry given), loads the plug-in, opens its report window and runs a
// script on it (headless by default), or lets a person use the window (sdl).
// Its first line says where its folders are; every later line is a step, a
// notification or a message dialog of the script (script_runner.h); the last
// one gives the exit code.
#pragma once

#include <iosfwd>
#include <string>

namespace kvc::host {

struct RunOptions {
    std::string pluginPath;
    std::string databaseFile; // empty: SampleERP.db beside the program
    std::string language = "CHS";
    std::string server = "in-process";
    std::string backend = "headless";
    std::string scriptFile; // empty: no script (sdl only); "-": standard input
    // The launch of `open` without a launch array: [user, company, database, 0, null].
    std::string user = "001";
    std::string company = "DEMO";
    std::string database = "DEMO";
    // Given: this registry file (and the environment's drive map) is the
    // machine's, and nothing is prepared.
    std::string registryFile;
    // The private folder; empty: a new one in the temporary folder. It stays
    // after the run, for its logs and job store.
    std::string folder;
    // The web report's site: empty keeps the database's; "serve" a site the
    // host serves; "refuse" an address where nothing listens. Either sets it
    // in the run's own copy of the database.
    std::string webSite;
};

// Exit codes: 0 every expectation held; 1 one failed; 2 a bad script, a step
// that cannot run, a plug-in that does not load, or a machine that cannot be
// prepared (the line says why).
int RunPlugin(const RunOptions& options, std::istream& in, std::ostream& out);

} // namespace kvc::host
