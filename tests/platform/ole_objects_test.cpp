/*
 * Tests CreateOleObject, which turns a program identifier into a dispatch object. Classes
 * registered in process with OleClassRegistration come first; otherwise the "Library" value under
 * the identifier in a registry store names a library to load and ask for the class. Most tests
 * pass a RegistryFile parsed from kRegistry; one sets KVC_REGISTRY instead and expects the file to
 * be reread at each call. Each failure is expected to raise EOleError with a fixed message.
 */
#include "platform/environment.h"
#include "platform/module.h"
#include "platform/ole_objects.h"
#include "platform/registry_file.h"
#include "runtime/class_registry.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <memory>

// The test program serves a class itself, as a host program serves its
// application object to code that names the program's file in the registry
// (the program exports this symbol).
extern "C" kvc::Dispatch* KvcCreateObject(const char* progId) {
    // Answer takes no arguments and returns 7, which the last test checks.
    class ProgramServer final : public kvc::DispatchObject {
    public:
        ProgramServer() : kvc::DispatchObject("Kvc.ProgramServer") {
            AddMethod("Answer", 0, [](kvc::DispatchArgs) { return kvc::Variant(7); });
        }
    };
    // release() hands the object over as a raw pointer, so the caller takes ownership; any other
    // identifier gets nullptr.
    return std::string_view(progId) == "Kvc.ProgramServer"
               ? std::make_unique<ProgramServer>().release()
               : nullptr;
}

namespace kvc {
namespace {

// The test library serves "Kvc.TestServer"; the registry names it by a bare
// name in a letter case of its own.
constexpr const char* kRegistry = "Windows Registry Editor Version 5.00\n"
                                  "[HKEY_CLASSES_ROOT\\Kvc.TestServer]\n"
                                  "\"Library\"=\"WVTR57TESTLIB.DLL\"\n"
                                  "[HKEY_CLASSES_ROOT\\Kvc.FailingServer]\n"
                                  "\"Library\"=\"Wvtr57TestLib.dll\"\n"
                                  "[HKEY_LOCAL_MACHINE\\Software\\Classes\\Kvc.Unserved]\n"
                                  "\"Library\"=\"Wvtr57TestLib.dll\"\n"
                                  "[HKEY_CLASSES_ROOT\\Kvc.Missing]\n"
                                  "\"Library\"=\"NoSuchServer.dll\"\n"
                                  "[HKEY_CLASSES_ROOT\\Kvc.NoLibrary]\n"
                                  "\"Other\"=\"x\"\n"
                                  "[HKEY_CLASSES_ROOT\\Kvc.NumberLibrary]\n"
                                  "\"Library\"=dword:00000001\n";

// Returns the EOleError message, or "(no error)" when creation succeeds; any other exception
// escapes and fails the test.
std::string OleErrorOf(std::string_view progId, const RegistryStore& registry) {
    try {
        CreateOleObject(progId, registry);
    } catch (const EOleError& e) {
        return e.Message();
    }
    return "(no error)";
}

class OleObjectsTest : public ::testing::Test {
protected:
    RegistryFile registry_ = RegistryFile::Parse(kRegistry);
};

TEST_F(OleObjectsTest, CreatesObjectsServedByALibrary) {
    // The identifier matches ignoring case, and the library's bare upper-case name must still be
    // found, while ClassName gives the server's spelling.
    auto object = CreateOleObject("kvc.testserver", registry_);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->ClassName(), "Kvc.TestServer");
    EXPECT_EQ(object->Call("Answer").AsInteger(), 1);
    EXPECT_EQ(object->Call("Twice", {Variant(21)}).AsInteger(), 42);
    // A second object from the library that is already loaded.
    auto another = CreateOleObject("Kvc.TestServer", registry_);
    // Each call yields a distinct object, even though the library is already loaded.
    EXPECT_NE(another, object);
}

TEST_F(OleObjectsTest, PrefersClassesRegisteredInProcess) {
    class Local final : public DispatchObject {
    public:
        Local() : DispatchObject("Local") {}
    };
    // While registration lives, its factory shadows the registry entry; the second call passes no
    // registry and still finds it with the identifier in capitals.
    OleClassRegistration registration("Kvc.TestServer", [] { return std::make_shared<Local>(); });
    EXPECT_EQ(CreateOleObject("Kvc.TestServer", registry_)->ClassName(), "Local");
    EXPECT_EQ(CreateOleObject("KVC.TESTSERVER")->ClassName(), "Local");
}

TEST_F(OleObjectsTest, RaisesOleErrorsForWhatCannotBeCreated) {
    // An unknown identifier, a key without Library, a non-string Library and an empty identifier
    // all give the same message.
    EXPECT_EQ(OleErrorOf("Kvc.Unknown", registry_), "Invalid class string");
    EXPECT_EQ(OleErrorOf("Kvc.NoLibrary", registry_), "Invalid class string");
    EXPECT_EQ(OleErrorOf("Kvc.NumberLibrary", registry_), "Invalid class string");
    EXPECT_EQ(OleErrorOf("", registry_), "Invalid class string");
    // A library that cannot be loaded gives the loader's message with the name from the registry.
    EXPECT_EQ(OleErrorOf("Kvc.Missing", registry_),
              "The specified module could not be found: NoSuchServer.dll");
    // Kvc.Unserved is found only under HKLM\Software\Classes, and its library serves no such
    // class.
    EXPECT_EQ(OleErrorOf("Kvc.Unserved", registry_), "Class not registered");
    EXPECT_EQ(OleErrorOf("Kvc.FailingServer", registry_), "the server is not configured");
}

TEST_F(OleObjectsTest, ReadsTheSystemRegistryAtEachCall) {
    testing::TempFolder folder;
    auto file = folder.Write("system.reg", kRegistry);
    ScopedEnvironmentVariable registry("KVC_REGISTRY", file.string());
    EXPECT_EQ(CreateOleObject("Kvc.TestServer")->Call("Answer").AsInteger(), 1);
    // A header with no keys makes the next call fail, so nothing from the first reading is kept.
    folder.Write("system.reg", "REGEDIT4\n");
    EXPECT_THROW(CreateOleObject("Kvc.TestServer"), EOleError);
}

TEST_F(OleObjectsTest, CreatesObjectsServedByTheRunningProgram) {
    // The program's file has no extension: "." keeps ".dll" from being added.
    const std::string program = GetModuleFileName(nullptr) + ".";
    // Backslashes are doubled because a .reg string value treats them as escapes: C:\a is written
    // as C:\\a.
    std::string escaped;
    for (char c : program) {
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    RegistryFile registry = RegistryFile::Parse("REGEDIT4\n[HKEY_CLASSES_ROOT\\Kvc.ProgramServer]\n"
                                                "\"Library\"=\"" +
                                                escaped + "\"\n");
    auto object = CreateOleObject("Kvc.ProgramServer", registry);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Call("Answer").AsInteger(), 7);
}

} // namespace
} // namespace kvc
