/*
 * Checks the browser object made by CreateOleObject(kBrowserProgId) against the call log the test
 * machine records, where each Put and Call appears in order as one JSON line. A navigation adds
 * "file" and "launch" fields to the line where the page is first shown. That happens on Navigate
 * when the browser is already visible, or else on the next Put of Visible true. Get reads back
 * properties that were put or that have defaults, and calls with a missing or wrongly typed
 * address raise EOleError.
 */
#include "platform/ole_objects.h"
#include "runtime/exceptions.h"
#include "tests/erp/libs/common/stand_in_machine.h"

#include <gtest/gtest.h>

namespace kvc {
namespace {

using testing::kBrowserProgId;

const std::string kAddress = "http://erp/Server/ReportView.aspx?UserID=DS&Culture=zh-CHS";

// Builds the expected log line for a property put. The json text is inserted raw, so booleans and
// numbers stay bare; e.g. Put("Left", "0") gives args [0].
std::string Put(const std::string& property, const std::string& json) {
    return R"({"progid":"InternetExplorer.Application","put":")" + property + R"(","args":[)" +
           json + "]}";
}

class BrowserTest : public ::testing::Test {
protected:
    // What a web report does with the browser.
    void ShowWebReport(Dispatch& browser) const {
        browser.Put("Visible", true);
        browser.Put("Left", 0);
        browser.Put("Top", 0);
        browser.Put("Height", 720);
        browser.Put("Width", 1024);
        browser.Put("MenuBar", false);
        browser.Put("AddressBar", false);
        browser.Put("ToolBar", false);
        Variant address(kAddress);
        // Navigate takes the address by reference, as a web report passes it.
        browser.Call("Navigate", {ByRef(address)});
    }

    // Constructing the machine registers the desktop classes with launching off, so by default a
    // navigation logs "launch":"off" and opens nothing.
    testing::StandInMachine machine_;
};

TEST_F(BrowserTest, ShowsTheWebReportAsAsked) {
    auto browser = CreateOleObject(kBrowserProgId);
    EXPECT_EQ(browser->ClassName(), kBrowserProgId);
    ShowWebReport(*browser);
    EXPECT_EQ(
        machine_.CallLog(),
        (std::vector<std::string>{
            Put("Visible", "true"), Put("Left", "0"), Put("Top", "0"), Put("Height", "720"),
            Put("Width", "1024"), Put("MenuBar", "false"), Put("AddressBar", "false"),
            Put("ToolBar", "false"),
            R"({"progid":"InternetExplorer.Application","call":"Navigate","args":[")" + kAddress +
                R"("],"answer":{"$":"empty"},"file":")" + kAddress + R"(","launch":"off"})"}));
    EXPECT_EQ(browser->Get("Width"), Variant(1024));
    EXPECT_EQ(browser->Get("MenuBar"), Variant(false));
    // StatusBar was never put, yet reads true.
    EXPECT_EQ(browser->Get("StatusBar"), Variant(true));
    EXPECT_EQ(browser->Get("LocationURL"), Variant(kAddress));
}

// A page is shown when the browser is visible, once per navigation.
TEST_F(BrowserTest, ShowsAPageOnlyOnceVisible) {
    auto browser = CreateOleObject(kBrowserProgId);
    browser->Call("Navigate", {Variant(kAddress)});
    browser->Put("Visible", true);
    browser->Put("Visible", true);
    const auto log = machine_.CallLog();
    ASSERT_EQ(log.size(), 3u);
    // Navigating while hidden logs no "file" field; the page is shown later by the first Visible
    // put.
    EXPECT_EQ(log[0].find("\"file\""), std::string::npos) << log[0];
    EXPECT_EQ(log[1], R"({"progid":"InternetExplorer.Application","put":"Visible","args":[true],)"
                      R"("file":")" +
                          kAddress + R"(","launch":"off"})");
    // A second Visible true after the page is shown logs a plain put, so each navigation is shown
    // once.
    EXPECT_EQ(log[2], Put("Visible", "true"));
    browser->Call("Quit");
    // After Quit the browser reports Visible false.
    EXPECT_EQ(browser->Get("Visible"), Variant(false));
}

TEST_F(BrowserTest, HandsTheAddressToTheDesktopWhenLaunchingIsOn) {
    testing::FakeDesktop desktop;
    // Re-registering with launch true drops the Launch=0 value, so showing the report hands the
    // address to the FakeDesktop's xdg-open.
    machine_.RegisterClasses(true);
    ShowWebReport(*CreateOleObject(kBrowserProgId));
    EXPECT_EQ(desktop.WaitForOpened(), kAddress);
    // The last log line, the Navigate call, records the launch as done.
    EXPECT_TRUE(machine_.CallLog().back().ends_with(R"(,"launch":"done"})"));
}

TEST_F(BrowserTest, NavigateNeedsAnAddress) {
    auto browser = CreateOleObject(kBrowserProgId);
    EXPECT_THROW(browser->Call("Navigate"), EOleError);
    // An array holding the address is refused, as is putting LocationURL directly.
    EXPECT_THROW(browser->Call("Navigate", {Variant(VarArrayOf({kAddress}))}), EOleError);
    EXPECT_THROW(browser->Put("LocationURL", kAddress), EOleError);
}

} // namespace
} // namespace kvc
