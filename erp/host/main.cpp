// kvc-host: the reference ERP host. It loads a report plug-in by path and
// drives it through the controller contract.
#include "erp/host/run_command.h"
#include "erp/host/smoke.h"
#include "services/logs/file_alert_log.h"

#include <CLI/CLI.hpp>
#include <iostream>

// Installed before parsing, so it is in place for both subcommands.
int main(int argc, char** argv) {
    kvc::services::InstallFileAlertLog();
    CLI::App app{"kvc-host: the reference host of report plug-ins"};
    // Exactly one subcommand: none, or smoke and run together, is a parse error that CLI11_PARSE
    // reports.
    app.require_subcommand(1);
    // Set by whichever subcommand callback runs; the callbacks capture it by reference.
    int result = 0;

    // Parsing writes the smoke options straight into these fields, so they are filled before the
    // callback reads them.
    kvc::host::SmokeOptions smoke;
    CLI::App* smokeCommand =
        app.add_subcommand("smoke", "run the controller contract once and print each step");
    smokeCommand->add_option("--plugin", smoke.pluginPath, "the plug-in file")->required();
    smokeCommand->add_option("--launch", smoke.launchJson,
                             "the launch array as JSON (default "
                             "[\"796\",\"TqTest60\",\"TqTest60\",0,null])");
    smokeCommand->callback([&] { result = kvc::host::RunSmoke(smoke, std::cout, std::cerr); });

    kvc::host::RunOptions run;
    CLI::App* runCommand = app.add_subcommand(
        "run", "open a plug-in's report window and run a script on it, or let a person use it");
    runCommand->add_option("--plugin", run.pluginPath, "the plug-in file")->required();
    runCommand->add_option("--db", run.databaseFile,
                           "the sample ERP database (default: SampleERP.db beside kvc-host)");
    // Kept, with server and folder below, so that --registry can exclude them.
    auto* lang = runCommand
                     ->add_option("--lang", run.language,
                                  "the interface language of the workstation (default CHS)")
                     ->check(CLI::IsMember({"CHS", "CHT", "ENG"}));
    auto* server = runCommand->add_option(
        "--server", run.server,
        "the application server: in-process (default), HOST:PORT of reportcounterd, or "
        "reportcounterd: one the run starts for itself");
    runCommand
        ->add_option("--backend", run.backend,
                     "headless (default) runs a script; sdl shows real windows")
        ->check(CLI::IsMember({"headless", "sdl"}));
    runCommand->add_option("--script", run.scriptFile,
                           "the script to run (- for standard input); without one, sdl lets "
                           "a person use the window");
    runCommand->add_option("--user", run.user, "the user of the default launch (default 001)");
    runCommand->add_option("--company", run.company,
                           "the company of the default launch (default DEMO)");
    runCommand->add_option("--database", run.database,
                           "the database of the default launch (default DEMO)");
    auto* folder =
        runCommand->add_option("--folder", run.folder,
                               "the private folder to prepare (default: a new one in the "
                               "temporary folder, kept after the run)");
    // With --registry nothing is prepared, so a language, server or private folder would have
    // nothing to apply to; --web-site is not excluded here, but the run itself rejects it when it
    // has no prepared folder.
    runCommand
        ->add_option("--registry", run.registryFile,
                     "use this registry file (and KVC_DRIVES) instead of preparing one")
        ->excludes(lang)
        ->excludes(server)
        ->excludes(folder);
    runCommand
        ->add_option("--web-site", run.webSite,
                     "the web report's site: serve (one the run serves) or refuse (an address "
                     "where nothing listens)")
        ->check(CLI::IsMember({"serve", "refuse"}));
    runCommand->callback([&] { result = kvc::host::RunPlugin(run, std::cin, std::cout); });

    // CLI11 runs the chosen subcommand's callback during parsing; on a parse error or --help the
    // macro returns from main with CLI11's own exit code, and result is never returned.
    CLI11_PARSE(app, argc, argv);
    // The exit code of RunSmoke or RunPlugin; for run, 0, 1 or 2 as run_command.h describes.
    return result;
}
