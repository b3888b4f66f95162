/*
 * Tests BuildConditionRequest, which fills ConditionRequest with three rows: a header, condition
 * labels and condition values. The header comes from the form's identity properties and the clock.
 * The labels and values come from each FillLabels and FillValues layer, calling inherited first.
 * TfrmRunTemplateTest adds two conditions above the base layer's print date, and its Spoil hook
 * lets a test break the values after every layer has filled them. The fixture fixes the clock and
 * the code page and sets three conditions, so a failure shows up as a catalogue dialog and an
 * empty request.
 */
#include "controls/db_label.h"
#include "framework/condition_form.h"
#include "host_app.h"
#include "runtime/clock.h"
#include "runtime/datetime.h"
#include "runtime/variant_array.h"
#include "services/config/test_installation.h"
#include "toolkit/application.h"
#include "toolkit/controls/mask_edit.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/dialogs.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace kvc::framework {
namespace {

using testing::InstallClient;
using testing::MakeHostApp;
using testing::TestHostApp;

// A report layer of two conditions of its own before the print date; a test
// may spoil what a fill puts.
class TfrmRunTemplateTest : public TfrmBaseGene {
    KVC_CLASS(TfrmRunTemplateTest, TfrmBaseGene)
public:
    // The base layer runs first and fills the print date slot, which the test below finds at index
    // 3. This layer fills slots 1 and 2, and it stops when the base fails.
    bool FillLabels(Variant& labels, int n) override {
        if (!inherited::FillLabels(labels, n)) {
            return false;
        }
        labels[1] = VarArrayOf({"仓库", "cbo01"});
        labels[2] = VarArrayOf({"日期", "ed02"});
        return true;
    }
    bool FillValues(Variant& values, int n) override {
        if (!inherited::FillValues(values, n)) {
            return false;
        }
        values[1] = "W01";
        // An empty string here is a real value, unlike the null or unassigned slots the spoil
        // cases put.
        values[2] = "";
        // Spoil runs last so it can break what every layer has put.
        if (Spoil) {
            Spoil(values);
        }
        return true;
    }
    std::function<void(Variant&)> Spoil;
};
KVC_REGISTER_CLASS(TfrmRunTemplateTest) {}

class RunTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = MakeUnique<TfrmRunTemplateTest>();
        label_ = form_->lblToday;
        edit_ = form_->edPrintDate;
        auto [app, object] = MakeHostApp();
        app_ = object;
        app_->Catalogue = {{{"I", "000003"}, "没有条件%s"},
                           {{"W", "000002"}, "%s: %d/%d"},
                           {{"W", "000003"}, "%s: %d #%d"}};
        form_->AppObject = app;
        // The header stores this code upper-cased, as WVTR57.
        form_->ProgramCode = "Wvtr57";
        form_->CompanyID = "C1";
        form_->UserID = "796";
        form_->DatabaseID = "D1";
        form_->ServerClassName = "WVTR57S.Class1";
        // Three conditions match slots 1 to 3, which the layers fill.
        form_->ConditionCount = 3;
        Responder().ClearLog();
    }

    static TDialogResponder& Responder() { return Application().DialogResponder(); }

    std::unique_ptr<::kvc::testing::TestInstallation> machine_ = InstallClient("936", "936");
    // The header's time stamp is read from this fixed clock, 2024-03-05 09:30.
    ScopedFixedClock clock_{EncodeDate(2024, 3, 5) + EncodeTime(9, 30, 0, 0)};
    TOwned<TfrmRunTemplateTest> form_;
    controls::TDBLabel* label_ = nullptr;
    TMaskEdit* edit_ = nullptr;
    std::shared_ptr<TestHostApp> app_;
};

TEST_F(RunTemplateTest, EveryLayerFillsTheRequest) {
    // Under the default date format, the print date is stored as 20240301.
    edit_->SetText("2024/03/01");
    ASSERT_TRUE(form_->BuildConditionRequest());
    const Variant& request = form_->ConditionRequest;
    EXPECT_EQ(VarArrayLowBound(request, 1), 0);
    EXPECT_EQ(VarArrayHighBound(request, 1), 2);
    const Variant& header = request[0];
    EXPECT_EQ(header[1], Variant("WVTR57"));
    // The second header field is 9 and the third is the condition count of 3.
    EXPECT_EQ(header[2].AsInteger(), 9);
    EXPECT_EQ(header[3].AsInteger(), 3);
    EXPECT_EQ(header[4], Variant("C1"));
    EXPECT_EQ(header[5], Variant("796"));
    EXPECT_EQ(header[6], Variant("D1"));
    EXPECT_EQ(header[7].AsDate(), EncodeDate(2024, 3, 5) + EncodeTime(9, 30, 0, 0));
    EXPECT_EQ(header[8], Variant("WVTR57S.Class1"));
    EXPECT_EQ(header[9], Variant("R"));
    EXPECT_EQ(request[1][3], VarArrayOf({"制表日期", "edPrintDate"}));
    EXPECT_EQ(request[2][3], Variant("20240301"));
    EXPECT_EQ(request[2][2], Variant("")) << "an empty text is a value";
    // A successful build sets QueryFlag to 1 and shows no dialog.
    EXPECT_EQ(form_->QueryFlag, 1);
    EXPECT_TRUE(Responder().Log().empty());
}

TEST_F(RunTemplateTest, ThePrintDateFollowsTheDateFormat) {
    struct Case {
        int code;
        const char* separator;
        const char* text;
        const char* stored;
    };
    const Case cases[] = {
        {1, "/", "2024/3/1", "20240301"},
        {2, "-", "03-01-2024", "20240301"},
        {3, ".", "1.3.2024", "20240301"},
        {4, "/", "113/03/01", "20240301"},
        {1, "/", "2024/03/", ""},
        {1, "/", "/03/01", ""},
        {1, "/", "  ", ""},
        {1, "/", "2024/ab/01", "2024/ab/01"},
        {9, "/", "2024/03/01", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        // Sys001 picks how the date text is read and Sys002 its separator. Code 4 reads 113/03/01
        // as 20240301, and an unknown code of 9 stores nothing.
        form_->SystemInfo = {"Sys001=" + std::to_string(k.code),
                             std::string("Sys002=") + k.separator};
        // A part missing or a blank text stores an empty value, while a part that isn't digits
        // keeps the text as typed.
        edit_->SetText(k.text);
        ASSERT_TRUE(form_->BuildConditionRequest());
        EXPECT_EQ(form_->ConditionRequest[2][3], Variant(k.stored));
    }
}

TEST_F(RunTemplateTest, NoConditionsWithoutAPresetIsRefused) {
    // With no conditions, I;000003 is shown with its %s left empty and the request stays empty; a
    // header length of 0 is refused with a second dialog.
    form_->ConditionCount = 0;
    const Variant before = form_->ConditionRequest;
    EXPECT_FALSE(form_->BuildConditionRequest());
    ASSERT_EQ(Responder().Log().size(), 1u);
    EXPECT_EQ(Responder().Log()[0].text, "没有条件");
    EXPECT_EQ(Responder().Log()[0].type, mtInformation);
    EXPECT_TRUE(form_->ConditionRequest.IsEmpty());
    form_->ConditionCount = 3;
    form_->HeaderLength = 0;
    EXPECT_FALSE(form_->BuildConditionRequest());
    EXPECT_EQ(Responder().Log().size(), 2u);
}

TEST_F(RunTemplateTest, ANullSlotIsNamedAndAWrongSizeIsReported) {
    struct Case {
        const char* what;
        std::function<void(Variant&)> spoil;
        const char* message;
    };
    // A null or unassigned slot is reported through W;000003 with the count and the slot number. A
    // block cut to a high bound of 2 is reported through W;000002 with the expected and actual
    // bounds.
    const Case cases[] = {
        {"null slot", [](Variant& v) { v[2] = Variant::Null(); }, "选择条件信息: 3 #2"},
        {"unassigned slot", [](Variant& v) { v[1] = Variant(); }, "选择条件信息: 3 #1"},
        {"short block", [](Variant& v) { VarArrayRedim(v, 2); }, "选择条件信息: 3/2"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Responder().ClearLog();
        form_->Spoil = k.spoil;
        EXPECT_FALSE(form_->BuildConditionRequest());
        ASSERT_EQ(Responder().Log().size(), 1u);
        EXPECT_EQ(Responder().Log()[0].text, k.message);
        EXPECT_EQ(Responder().Log()[0].type, mtWarning);
        EXPECT_TRUE(form_->ConditionRequest.IsEmpty());
    }
}

TEST_F(RunTemplateTest, AFormWithoutThePrintDateRecordsTheFailure) {
    app_->Catalogue[{"I", "000011"}] = "标签";
    app_->Catalogue[{"E", "000030"}] = "填写失败 %s";
    TOwned<TfrmBaseGene> bare = MakeUnique<TfrmBaseGene>();
    bare->AppObject = form_->AppObject;
    // Freeing the print date edit makes the base layer's fill fail. That failure is logged as
    // E;000030 with the I;000011 text as its argument, and it is also shown.
    bare->edPrintDate->Free();
    EXPECT_FALSE(bare->BuildConditionRequest());
    EXPECT_EQ(bare->CodeLog(), "E;000030;标签; ");
    ASSERT_EQ(Responder().Log().size(), 1u);
    EXPECT_EQ(Responder().Log()[0].text, "填写失败 标签");
}

} // namespace
} // namespace kvc::framework
