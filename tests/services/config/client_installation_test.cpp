// A stand-in client installation reads back through the client configuration
// as it was written: the client folder, the interface language and its code
// pages, the one server.
#include "platform/registry_file.h"
#include "runtime/variant_array.h"
#include "services/config/client_config.h"
#include "services/config/client_installation.h"
#include "test_installation.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kvc::services {
namespace {

TEST(ClientInstallationTest, WorkstationsOfTheThreeLanguages) {
    struct Case {
        const char* language;
        const char* name;
        const char* ui;
        const char* system;
    };
    // Language names match in any letter case and come back upper-case; for ENG the interface and
    // system code pages differ.
    const Case cases[] = {
        {"CHS", "CHS", "936", "936"},
        {"cht", "CHT", "950", "950"},
        {"Eng", "ENG", "437", "1252"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const std::optional<Workstation> w = WorkstationOfLanguage(c.language);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->language, c.name);
        EXPECT_EQ(w->interfaceCodePage, c.ui);
        EXPECT_EQ(w->systemCodePage, c.system);
    }
    // A language outside the three, or no language at all, gives no workstation.
    EXPECT_FALSE(WorkstationOfLanguage("JPN"));
    EXPECT_FALSE(WorkstationOfLanguage(""));
}

TEST(ClientInstallationTest, WhatIsWrittenReadsBackThroughTheClientConfiguration) {
    for (const char* language : {"CHS", "CHT", "ENG"}) {
        SCOPED_TRACE(language);
        const Workstation w = *WorkstationOfLanguage(language);
        // The installation takes the workstation's system code page, so SystemCodePage matches it
        // when the profile is read back.
        testing::TestInstallation machine(w.systemCodePage);
        std::filesystem::create_directories(machine.OnC("ERP"));
        // A line written beforehand, with CRLF endings, checks that WriteClientProfile keeps
        // existing lines.
        machine.WriteOnC("ERP\\TesseraC.ini", "[UserDefine]\r\nCreateGifBeforeSendEF=N\r\n");
        WriteClientProfile("C:\\ERP", ProfileOfWorkstation(w, "erp-srv", 3000));
        WriteRegistryExport(machine.RegistryFile(), {ClientPathKey("C:\\ERP\\")});

        const TTesseraIniC ini;
        EXPECT_TRUE(ini.Loaded()) << ini.ErrorCode;
        EXPECT_EQ(ini.ClientPath, "C:\\ERP\\");
        EXPECT_EQ(ini.LangType, language);
        EXPECT_EQ(ini.UICodePage, w.interfaceCodePage);
        // DBCodePage reads 936 for every language, unlike UICodePage.
        EXPECT_EQ(ini.DBCodePage, "936");
        ASSERT_TRUE(ini.Servers.IsArray());
        // High bound 0 in the server dimension means exactly one server.
        EXPECT_EQ(VarArrayHighBound(ini.Servers, 2), 0);
        EXPECT_EQ(ini.Servers(0, 0).AsString(), "erp-srv");
        EXPECT_EQ(ini.Servers(1, 0).AsInteger(), 3000);
        // The lines that were there stay.
        EXPECT_EQ(ini.CreateGifBeforeSendEF, "N");
    }
}

} // namespace
} // namespace kvc::services
