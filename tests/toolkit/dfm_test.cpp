/*
 * Tests for reading form definition text into a tree of objects and properties, and for loading
 * those definitions into live forms. ParseDfm turns text into DfmObject trees and throws
 * EReadError with "file:line:" messages on bad syntax or deep nesting. FindFormDefinition and
 * RegisterFormDefinition supply the text that building a form reads, so constructing a form runs
 * the whole chain from base class to leaf. The FormLoaderProbe fixture registers a one-off
 * definition for TfrmProbe before each case builds the form, and removes it afterwards, so every
 * case starts from the base form alone.
 */
#include "test_forms.h"
#include "toolkit/application.h"
#include "toolkit/controls/grids.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/core/collection.h"
#include "toolkit/core/properties.h"
#include "toolkit/forms/form_definitions.h"
#include "toolkit/screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kvc::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(DfmParser, ReadsEveryKindOfValue) {
    // The text holds one property of each value kind in a fixed order, so each can be checked by
    // index. The caption joins quoted parts, a doubled quote and characters given by # codes (hex
    // after $) across a '+' line break into one string.
    DfmObject root = ParseDfm(R"(object frmX: TfrmX
  Left = -13
  Color = $00AFFFFF
  Ratio = 1.5
  Caption = 'it''s '#$4E2D#25991 +
    ' more'
  Glyph.Data = {
    0A0B 0c}
  Anchors = [akLeft, akTop]
  Empty = []
  Items.Strings = (
    '按源工单'
    '按订单')
  OnClick = btnOkClick
  Columns = <
    item
      Caption = 'Data1'
      Width = 60
    end
    item
    end>
  object btnOk: TButton
  end
  inherited pnl: TPanel
  end
end
)",
                              "frmX.dfm");
    EXPECT_EQ(root.name, "frmX");
    EXPECT_EQ(root.className, "TfrmX");
    // Ten counts only the properties; the nested object and inherited blocks go to children
    // instead.
    ASSERT_EQ(root.properties.size(), 10u);
    const auto& p = root.properties;
    // A leading minus is kept on integers, and a $ prefix reads the rest as hex.
    EXPECT_EQ(p[0].value.integer, -13);
    EXPECT_EQ(p[1].value.integer, 0xAFFFFF);
    EXPECT_DOUBLE_EQ(p[2].value.number, 1.5);
    EXPECT_EQ(p[3].value.text, "it's 中文 more");
    EXPECT_EQ(p[4].name, "Glyph.Data");
    // Binary data may be split across lines and mixes letter case, yet it still yields bytes in
    // order.
    EXPECT_THAT(p[4].value.bytes, ElementsAre(0x0A, 0x0B, 0x0C));
    EXPECT_THAT(p[5].value.names, ElementsAre("akLeft", "akTop"));
    EXPECT_TRUE(p[6].value.names.empty());
    EXPECT_EQ(p[7].value.list.size(), 2u);
    EXPECT_EQ(p[7].value.list[1].text, "按订单");
    EXPECT_EQ(p[8].value.kind, DfmValue::Kind::Identifier);
    EXPECT_EQ(p[8].line, 14);
    ASSERT_EQ(p[9].value.items.size(), 2u);
    // Each collection item is its own property list, so [0][1] is Width of the first item.
    EXPECT_EQ(p[9].value.items[0][1].value.integer, 60);
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[1].kind, DfmObject::Kind::Inherited);
    EXPECT_EQ(root.children[1].line, 24);
}

// One malformed text paired with the substring its error must contain, including the file name and
// line.
struct SyntaxCase {
    const char* text;
    const char* message;
};

class DfmSyntaxErrors : public ::testing::TestWithParam<SyntaxCase> {};

// The catch only accepts EReadError, so any other exception type also fails the case.
TEST_P(DfmSyntaxErrors, NameFileAndLine) {
    try {
        ParseDfm(GetParam().text, "frmX.dfm");
        FAIL() << "no error for " << GetParam().text;
    } catch (const EReadError& e) {
        EXPECT_THAT(e.Message(), HasSubstr(GetParam().message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Toolkit, DfmSyntaxErrors,
    ::testing::Values(SyntaxCase{"object a: TForm\n  Caption = 'open\nend\n",
                                 "frmX.dfm:2: unterminated string"},
                      SyntaxCase{"object a: TForm\n  Left = 1\n", "frmX.dfm:3: 'end' expected"},
                      SyntaxCase{"object a: TForm\n  Left 1\nend\n", "frmX.dfm:2: '=' expected"},
                      SyntaxCase{"thing a: TForm\nend\n", "frmX.dfm:1: 'object' or 'inherited'"},
                      SyntaxCase{"object a: TForm\n  S = [a b]\nend\n", "frmX.dfm:2: ',' or ']'"},
                      SyntaxCase{"object a: TForm\n  D = {0A0}\nend\n", "frmX.dfm:2: odd number"},
                      SyntaxCase{"object a: TForm\nend\nend\n", "frmX.dfm:3: end of file"}));

// Nesting is bounded so that a hostile definition cannot exhaust the stack;
// the bound itself still reads.
TEST(DfmParser, NestingIsBoundedWithAClearError) {
    // Builds one object whose list property is depth parentheses deep, nested in a single line.
    auto lists = [](int depth) {
        return "object a: TForm\n  L = " + std::string(std::size_t(depth), '(') +
               std::string(std::size_t(depth), ')') + "\nend\n";
    };
    // Builds depth objects, each nested inside the one before.
    auto objects = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += "object a" + std::to_string(i) + ": TPanel\n";
        }
        for (int i = 0; i < depth; ++i) {
            text += "end\n";
        }
        return text;
    };
    // A list value nests one level below its object.
    EXPECT_NO_THROW(ParseDfm(lists(kMaxDfmNesting - 1), "frmX.dfm"));
    // A full kMaxDfmNesting of objects is allowed, while a list one level shorter already reaches
    // the same depth.
    EXPECT_NO_THROW(ParseDfm(objects(kMaxDfmNesting), "frmX.dfm"));
    // Each text goes one level past the bound. The million unclosed parentheses must still give
    // the nesting error rather than an unterminated one, so the depth check fires before the
    // parser reaches the end of the text.
    for (const std::string& text : {lists(kMaxDfmNesting), objects(kMaxDfmNesting + 1),
                                    "object a: TForm\n  L = " + std::string(1000000, '(')}) {
        try {
            ParseDfm(text, "frmX.dfm");
            ADD_FAILURE() << "no error for " << text.substr(0, 40);
        } catch (const EReadError& e) {
            EXPECT_THAT(e.Message(), HasSubstr("nested deeper than 64 levels"));
        }
    }
}

TEST(DfmParser, RootClassNameComesFromTheFirstLine) {
    // Only the header line is read. Leading blank lines and an 'inherited' header are accepted,
    // and text with no header gives an empty name.
    EXPECT_EQ(DfmRootClassName("object frmA: TfrmA\nend"), "TfrmA");
    EXPECT_EQ(DfmRootClassName("\n  inherited frmB: TfrmB\nend"), "TfrmB");
    EXPECT_EQ(DfmRootClassName("Left = 1"), "");
}

TEST(FormDefinitions, EmbeddedFilesAreFoundByClassName) {
    // The lowercase name still finds TfrmLeaf, so the lookup ignores letter case, while an unknown
    // name gives null.
    const TFormDefinition* leaf = FindFormDefinition("tfrmleaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->fileName, "frmLeaf.dfm");
    EXPECT_EQ(leaf->className, "TfrmLeaf");
    EXPECT_THAT(leaf->text, HasSubstr("inherited frmLeaf: TfrmLeaf"));
    EXPECT_EQ(FindFormDefinition("TfrmNoSuch"), nullptr);
}

// TfrmLeaf sits on TfrmMiddle and TfrmBase, and each level's file is applied in turn, so a value
// set by a later file replaces the earlier one.
TEST(FormLoader, ThreeLevelChainIsAppliedBaseFirst) {
    auto form = MakeUnique<TfrmLeaf>();
    EXPECT_EQ(form->GetName(), "frmLeaf");
    EXPECT_EQ(form->GetCaption(), "Leaf");
    EXPECT_FALSE(form->GetVisible());
    EXPECT_TRUE(form->GetKeyPreview());
    EXPECT_EQ(form->GetPosition(), poScreenCenter);
    // Base settings stay unless a later file changes them.
    EXPECT_EQ(form->GetFont()->GetName(), "宋体");
    EXPECT_EQ(form->GetFont()->GetHeight(), -13);
    EXPECT_EQ(form->GetFont()->GetCharset(), GB2312_CHARSET);
    EXPECT_EQ(form->edName->GetText(), "middle");
    EXPECT_EQ(form->edName->GetMaxLength(), 10);
    EXPECT_EQ(form->edName->GetImeName(), "中文 (简体) - 微软拼音");
    EXPECT_EQ(form->btnOk->GetCaption(), "Run");
    EXPECT_TRUE(form->btnOk->GetDefault());
    // Components of every level, with their parents, fields and references.
    ASSERT_NE(form->edCode, nullptr);
    EXPECT_EQ(form->edCode->Parent(), form->pnlTop);
    EXPECT_EQ(form->edCode->Owner(), form.get());
    EXPECT_EQ(form->edOne->Parent(), form->tsOne);
    EXPECT_EQ(form->lblName->GetFocusControl(), form->edName);
    EXPECT_EQ(form->pgMain->PageCount(), 2);
    EXPECT_EQ(form->pgMain->GetActivePage(), form->tsOne);
    EXPECT_EQ(form->tsTwo->GetImageIndex(), 1);
    EXPECT_EQ(form->edName->GetFont()->GetName(), "宋体") << "children take the parent's font";
    // An alignment to the top makes the panel as wide as the form's client area.
    EXPECT_EQ(form->pnlTop->GetWidth(), form->GetClientWidth()) << "aligned to the top";
    // Tab order from the definitions.
    ASSERT_EQ(form->TabList().size(), 4u);
    EXPECT_EQ(form->TabList()[0], form->btnOk);
    EXPECT_EQ(form->TabList()[1], form->pnlTop);
    EXPECT_EQ(form->TabList()[2], form->pgMain);
    EXPECT_EQ(form->TabList()[3], form->btnCancel);
    EXPECT_EQ(form->edCode->GetTabOrder(), 1);
    // OnCreate ran once, after loading; no change event while reading.
    EXPECT_THAT(form->log, ElementsAre("FormCreate frmLeaf loading=no"));
    // Every owned component, from every level, must have cleared both its loading flag and
    // csReading.
    for (int i = 0; i < form->ComponentCount(); ++i) {
        EXPECT_FALSE(form->Components(i)->IsLoading()) << form->Components(i)->GetName();
        EXPECT_FALSE(form->Components(i)->ComponentState().Contains(csReading));
    }
}

TEST(FormLoader, TheMostDerivedHandlerOfANameWins) {
    auto base = MakeUnique<TfrmBase>();
    base->btnOk->Click();
    EXPECT_EQ(base->log.back(), "base.btnOkClick btnOk");
    auto leaf = MakeUnique<TfrmLeaf>();
    leaf->btnOk->Click();
    // The leaf's file binds btnOkClick by name, and TfrmMiddle provides the most derived method of
    // that name, so its handler runs.
    EXPECT_EQ(leaf->log.back(), "middle.btnOkClick btnOk");
    TMethod m = GetEventByName(leaf->btnOk, "OnClick");
    // The bound event carries the leaf instance as data, with code owned by TfrmMiddle's class
    // info.
    EXPECT_EQ(m.Data, leaf.get());
    EXPECT_EQ(m.Code->owner, &TfrmMiddle::StaticClassInfo());
}

// A form whose definition each case registers.
class TfrmProbe : public TfrmBase {
    KVC_CLASS(TfrmProbe, TfrmBase)
};
// Nothing is registered beyond what TfrmBase already has.
KVC_REGISTER_CLASS(TfrmProbe) {}

// A component with a collection and a string list.
class TProbeColumn : public TCollectionItem {
    KVC_CLASS(TProbeColumn, TCollectionItem)
public:
    std::string caption;
    // A default of 50 lets a test see that an item without a Width line keeps it.
    int width = 50;
    const std::string& GetCaption() const { return caption; }
    void SetCaption(const std::string& v) { caption = v; }
    int GetWidth() const { return width; }
    void SetWidth(int v) { width = v; }
};
// Publishing both accessors lets collection items in a definition set Caption and Width by name.
KVC_REGISTER_CLASS(TProbeColumn) {
    c.Property("Caption", &TProbeColumn::GetCaption, &TProbeColumn::SetCaption);
    c.Property("Width", &TProbeColumn::GetWidth, &TProbeColumn::SetWidth);
}

class TProbeList : public TComponent {
    KVC_CLASS(TProbeList, TComponent)
public:
    // Items are created as TProbeColumn for each "item" block.
    TCollection columns{TProbeColumn::StaticClassInfo()};
    TStringList items;
    // Columns is published with a getter only, so the loader must fill the returned collection in
    // place. The const_cast lets a const getter hand out a pointer it can change.
    TCollection* GetColumns() const { return const_cast<TCollection*>(&columns); }
    TStringList* GetItems() const { return const_cast<TStringList*>(&items); }
    void SetItems(const TStringList& v) { items = v; }
};
KVC_REGISTER_CLASS(TProbeList) {
    c.Property("Columns", &TProbeList::GetColumns);
    // Items has a setter as well, and the definition reaches it through "Items.Strings".
    c.Property("Items", &TProbeList::GetItems, &TProbeList::SetItems);
}

class FormLoaderProbe : public ::testing::Test {
protected:
    // TProbeList must be registered before a definition naming it is read, or class lookup fails.
    void SetUp() override { RegisterClass(TProbeList::StaticClassInfo()); }
    // Both the definition and the class are removed so the next case sees neither.
    void TearDown() override {
        UnregisterFormDefinition("TfrmProbe");
        UnregisterClass(TProbeList::StaticClassInfo());
    }
    static void Define(const std::string& body) {
        RegisterFormDefinition("TfrmProbe", "frmProbe.dfm",
                               "inherited frmProbe: TfrmProbe\n" + body + "end\n");
    }
};

TEST_F(FormLoaderProbe, CollectionsStringListsAndLaterReferences) {
    // lblLater names edLater before edLater is declared, so references must be resolved after the
    // whole definition is read.
    Define("  object lblLater: TLabel\n"
           "    FocusControl = edLater\n"
           "  end\n"
           "  object lst: TProbeList\n"
           "    Columns = <\n"
           "      item\n"
           "        Caption = 'Data1'\n"
           "        Width = 60\n"
           "      end\n"
           "      item\n"
           "        Caption = 'Data2'\n"
           "      end>\n"
           "    Items.Strings = (\n"
           "      '按源工单'\n"
           "      '按订单')\n"
           "  end\n"
           "  object edLater: TEdit\n"
           "  end\n");
    auto form = MakeUnique<TfrmProbe>();
    auto* list = form->Find<TProbeList>("lst");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->columns.Count(), 2);
    EXPECT_EQ(list->columns.Item<TProbeColumn>(0)->caption, "Data1");
    EXPECT_EQ(list->columns.Item<TProbeColumn>(0)->width, 60);
    // The second item gives no Width, so it keeps the default of 50.
    EXPECT_EQ(list->columns.Item<TProbeColumn>(1)->width, 50);
    ASSERT_EQ(list->items.Count(), 2);
    EXPECT_EQ(list->items[0], "按源工单");
    EXPECT_EQ(form->Find<TLabel>("lblLater")->GetFocusControl(), form->FindComponent("edLater"));
}

struct LoadErrorCase {
    const char* body;
    const char* message;
};

// Combines the probe fixture with a parameter, so each case registers its own broken body.
class FormLoaderErrors : public FormLoaderProbe,
                         public ::testing::WithParamInterface<LoadErrorCase> {};

TEST_P(FormLoaderErrors, NameFileLineAndProperty) {
    Define(GetParam().body);
    try {
        MakeUnique<TfrmProbe>();
        FAIL() << "no error for " << GetParam().body;
    } catch (const EFilerError& e) {
        EXPECT_THAT(e.Message(), HasSubstr(GetParam().message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Toolkit, FormLoaderErrors,
    ::testing::Values(
        LoadErrorCase{"  object ed04: TEdit\n    Foo = 1\n  end\n",
                      "frmProbe.dfm:3: unknown property 'Foo' of TEdit 'ed04'"},
        LoadErrorCase{"  object x: TNoSuchClass\n  end\n",
                      "frmProbe.dfm:2: class 'TNoSuchClass' not found (component 'x')"},
        LoadErrorCase{"  object ed04: TEdit\n    Left = 'abc'\n  end\n",
                      "frmProbe.dfm:3: invalid value for property 'Left' of TEdit 'ed04': an "
                      "integer expected"},
        LoadErrorCase{"  object ed04: TEdit\n    CharCase = ecSideways\n  end\n",
                      "frmProbe.dfm:3: invalid value for property 'CharCase' of TEdit 'ed04'"},
        LoadErrorCase{"  object ed04: TEdit\n    Color = clNoSuch\n  end\n",
                      "frmProbe.dfm:3: invalid value for property 'Color'"},
        LoadErrorCase{"  object ed04: TEdit\n    Font.Nope = 1\n  end\n",
                      "frmProbe.dfm:3: unknown property 'Font.Nope' of TEdit 'ed04'"},
        LoadErrorCase{"  object ed04: TEdit\n    OnChange = NoSuchHandler\n  end\n",
                      "frmProbe.dfm:3: unknown method 'NoSuchHandler' for property 'OnChange' of "
                      "TEdit 'ed04'"},
        LoadErrorCase{"  object ed04: TEdit\n    OnChange = FormKeyPress\n  end\n",
                      "frmProbe.dfm:3: Method 'FormKeyPress' is a TKeyPressEvent handler, not a "
                      "TNotifyEvent handler"},
        LoadErrorCase{"  object lbl: TLabel\n    FocusControl = edMissing\n  end\n",
                      "frmProbe.dfm:3: unknown component 'edMissing'"},
        LoadErrorCase{"  object lbl: TLabel\n    FocusControl = lblName\n  end\n",
                      "frmProbe.dfm:3: component 'lblName' is a TLabel, not a TWinControl"},
        LoadErrorCase{"  inherited edGone: TEdit\n  end\n",
                      "frmProbe.dfm:2: inherited component 'edGone' not found"},
        LoadErrorCase{"  object edName: TEdit\n  end\n",
                      "frmProbe.dfm:2: A component named edName already exists"},
        LoadErrorCase{"  object ed04: TEdit\n    Left = 1\n", "frmProbe.dfm:5: 'end' expected"},
        LoadErrorCase{"  object grd: TStringGrid\n    FixedCols = 5\n  end\n",
                      "frmProbe.dfm:3: invalid value for property 'FixedCols' of TStringGrid "
                      "'grd': Fixed column count must be less than column count"}));

// Grid sizes no form can show, refused at load instead of taking the machine's memory.
INSTANTIATE_TEST_SUITE_P(
    Grids, FormLoaderErrors,
    ::testing::Values(
        LoadErrorCase{"  object grd: TStringGrid\n    ColCount = 100000\n"
                      "    RowCount = 100000\n  end\n",
                      "frmProbe.dfm:4: invalid value for property 'RowCount' of TStringGrid 'grd': "
                      "Grid too large for operation: 100000 columns by 100000 rows, more than "
                      "1048576 cells"},
        LoadErrorCase{"  object grd: TStringGrid\n    RowCount = 2000000000\n  end\n",
                      "frmProbe.dfm:3: invalid value for property 'RowCount' of TStringGrid 'grd': "
                      "Grid too large for operation: 5 columns by 2000000000 rows"},
        LoadErrorCase{"  object grd: TStringGrid\n    ColCount = 2000000000\n"
                      "    RowCount = 1\n  end\n",
                      "frmProbe.dfm:3: invalid value for property 'ColCount' of TStringGrid 'grd': "
                      "Grid too large for operation: 2000000000 columns by 5 rows"},
        LoadErrorCase{"  object grd: TDrawGrid\n    RowCount = 1048577\n    ColCount = 1\n"
                      "  end\n",
                      "frmProbe.dfm:3: invalid value for property 'RowCount' of TDrawGrid 'grd': "
                      "Grid too large for operation: 5 columns by 1048577 rows"}));

// 1024 by 1024 is 1048576 cells, exactly the limit, so it loads. One more row makes 1049600 and
// throws, and the row count stays at 1024. With one column the row count can then reach 1048576.
TEST_F(FormLoaderProbe, AGridOfTheLargestSizeLoadsAndARefusedSizeLeavesItAsItWas) {
    Define("  object grd: TDrawGrid\n    ColCount = 1024\n    RowCount = 1024\n  end\n");
    auto form = MakeUnique<TfrmProbe>();
    auto* grid = form->Find<TDrawGrid>("grd");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetColCount(), 1024);
    EXPECT_EQ(grid->GetRowCount(), 1024);
    EXPECT_THROW(grid->SetRowCount(1025), EInvalidOperation);
    EXPECT_EQ(grid->GetRowCount(), 1024);
    grid->SetColCount(1);
    grid->SetRowCount(1048576);
    EXPECT_EQ(grid->GetRowCount(), 1048576);
}

// A definition error must throw from both ways of building the form and leave the screen's form
// count as it was.
TEST_F(FormLoaderProbe, AFailedBuildLeavesNoFormBehind) {
    Define("  object ed04: TEdit\n    Foo = 1\n  end\n");
    int forms = Screen().FormCount();
    EXPECT_THROW(MakeUnique<TfrmProbe>(), EReadError);
    EXPECT_THROW(Application().CreateForm<TfrmProbe>(), EReadError);
    EXPECT_EQ(Screen().FormCount(), forms);
}

} // namespace
} // namespace kvc::test
