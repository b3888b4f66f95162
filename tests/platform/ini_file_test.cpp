/*
 * Tests the ini-file reader and writer against a fixture file copied into a temporary folder that
 * KVC_DRIVES maps as drive C:, and against texts given to FromText. Windows paths are expected to
 * resolve through that drive map ignoring letter case. Section and key names are expected to
 * compare ignoring case, non-ASCII letters included, with the first of repeated sections or keys
 * winning. Writes are checked byte for byte on disk and then read back by a fresh object, and
 * malformed lines must be skipped without disturbing the keys around them.
 */
#include "file_contents.h"
#include "platform/environment.h"
#include "platform/ini_file.h"
#include "runtime/exceptions.h"
#include "runtime/string_list.h"
#include "temp_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace kvc {
namespace {

using testing::Lines;

namespace fs = std::filesystem;

// Drive C: is a folder holding a copy of the fixture TesseraC.ini.
class IniFileTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so folder_ exists before drives_ takes its path, and
    // the drive map is set before any test body builds a TIniFile. Without KVC_FIXTURES the
    // fixture is looked up under the relative folder tests/fixtures, so the test must run from the
    // source root.
    IniFileTest() : drives_("KVC_DRIVES", "C=" + folder_.Path().string()) {
        const char* fixtures = std::getenv("KVC_FIXTURES");
        fs::create_directories(folder_.Path() / "ERP");
        // fs::copy_file throws if the fixture cannot be found, so a missing fixture fails the test
        // in its constructor.
        fs::copy_file(fs::path(fixtures != nullptr ? fixtures : "tests/fixtures") /
                          "platform/TesseraC.ini",
                      folder_.Path() / "ERP/TesseraC.ini");
    }
    testing::TempFolder folder_;
    ScopedEnvironmentVariable drives_;
};

TEST_F(IniFileTest, ReadsAFileNamedByAWindowsPath) {
    // Folder and file are spelled in another case than the copy at ERP/TesseraC.ini, so the lookup
    // must ignore case, yet FileName returns the path exactly as it was given.
    TIniFile ini("C:\\erp\\tesserac.INI");
    EXPECT_EQ(ini.FileName(), "C:\\erp\\tesserac.INI");
    EXPECT_EQ(ini.ReadString("Client Components", "LangType", "ENG"), "CHS");
    // A lower-case section and key still find [CodePage] and its UICodePage.
    EXPECT_EQ(ini.ReadString("codepage", "uicodepage", ""), "936");
    EXPECT_EQ(ini.ReadInteger("CodePage", "DBCodePage", 0), 950);
    EXPECT_EQ(ini.ReadString("Server Information", "ComputerName", ""), "srv1;srv2;");
    // The file holds SupportCallBack="Yes", so one pair of surrounding quotes is removed on
    // reading.
    EXPECT_EQ(ini.ReadString("Server Information", "SupportCallBack", ""), "Yes");
    // No such key is in the file, so the default comes back.
    EXPECT_EQ(ini.ReadString("UserDefine", "CreateGifBeforeSendEF", "Y"), "Y");
}

TEST_F(IniFileTest, ReadsWholeSectionsWithTheFirstValueOfARepeatedKey) {
    TIniFile ini("C:\\ERP\\TesseraC.ini");
    TStringList list;
    ini.ReadSectionValues("workdllpath", list);
    // The section holds A=D:\pkg, B=\pkg, A=second, E=. Every key is listed, but the repeated A
    // shows the value of its first occurrence, so "second" never appears.
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"A=D:\\pkg", "B=\\pkg", "A=D:\\pkg", "E="}));
    EXPECT_EQ(list.Values("A"), "D:\\pkg");
    // The list is reused, so each Read call must replace its contents, not append; the duplicate A
    // is kept among the names.
    ini.ReadSection("WorkDLLPath", list);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"A", "B", "A", "E"}));
    // Section names come in file order and in the file's own spelling.
    ini.ReadSections(list);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"Client Components", "CodePage",
                                                     "Server Information", "WorkDLLPath"}));
    // An unknown section leaves the list empty.
    ini.ReadSection("Nothing", list);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(IniFileTest, AMissingFileGivesEveryDefault) {
    // The Profile folder does not exist on the mapped drive, so every read falls back to its
    // default.
    TIniFile ini("C:\\ERP\\Profile\\user1\\TesseraC.ini");
    EXPECT_EQ(ini.ReadString("CodePage", "UICodePage", "437"), "437");
    EXPECT_FALSE(ini.SectionExists("CodePage"));
    // Q: is not in the drive map; reading still gives defaults instead of raising.
    TIniFile unreachable("Q:\\TesseraC.ini");
    EXPECT_EQ(unreachable.ReadInteger("Server Information", "ServerPort", 211), 211);
}

TEST_F(IniFileTest, WritesKeepingTheOtherLines) {
    TIniFile ini("C:\\ERP\\TesseraC.ini");
    // The existing line keeps the file's spelling, UICodePage, and only its value changes.
    ini.WriteString("codepage", "uicodepage", "950"); // existing key, written as the file spells it
    ini.WriteString("CodePage", "Extra", "1");        // new key after the section's last one
    ini.WriteInteger("New Section", "Port", 211);     // new section at the end
    // Every untouched line must come back unchanged: the \r\n endings, the quotes around Yes and
    // the hidden A=second. Extra lands after DBCodePage, before the blank line, and each write
    // reaches the disk while ini is still alive.
    std::string expected = "\xef\xbb\xbf; 客户端设定\r\n[Client Components]\r\nLangType=CHS\r\n\r\n"
                           "[CodePage]\r\nUICodePage=950\r\nDBCodePage=950\r\nExtra=1\r\n\r\n"
                           "[Server Information]\r\nComputerName=srv1;srv2;\r\nServerPort=3000\r\n"
                           "SupportCallBack=\"Yes\"\r\n\r\n"
                           "[WorkDLLPath]\r\nA=D:\\pkg\r\nB=\\pkg\r\nA=second\r\nE=\r\n\r\n"
                           "[New Section]\r\nPort=211\r\n";
    // Binary mode keeps the \r\n pairs so they are compared as written.
    std::ifstream in(folder_.Path() / "ERP/TesseraC.ini", std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, expected);
    // A fresh object rereads the file, and lower-case names find the new section.
    TIniFile again("C:\\ERP\\TesseraC.ini");
    EXPECT_EQ(again.ReadString("CodePage", "UICodePage", ""), "950");
    EXPECT_EQ(again.ReadInteger("new section", "port", 0), 211);
}

TEST_F(IniFileTest, WritingToAnUnreachablePlaceRaises) {
    TIniFile ini("Q:\\x.ini");
    // Unlike reading, writing to a drive missing from the map raises EInOutError.
    EXPECT_THROW(ini.WriteString("S", "K", "V"), EInOutError);
}

TEST(IniFileTextTest, FirstOccurrenceWinsForSectionsAndKeys) {
    // "Key" and "KEY" are one key, and [s] repeats [S], so the later section with Key=third is
    // never read.
    auto ini = TIniFile::FromText("[S]\nKey=first\nKEY=second\n[s]\nOther=hidden\nKey=third\n");
    EXPECT_EQ(ini.ReadString("S", "key", ""), "first");
    EXPECT_FALSE(ini.ValueExists("S", "Other")); // a later section of the same name is not read
    TStringList list;
    ini.ReadSections(list);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"S"}));
}

TEST(IniFileTextTest, NamesOutsideAsciiCompareIgnoringCase) {
    auto ini =
        TIniFile::FromText("[Größe]\nÄnderung=1\nänderung=2\n[GRÖßE]\nX=3\n[客户端]\n键=值\n");
    // Names are trimmed (" ÄNDERUNG ") and compared ignoring case beyond ASCII, so GRÖßE matches
    // Größe and the later [GRÖßE] is a hidden duplicate.
    EXPECT_EQ(ini.ReadString("GRÖßE", " ÄNDERUNG ", ""), "1");
    EXPECT_FALSE(ini.ValueExists("größe", "X"));
    EXPECT_EQ(ini.ReadString("客户端", "键", ""), "值");
    TStringList list;
    ini.ReadSections(list);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"Größe", "客户端"}));
    ini.ReadSectionValues("größe", list);
    // Each key keeps its own spelling, but the duplicate änderung shows the first value, 1.
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"Änderung=1", "änderung=1"}));
}

TEST(IniFileTextTest, TrimsAndUnquotesValues) {
    // The header's name is trimmed and text after "]" is ignored, giving section "Sec".
    auto ini = TIniFile::FromText("  [ Sec ]  junk\n"
                                  "  a  =  spaced value  \n"
                                  "b=\"quoted \"\n"
                                  "c='single'\n"
                                  "d=\"mismatched'\n"
                                  "e=\"\n"
                                  "f=x;not a comment\n"
                                  "g=\n"
                                  "h=a=b\n");
    // Values are trimmed and then lose one pair of matching quotes only, keeping inner spaces;
    // mismatched or lone quotes stay, ";" inside a value is no comment, and only the first "="
    // splits.
    const std::pair<const char*, const char*> cases[] = {
        {"a", "spaced value"}, {"b", "quoted "},         {"c", "single"}, {"d", "\"mismatched'"},
        {"e", "\""},           {"f", "x;not a comment"}, {"g", ""},       {"h", "a=b"},
    };
    for (const auto& [key, value] : cases) {
        // " SEC" matches Sec once trimmed and compared ignoring case.
        EXPECT_EQ(ini.ReadString(" SEC", key, "default"), value) << key;
    }
    // An empty value still counts as present.
    EXPECT_TRUE(ini.ValueExists("Sec", "g"));
}

TEST(IniFileTextTest, ReadsNumbersAndBooleansAsTheClassicReader) {
    auto ini = TIniFile::FromText("[N]\nDec=300\nNeg=-5\nHex=0x1F\nDollar=$10\nText=abc\n"
                                  "Mixed=12ab\nEmpty=\nBig=99999999999\nYes=1\nNo=0\nTrue=true\n");
    // Decimal, negative, 0x and $ hexadecimal read as numbers. Text, trailing junk, an empty
    // value, a value beyond 32 bits and a missing key all give the default 7.
    const std::pair<const char*, std::int32_t> numbers[] = {
        {"Dec", 300}, {"Neg", -5},  {"Hex", 31}, {"Dollar", 16}, {"Text", 7},
        {"Mixed", 7}, {"Empty", 7}, {"Big", 7},  {"Missing", 7},
    };
    for (const auto& [key, value] : numbers) {
        EXPECT_EQ(ini.ReadInteger("N", key, 7), value) << key;
    }
    // ReadBool reads the value as an integer: nonzero is true and 0 is false.
    EXPECT_TRUE(ini.ReadBool("N", "Yes", false));
    EXPECT_FALSE(ini.ReadBool("N", "No", true));
    // "true" is not a number, so both calls return their own default.
    EXPECT_TRUE(ini.ReadBool("N", "True", true)); // not a number: the default
    EXPECT_FALSE(ini.ReadBool("N", "True", false));
    EXPECT_TRUE(ini.ReadBool("N", "Missing", true));
}

// Each broken line sits between two good keys of one section; both survive.
TEST(IniFileTextTest, SkipsEveryKindOfMalformedLine) {
    // Comments, even indented ones, lines without "=" or with an empty key, an unclosed header,
    // noise and blank lines must all be skipped.
    const char* broken[] = {
        "no equals sign",
        "=value without key",
        "   =   ",
        "[Unclosed section",
        "; comment=with equals",
        "   ;indented comment",
        "\x01\x02\xff",
        "",
        "   \t ",
    };
    for (const char* line : broken) {
        SCOPED_TRACE(line);
        // The \r\n endings mean each broken line is also followed by a "\r".
        std::string text = "[S]\r\nBefore=1\r\n";
        text += line;
        text += "\r\nAfter=2\r\n";
        // If the unclosed header opened a section, After would fall out of [S].
        auto ini = TIniFile::FromText(text);
        TStringList values;
        ini.ReadSectionValues("S", values);
        EXPECT_EQ(Lines(values), (std::vector<std::string>{"Before=1", "After=2"}));
    }
}

TEST(IniFileTextTest, IgnoresKeysBeforeTheFirstSection) {
    // Orphan comes before any section and is dropped; "[]" opens a section with an empty name; the
    // last line has no newline and is still read.
    auto ini = TIniFile::FromText("Orphan=1\n[S]\nA=1\n[]\nB=2\n[T]\r\nC=3");
    EXPECT_FALSE(ini.ValueExists("", "Orphan"));
    EXPECT_EQ(ini.ReadString("", "B", ""), "2"); // an empty name is still a section
    EXPECT_EQ(ini.ReadString("T", "C", ""), "3");
    EXPECT_FALSE(ini.SectionExists("Orphan"));
}

} // namespace
} // namespace kvc
