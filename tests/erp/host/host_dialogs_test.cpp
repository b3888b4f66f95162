/*
 * Checks that HostLanguage puts each language file's texts onto the lookup and calendar dialogs.
 * Each .Lng file is XML: the root's Caption attribute is the form caption, and each child element
 * names a component whose Caption and Hint it sets. Elements that name no component must carry a
 * Msg, which Message() answers by form and name, falling back to the given default. Simplified
 * Chinese and the empty code keep the texts built into the forms, and an unknown code throws.
 */
#include "erp/host/calendar_form.h"
#include "erp/host/host_dialogs.h"
#include "erp/host/lookup_form.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>

namespace kvc::host {
namespace {

// The host's language folders in the source tree.
const std::filesystem::path kLanguages = KVC_HOST_LANGUAGES;

// Any class name other than TfrmLookup gives a calendar.
TOwned<TCustomForm> NewDialog(const std::string& className) {
    if (className == "TfrmLookup") {
        return MakeUnique<TfrmLookup>();
    }
    return MakeUnique<TfrmCalendar>();
}

TEST(HostLanguageTest, DialogsShowTheTextsOfTheirLanguageFiles) {
    for (const std::string language : {"ENG", "CHT"}) {
        for (const std::string className : {"TfrmLookup", "TfrmCalendar"}) {
            const std::string where = language + "/" + className;
            pugi::xml_document file;
            ASSERT_TRUE(file.load_file((kLanguages / language / (className + ".Lng")).c_str()))
                << where;
            TOwned<TCustomForm> form = NewDialog(className);
            // Each dialog gets the language applied fresh, then is compared with the file parsed
            // independently.
            HostLanguage(language).Apply(*form);
            const pugi::xml_node root = file.document_element();
            EXPECT_EQ(form->GetCaption(), root.attribute("Caption").value()) << where;
            int controls = 0;
            for (const pugi::xml_node element : root.children()) {
                auto* control = As<TControl>(form->FindComponent(element.name()));
                if (control == nullptr) {
                    // A text the dialog reads itself.
                    EXPECT_TRUE(element.attribute("Msg")) << where << " " << element.name();
                    continue;
                }
                ++controls;
                if (const pugi::xml_attribute caption = element.attribute("Caption")) {
                    EXPECT_EQ(control->GetCaption(), caption.value()) << where;
                }
                if (const pugi::xml_attribute hint = element.attribute("Hint")) {
                    EXPECT_EQ(control->GetHint(), hint.value()) << where;
                }
            }
            // More than two matched controls, so a file whose element names fit no component
            // cannot pass unnoticed.
            EXPECT_GT(controls, 2) << where;
        }
    }
}

TEST(HostLanguageTest, SimplifiedChineseIsTheDefinitionsOwn) {
    // The empty code behaves like CHS: the forms keep their own texts, and messages answer the
    // default.
    for (const std::string language : {"CHS", ""}) {
        auto form = MakeUnique<TfrmLookup>();
        HostLanguage(language).Apply(*form);
        EXPECT_EQ(form->GetCaption(), "资料查询");
        EXPECT_EQ(form->btnCancel->GetCaption(), "取消");
        EXPECT_EQ(HostLanguage(language).Message("TfrmLookup", "sRowCount", "default"), "default");
    }
}

TEST(HostLanguageTest, MessagesComeFromTheFileOrTheDefault) {
    const HostLanguage traditional("CHT");
    EXPECT_EQ(traditional.Code(), "CHT");
    // The CHT message is a format holding two %d counts.
    EXPECT_EQ(traditional.Message("TfrmLookup", "sRowCount", "x"), "顯示 %d 筆, 共 %d 筆");
    EXPECT_EQ(traditional.Message("TfrmLookup", "sNoSuchText", "x"), "x");
    EXPECT_EQ(traditional.Message("TfrmNoSuchForm", "sRowCount", "x"), "x");
    // An unknown code throws invalid_argument when constructed.
    EXPECT_THROW(HostLanguage("DEU"), std::invalid_argument);
}

} // namespace
} // namespace kvc::host
