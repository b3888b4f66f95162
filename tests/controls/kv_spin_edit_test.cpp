// TKvSpinEdit: a sign only leads the number; a blank field raises no change.
#include "controls/kv_spin_edit.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/toolkit_fixture.h"

#include <gmock/gmock.h>

namespace kvc::controls {
namespace {

using ::testing::ElementsAreArray;

// Logs the spin edit's text at each OnChange. seDays must be set before OnChange can fire, because
// the handler reads it.
class TfrmSpinHost : public TForm {
    KVC_CLASS(TfrmSpinHost, TForm)
public:
    TKvSpinEdit* seDays = nullptr;
    std::vector<std::string> changes;
    void DaysChange(TObject*) { changes.push_back(seDays->GetText()); }
};

} // namespace

KVC_REGISTER_CLASS(TfrmSpinHost) {
    KVC_METHOD(DaysChange);
}

namespace {

class KvSpinEditTest : public test::ToolkitTest {
protected:
    // Focus comes first so typed keys go to the spin edit. The text is cleared before OnChange is
    // bound, so the cleared start raises no logged change.
    void SetUp() override {
        form = NewForm<TfrmSpinHost>();
        form->seDays = Create<TKvSpinEdit>(form);
        form->seDays->SetParent(form);
        form->Show();
        robot.Focus(*form->seDays);
        form->seDays->SetText("");
        form->seDays->OnChange = TNotifyEvent::Bind<&TfrmSpinHost::DaysChange>(form);
    }
    TKvSpinEdit& Spin() { return *form->seDays; }
    TfrmSpinHost* form = nullptr;
};

struct TypedCase {
    const char* typed;
    const char* text;
    std::vector<std::string> changes; // the texts OnChange saw
};

// A sign is accepted only as the first character. A rejected key still raises OnChange with the
// unchanged text. For example, "12+" leaves "12" but logs "12" twice, and "1-2" logs "1" twice
// before "12".
TEST_F(KvSpinEditTest, TypedSignsOnlyLeadTheNumber) {
    const TypedCase cases[] = {
        {"12+", "12", {"1", "12", "12"}}, {"-5", "-5", {"-", "-5"}}, {"+7", "+7", {"+", "+7"}},
        {"1-2", "12", {"1", "1", "12"}},  {"--", "-", {"-", "-"}},   {"30", "30", {"3", "30"}},
    };
    for (const TypedCase& c : cases) {
        Spin().SetText("");
        form->changes.clear();
        robot.Type(c.typed);
        EXPECT_EQ(Spin().GetText(), c.text) << c.typed;
        EXPECT_THAT(form->changes, ElementsAreArray(c.changes)) << c.typed;
    }
}

// Text set by code is cut before the first sign that is not leading, and only one change is
// raised. "3-45" becomes "3", while the leading sign of "-12" is kept.
TEST_F(KvSpinEditTest, TextSetByCodeLosesItsEndUpToTheInnerSign) {
    const TypedCase cases[] = {
        {"3-45", "3", {"3"}},
        {"-3+", "-3", {"-3"}},
        {"-12", "-12", {"-12"}},
        {"7", "7", {"7"}},
    };
    for (const TypedCase& c : cases) {
        Spin().SetText("0");
        form->changes.clear();
        Spin().SetText(c.typed);
        EXPECT_EQ(Spin().GetText(), c.text) << c.typed;
        EXPECT_THAT(form->changes, ElementsAreArray(c.changes)) << c.typed;
    }
}

// Backspace over a selected "5" empties the field without a change, and a text of only spaces
// raises none either; the next real number "4" raises exactly one.
TEST_F(KvSpinEditTest, AnEmptiedFieldRaisesNoChange) {
    Spin().SetText("5");
    form->changes.clear();
    Spin().SelectAll();
    robot.Press(VK_BACK);
    EXPECT_EQ(Spin().GetText(), "");
    Spin().SetText("  ");
    EXPECT_TRUE(form->changes.empty());
    Spin().SetText("4");
    EXPECT_THAT(form->changes, ElementsAreArray({"4"}));
}

} // namespace
} // namespace kvc::controls
