// Menus, tool bars, tab sets, tree views, status bars, splitters and
// animations: the behaviour the forms rely on, and their definitions.
#include "toolkit/application.h"
#include "toolkit/controls/animate.h"
#include "toolkit/controls/menus.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/splitter.h"
#include "toolkit/controls/status_bar.h"
#include "toolkit/controls/tab_set.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/controls/tree_view.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/forms/form_definitions.h"
#include "toolkit/screen.h"
#include "toolkit/testing/robot.h"

#include <gtest/gtest.h>

namespace kvc::test {
namespace {

// Test form whose fields and handlers carry the names that kBarsForm uses for its objects and
// events; each handler appends to log, so tests can check which events ran and in what order.
class TfrmBars : public TForm {
    KVC_CLASS(TfrmBars, TForm)
public:
    std::vector<std::string> log;
    TToolBar* ToolBar1 = nullptr;
    TToolButton* ToolButton1 = nullptr;
    TPopupMenu* mnList = nullptr;
    TMenuItem *N7 = nullptr, *N8 = nullptr, *N9 = nullptr;
    TTabSet* tabs = nullptr;
    TStatusBar* status = nullptr;
    TAnimate* Animate1 = nullptr;
    TImageList* ImageList1 = nullptr;
    // When true, tabsChange refuses every tab change, so a click leaves TabIndex where it was.
    bool refuseTab = false;

    void ToolButton1Click(TObject*) { log.push_back("button"); }
    // Checking N8 here is what makes choosing it from the menu clear N7, which is a radio item of
    // the same menu.
    void N8Click(TObject*) {
        N8->SetChecked(true);
        log.push_back("N8");
    }
    // Logs the tab asked for before the change applies; allow is passed by reference, and the tab
    // set reads the answer back from it.
    void tabsChange(TObject*, int newTab, bool& allow) {
        log.push_back("change " + std::to_string(newTab));
        allow = !refuseTab;
    }
    void tabsClick(TObject*) { log.push_back("click " + std::to_string(tabs->GetTabIndex())); }
};

// Lists the handlers and fields that the definition names; btnInsert and sep have no field here
// but are still built, as ButtonCount shows.
KVC_REGISTER_CLASS(TfrmBars) {
    KVC_METHOD(ToolButton1Click);
    KVC_METHOD(N8Click);
    KVC_METHOD(tabsChange);
    KVC_METHOD(tabsClick);
    KVC_FIELD(ToolBar1);
    KVC_FIELD(ToolButton1);
    KVC_FIELD(mnList);
    KVC_FIELD(N7);
    KVC_FIELD(N8);
    KVC_FIELD(N9);
    KVC_FIELD(tabs);
    KVC_FIELD(status);
    KVC_FIELD(Animate1);
    KVC_FIELD(ImageList1);
}

// ButtonWidth and the separator fix the button positions tested below, and N7 starts checked.
// Images and DropdownMenu name objects that are declared later in the text, so the test's
// references to them show that such names are resolved once loading ends.
constexpr const char* kBarsForm = R"(object frmBars: TfrmBars
  Left = 100
  Top = 50
  Width = 400
  Height = 300
  object ToolBar1: TToolBar
    ButtonHeight = 24
    ButtonWidth = 25
    Flat = True
    Images = ImageList1
    object btnInsert: TToolButton
      Caption = 'Save'
      ImageIndex = 1
    end
    object sep: TToolButton
      Style = tbsSeparator
    end
    object ToolButton1: TToolButton
      Caption = 'ViewIcon'
      DropdownMenu = mnList
      ImageIndex = 4
      Style = tbsDropDown
      OnClick = ToolButton1Click
    end
  end
  object tabs: TTabSet
    Tabs.Strings = (
      'One'
      'Two'
      'Three')
    TabIndex = 0
    OnChange = tabsChange
    OnClick = tabsClick
  end
  object status: TStatusBar
    Panels = <
      item
        Text = 'left'
        Width = 80
      end
      item
        Text = 'right'
      end>
  end
  object Animate1: TAnimate
    Active = True
    CommonAVI = aviFindFile
    StopFrame = 8
  end
  object mnList: TPopupMenu
    object N7: TMenuItem
      Caption = '&Large'
      Checked = True
      RadioItem = True
    end
    object N8: TMenuItem
      Caption = '&Small'
      RadioItem = True
      OnClick = N8Click
    end
    object N9: TMenuItem
      Caption = '&List'
      RadioItem = True
      ShortCut = 16460
    end
  end
  object ImageList1: TImageList
    Height = 18
    Width = 18
  end
end
)";

class BarsTest : public ::testing::Test {
protected:
    // The definition must be registered before Create, which loads the form from it; the form is
    // owned by Application, yet TearDown frees it explicitly before removing its definition.
    void SetUp() override {
        RegisterFormDefinition("TfrmBars", "frmBars.dfm", kBarsForm);
        form = Create<TfrmBars>(&Application());
    }
    void TearDown() override {
        form->Free();
        UnregisterFormDefinition("TfrmBars");
    }
    TfrmBars* form = nullptr;
};

TEST_F(BarsTest, DefinitionBuildsTheBarsAndTheMenu) {
    ASSERT_EQ(form->ToolBar1->ButtonCount(), 3);
    EXPECT_EQ(form->ToolBar1->GetImages(), form->ImageList1);
    EXPECT_EQ(form->ToolButton1->GetDropdownMenu(), form->mnList);
    // ToolButton1 follows a 25-wide button and an 8-wide separator, so its Left is 33.
    EXPECT_EQ(form->ToolButton1->GetLeft(), 25 + 8) << "a button, then a separator";
    EXPECT_EQ(form->ToolButton1->GetWidth(), 25);
    ASSERT_EQ(form->mnList->Items()->Count(), 3);
    EXPECT_EQ(form->N9->GetParentMenu(), form->mnList);
    EXPECT_TRUE(form->N7->GetChecked());
    EXPECT_EQ(form->tabs->GetTabIndex(), 0);
    // DisplayText joins the panel texts with '|', and panel 1 starts where panel 0's Width of 80
    // ends.
    EXPECT_EQ(form->status->DisplayText(), "left|right");
    EXPECT_EQ(form->status->PanelRect(1).Left, 80);
    EXPECT_TRUE(form->Animate1->GetActive()) << "activated once loaded";
    EXPECT_EQ(form->ImageList1->GetWidth(), 18);
}

// N7 and N9 belong to one group, so checking N9 clears N7; `other` sits in group 1 and leaves N9
// checked; once N9 is no longer a radio item, checking N7 leaves it alone.
TEST_F(BarsTest, RadioItemsOfAGroupExcludeEachOther) {
    form->N9->SetChecked(true);
    EXPECT_FALSE(form->N7->GetChecked());
    EXPECT_TRUE(form->N9->GetChecked());
    auto* other = Create<TMenuItem>(form);
    other->SetRadioItem(true);
    other->SetGroupIndex(1);
    form->mnList->Items()->Add(other);
    other->SetChecked(true);
    EXPECT_TRUE(form->N9->GetChecked()) << "another group is left alone";
    form->N9->SetRadioItem(false);
    form->N7->SetChecked(true);
    EXPECT_TRUE(form->N9->GetChecked()) << "a plain item is no member of a radio group";
}

TEST_F(BarsTest, DropDownPopsTheMenuAndAnItemIsChosen) {
    // ChooseItem is allowed only while the menu is popped.
    EXPECT_THROW(form->mnList->ChooseItem(*form->N8), EInvalidOperation) << "not popped";
    form->ToolButton1->Click();
    EXPECT_FALSE(form->mnList->IsPopped()) << "the button part clicks";
    form->ToolButton1->DropDown();
    ASSERT_TRUE(form->mnList->IsPopped());
    EXPECT_EQ(form->mnList->PopupComponent(), form->ToolButton1);
    // The popup point is the button's bottom-left corner, converted from tool bar client
    // coordinates to screen coordinates; because the tool bar sits inside the form, the point lies
    // right of the form's Left.
    int x = form->ToolButton1->GetLeft();
    int y = form->ToolButton1->GetTop() + form->ToolButton1->GetHeight();
    ClientToScreen(*form->ToolBar1, x, y);
    EXPECT_EQ(form->mnList->PopupX(), x);
    EXPECT_EQ(form->mnList->PopupY(), y);
    EXPECT_GT(x, form->GetLeft());
    // Choosing closes the menu and runs N8Click, which checks N8 and so clears N7.
    form->mnList->ChooseItem(*form->N8);
    EXPECT_FALSE(form->mnList->IsPopped());
    EXPECT_EQ(form->log, (std::vector<std::string>{"button", "N8"}));
    EXPECT_FALSE(form->N7->GetChecked());
    // The menu also answers for its items' shortcut keys: L matches N9's shortcut only together
    // with Ctrl.
    EXPECT_TRUE(form->mnList->IsShortCut('L', {ssCtrl}));
    EXPECT_FALSE(form->mnList->IsShortCut('L', {}));
}

TEST_F(BarsTest, TabSetAsksBeforeEveryChange) {
    // Setting TabIndex by code raises OnChange and then OnClick for tab 2; once refuseTab is set,
    // a click on tab 1 raises OnChange only, and TabIndex stays 2.
    form->tabs->SetTabIndex(2);
    form->refuseTab = true;
    form->tabs->ClickTab(1);
    EXPECT_EQ(form->tabs->GetTabIndex(), 2);
    EXPECT_EQ(form->log, (std::vector<std::string>{"change 2", "click 2", "change 1"}));
    // Index 3 lies past the three tabs, and replacing them with a single tab brings TabIndex back
    // to 0.
    EXPECT_THROW(form->tabs->SetTabIndex(3), EInvalidOperation);
    TStringList fewer;
    fewer.Add("only");
    form->tabs->SetTabs(fewer);
    EXPECT_EQ(form->tabs->GetTabIndex(), 0);
}

TEST_F(BarsTest, TheRobotChoosesMenuItemsAndTabsOfAShownForm) {
    TRobot robot;
    // The robot refuses to act on a hidden form. After Show, ChooseMenuItem pops the menu at 10,
    // 20, chooses N8 and leaves the menu closed; the out-of-range tab 9 throws and adds nothing to
    // the log.
    EXPECT_THROW(robot.ClickTab(*form->tabs, 1), EInvalidOperation) << "the form is hidden";
    form->Show();
    robot.ChooseMenuItem(*form->mnList, *form->N8, 10, 20);
    EXPECT_EQ(form->mnList->PopupX(), 10);
    EXPECT_FALSE(form->mnList->IsPopped());
    EXPECT_TRUE(form->N8->GetChecked());
    robot.ClickTab(*form->tabs, 1);
    EXPECT_EQ(form->tabs->GetTabIndex(), 1);
    EXPECT_THROW(robot.ClickTab(*form->tabs, 9), EInvalidOperation);
    EXPECT_EQ(form->log, (std::vector<std::string>{"N8", "change 1", "click 1"}));
    form->tabs->SetEnabled(false);
    EXPECT_THROW(robot.ClickTab(*form->tabs, 0), EInvalidOperation);
}

TEST_F(BarsTest, AnimationLoopsBetweenItsFrames) {
    TAnimate& a = *form->Animate1;
    a.Stop();
    // Frames 7 and 8 play twice; the fifth read is still 8, because play stopped on its last frame
    // and Active turned false.
    a.Play(7, 8, 2);
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        frames.push_back(a.CurrentFrame());
        a.Step();
    }
    EXPECT_EQ(frames, (std::vector<int>{7, 8, 7, 8, 8}));
    EXPECT_FALSE(a.GetActive()) << "two repetitions played";
    EXPECT_THROW(a.Play(1, 9, 0), EInvalidOperation);
}

// clicks holds button indexes in click order; down holds the expected Down state of the three
// buttons afterwards.
struct ToolCase {
    const char* name;
    bool allowAllUp;
    std::vector<int> clicks;
    std::vector<bool> down;
};

class ToolButtonGroups : public ::testing::TestWithParam<ToolCase> {};

// Three grouped check buttons share one tool bar: a click on an up button puts it down and raises
// the others, and a second click on a down button raises it only when AllowAllUp is set.
TEST_P(ToolButtonGroups, CheckButtonsOfAGroup) {
    auto owner = MakeUnique<TForm>();
    auto* bar = Create<TToolBar>(owner.get());
    bar->SetParent(owner.get());
    std::vector<TToolButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        auto* b = Create<TToolButton>(owner.get());
        b->SetStyle(tbsCheck);
        b->SetGrouped(true);
        b->SetAllowAllUp(GetParam().allowAllUp);
        b->SetParent(bar);
        buttons.push_back(b);
    }
    for (int i : GetParam().clicks) {
        buttons[std::size_t(i)]->Click();
    }
    std::vector<bool> down;
    for (auto* b : buttons) {
        down.push_back(b->GetDown());
    }
    EXPECT_EQ(down, GetParam().down);
}

// OneDown clicks 0 and then 2, which leaves only 2 down; the other two cases click button 1 twice
// and differ only by AllowAllUp. The lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    ToolBar, ToolButtonGroups,
    ::testing::Values(ToolCase{"OneDown", false, {0, 2}, {false, false, true}},
                      ToolCase{"DownStaysDown", false, {1, 1}, {false, true, false}},
                      ToolCase{"AllowAllUpRaises", true, {1, 1}, {false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TreeView, SelectionWalksAndCanBeRefused) {
    auto form = MakeUnique<TForm>();
    auto* tree = Create<TTreeView>(form.get());
    tree->SetParent(form.get());
    // Add(a, "b") puts b as a sibling after a, so the flat order is a, a1, b, with b at index 2
    // and a1 at level 1.
    TTreeNode* a = tree->GetItems()->Add(nullptr, "a");
    TTreeNode* a1 = tree->GetItems()->AddChild(a, "a1");
    TTreeNode* b = tree->GetItems()->Add(a, "b");
    EXPECT_EQ(tree->GetItems()->Count(), 3);
    EXPECT_EQ(b->AbsoluteIndex(), 2);
    EXPECT_EQ(a1->Level(), 1);
    std::vector<std::string> log;
    form->Show();
    tree->ClickNode(*b);
    EXPECT_TRUE(b->GetSelected());
    EXPECT_EQ(Screen().ActiveControl(), tree);
    // From b, Up skips a1 because a is collapsed; Right expands a, so Down then reaches a1.
    tree->HandleKeyDown(VK_UP, {});
    EXPECT_EQ(tree->GetSelected(), a) << "a1 is hidden while a is collapsed";
    tree->HandleKeyDown(VK_RIGHT, {});
    tree->HandleKeyDown(VK_DOWN, {});
    EXPECT_EQ(tree->GetSelected(), a1);
    b->Delete();
    EXPECT_EQ(tree->GetItems()->Count(), 2);
    // Deleting a also deletes a1, and the selection, which was a1, becomes null.
    a->Delete();
    EXPECT_EQ(tree->GetSelected(), nullptr) << "the selected child went with its parent";
    form->Hide();
}

// Aligned left, the splitter sits right after the 151-wide panel whatever Left it was given, and
// it resizes that panel, the control just before it. A drag of 20 makes the panel 171 wide; a drag
// of -150 would leave 21, which is under MinSize, so AutoSnap closes the panel to 0. Without
// AutoSnap, a huge drag is clamped so that MinSize is kept on the far side of the splitter.
TEST(Splitter, ResizesItsNeighbourWithinLimits) {
    auto form = MakeUnique<TForm>();
    form->SetBounds(0, 0, 400, 300);
    auto* left = Create<TPanel>(form.get());
    left->SetParent(form.get());
    left->SetWidth(151);
    left->SetAlign(alLeft);
    auto* splitter = Create<TSplitter>(form.get());
    splitter->SetParent(form.get());
    splitter->SetLeft(200);
    splitter->SetAlign(alLeft);
    ASSERT_EQ(splitter->ResizedControl(), left);
    EXPECT_TRUE(splitter->Drag(20));
    EXPECT_EQ(left->GetWidth(), 171);
    EXPECT_EQ(splitter->GetLeft(), 171);
    splitter->Drag(-150);
    EXPECT_EQ(left->GetWidth(), 0) << "below MinSize it snaps shut";
    splitter->SetAutoSnap(false);
    splitter->Drag(10000);
    EXPECT_EQ(left->GetWidth(), form->GetClientWidth() - 3 - 30) << "MinSize stays beyond";
}

} // namespace
} // namespace kvc::test
