#include "controls/select_panel.h"
#include "framework/condition_form.h"
#include "platform/environment.h"
#include "runtime/dispatch.h"
#include "runtime/variant_array.h"
#include "toolkit/application.h"

#include <gtest/gtest.h>
#include <memory>

namespace kvc::framework {
namespace {

TEST(ConditionForm, CreationSetsTheStampAndTheFlags) {
    TOwned<TfrmBaseGene> form = MakeUnique<TfrmBaseGene>();
    EXPECT_EQ(form->VersionStamp, "870401-0.00.00");
    EXPECT_TRUE(form->ShowConfirmation());
    EXPECT_FALSE(form->PresetLoaded());
    EXPECT_EQ(form->ResultCode, 0);
    EXPECT_TRUE(form->ResultValue.IsEmpty());
}

// Lookup rows of codes and names composed as the view-number panel takes
// them: widths in bytes of the system code page, which is what the panel's
// edit mask counts, so a name fills its eleven places and no more.
TEST(ConditionForm, ComposedRowsAreBytesOfTheSystemCodePageWide) {
    ScopedEnvironmentVariable acp("KVC_ACP", "936");
    TOwned<TfrmBaseGene> form = MakeUnique<TfrmBaseGene>();
    auto* panel = Create<controls::TSelectPanel>(form.get());
    panel->SetParent(form.get());
    panel->SetStyle(controls::sp_UserChoice);
    panel->SetUserChoice(false);
    const Variant answer =
        VarArrayOf({VarArrayOf({"W01", "原料仓"}), VarArrayOf({"W0002", "成品仓库房间"})});
    form->FillPanelComposed(&panel->List(), answer, "-");
    ASSERT_EQ(panel->Items().Count(), 2);
    EXPECT_EQ(panel->Items()[0]->GetCaption(), "W01 -原料仓     ");
    EXPECT_EQ(panel->Items()[1]->GetCaption(), "W0002-成品仓库房间") << "longer texts stay whole";
    // The column is as wide as the longest row's bytes in wide letters.
    EXPECT_EQ((*panel->GetColumns())[0]->GetWidth(), 18 * panel->List().WideLetterWidth());

    panel->SetUserChoice(true);
    form->FillPanelComposed(&panel->BeginEdit(), answer, "-");
    EXPECT_EQ(panel->GetBeginText(), "W01 -原料仓     ");
}

TEST(ConditionForm, AFreeFormIsDestroyedByItsCloseAction) {
    TfrmBaseGene* form = TfrmBaseGene::CreateFree(TfrmBaseGene::StaticClassInfo());
    TDestroyGuard guard(*form);
    form->Show();
    form->Close();
    EXPECT_TRUE(guard.Alive());
    Application().ProcessMessages();
    EXPECT_FALSE(guard.Alive());
}

TEST(ConditionForm, FreeFormDestroysAtOnce) {
    TfrmBaseGene* form = TfrmBaseGene::CreateFree(TfrmBaseGene::StaticClassInfo());
    TDestroyGuard guard(*form);
    form->FreeForm();
    EXPECT_FALSE(guard.Alive());
    EXPECT_THROW(TfrmBaseGene::CreateFree(TForm::StaticClassInfo()), EComponentError);
}

} // namespace
} // namespace kvc::framework
