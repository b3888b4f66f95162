/*
 * Tests the reflection layer over the toolkit's classes: class chains and checked casts, property
 * lookup by name, the set of properties each class publishes, bound event handlers and their round
 * trip through two integers, and reading and writing properties by name or by dotted path. The
 * by-name calls answer false, empty or zero for anything missing or of the wrong kind. The path
 * calls convert Variant values from names, texts or numbers, and raise EPropertyError unless the
 * Try form is used. Each test builds its own form from test_forms.h, so no test sees another's
 * changes.
 */
#include "runtime/variant_json.h"
#include "test_forms.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/core/properties.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kvc::test {
namespace {

// ClassParent is only the immediate parent: TfrmLeaf's is TfrmMiddle, while InheritsFrom and Is<>
// reach TfrmBase and TForm further up; As<> answers null for a cast that does not fit rather than
// throwing.
TEST(Reflection, ClassChainNamesAndInheritance) {
    auto form = MakeUnique<TfrmLeaf>();
    EXPECT_EQ(form->ClassName(), "TfrmLeaf");
    EXPECT_EQ(form->ClassParent(), &TfrmMiddle::StaticClassInfo());
    EXPECT_TRUE(form->InheritsFrom(TfrmBase::StaticClassInfo()));
    EXPECT_TRUE(form->Is<TForm>());
    EXPECT_TRUE(form->Is<TComponent>());
    EXPECT_FALSE(form->Is<TEdit>());
    EXPECT_EQ(As<TEdit>(form.get()), nullptr);
    EXPECT_EQ(As<TWinControl>(form->edName), form->edName);
}

// One row of the parameterised lookup: exists says whether FindProperty must find the name, and
// kind is checked only when it does.
struct KindCase {
    const char* className;
    const char* property;
    bool exists;
    TPropKind kind;
};

class PropertyKinds : public ::testing::TestWithParam<KindCase> {};

// The names are spelled in mixed case ("text", "MAXLENGTH") and include ones declared on ancestors
// (Name, Tag), so each row checks both case-blind matching and the walk up the class chain.
TEST_P(PropertyKinds, LookupWalksTheChainIgnoringCase) {
    const KindCase& c = GetParam();
    const TClassInfo* cls = FindClass(c.className);
    ASSERT_NE(cls, nullptr) << c.className;
    const TPropInfo* p = cls->FindProperty(c.property);
    ASSERT_EQ(p != nullptr, c.exists) << c.className << "." << c.property;
    if (p != nullptr) {
        EXPECT_EQ(p->kind, c.kind) << c.className << "." << c.property;
    }
}

// The rows with exists false (TEdit.Caption, TLabel.Text, TButton.Color) never read their kind;
// they show a class can lack a property that related controls have.
INSTANTIATE_TEST_SUITE_P(
    Toolkit, PropertyKinds,
    ::testing::Values(KindCase{"TEdit", "text", true, TPropKind::String},
                      KindCase{"TEdit", "MAXLENGTH", true, TPropKind::Integer},
                      KindCase{"TEdit", "Color", true, TPropKind::Integer},
                      KindCase{"TEdit", "CharCase", true, TPropKind::Enumeration},
                      KindCase{"TEdit", "Anchors", true, TPropKind::Set},
                      KindCase{"TEdit", "ReadOnly", true, TPropKind::Boolean},
                      KindCase{"TEdit", "PasswordChar", true, TPropKind::Char},
                      KindCase{"TEdit", "Font", true, TPropKind::Object},
                      KindCase{"TEdit", "OnChange", true, TPropKind::Event},
                      KindCase{"TEdit", "Name", true, TPropKind::String},
                      KindCase{"TEdit", "Tag", true, TPropKind::Integer},
                      KindCase{"TEdit", "Caption", false, TPropKind::String},
                      KindCase{"TLabel", "FocusControl", true, TPropKind::Object},
                      KindCase{"TLabel", "Text", false, TPropKind::String},
                      KindCase{"TButton", "Color", false, TPropKind::Integer},
                      KindCase{"TButton", "ModalResult", true, TPropKind::Integer},
                      KindCase{"TPageControl", "ActivePage", true, TPropKind::Object},
                      KindCase{"TPageControl", "OnChanging", true, TPropKind::Event},
                      KindCase{"TForm", "KeyPreview", true, TPropKind::Boolean},
                      KindCase{"TForm", "BorderIcons", true, TPropKind::Set}));

// isReference separates a property that points at another component (FocusControl) from one naming
// an object the control holds itself (Font), whose class ObjectClass gives.
TEST(Reflection, ObjectPropertiesKnowReferencesFromHeldObjects) {
    const TClassInfo* label = FindClass("TLabel");
    EXPECT_TRUE(label->FindProperty("FocusControl")->isReference);
    EXPECT_FALSE(label->FindProperty("Font")->isReference);
    EXPECT_EQ(label->FindProperty("Font")->ObjectClass(), &TFont::StaticClassInfo());
}

// What a class publishes: its own properties and, of those its ancestors
// declare without publishing, the ones it names; never the others.
struct PublishedCase {
    const char* className;
    // Every expected list is completed with everyControl's eight names before comparing, so these
    // hold only the class's own choices.
    std::vector<std::string> names; // besides those every control publishes
};

// Properties() yields what the class publishes, and the unordered comparison fails on any extra or
// missing name, so a property declared but not chosen by the class must stay out of the list.
TEST(Reflection, EachControlPublishesItsOwnChoiceOfTheDeclaredProperties) {
    const std::vector<std::string> everyControl = {"Name",  "Tag",    "Left",   "Top",
                                                   "Width", "Height", "Cursor", "Hint"};
    const PublishedCase cases[] = {
        {"TCheckBox",
         {"Alignment", "AllowGrayed", "Anchors",     "Caption",    "Checked",        "Color",
          "Enabled",   "Font",        "ParentColor", "ParentFont", "ParentShowHint", "ShowHint",
          "State",     "TabOrder",    "TabStop",     "Visible",    "OnClick",        "OnEnter",
          "OnExit",    "OnKeyDown",   "OnKeyPress",  "OnKeyUp",    "OnMouseDown",    "OnMouseUp"}},
        {"TSpeedButton",
         {"AllowAllUp", "Anchors",        "Caption",     "Down",     "Enabled",     "Flat",
          "Font",       "Glyph",          "GroupIndex",  "Layout",   "Margin",      "NumGlyphs",
          "ParentFont", "ParentShowHint", "ShowHint",    "Spacing",  "Transparent", "Visible",
          "OnClick",    "OnDblClick",     "OnMouseDown", "OnMouseUp"}},
        {"TLabel", {"Align",       "Alignment",  "Anchors",        "AutoSize",      "Caption",
                    "Color",       "Enabled",    "FocusControl",   "Font",          "Layout",
                    "ParentColor", "ParentFont", "ParentShowHint", "ShowAccelChar", "ShowHint",
                    "Transparent", "Visible",    "WordWrap",       "OnClick",       "OnDblClick",
                    "OnMouseDown", "OnMouseUp"}},
        {"TDBNavigator",
         {"Align", "BeforeAction", "ConfirmDelete", "DataSource", "Enabled", "Flat", "Hints",
          "ParentShowHint", "ShowHint", "TabOrder", "TabStop", "Visible", "VisibleButtons",
          "OnClick"}},
    };
    for (const PublishedCase& c : cases) {
        // SCOPED_TRACE tags every failure in the loop with the class it came from.
        SCOPED_TRACE(c.className);
        const TClassInfo* cls = FindClass(c.className);
        ASSERT_NE(cls, nullptr);
        std::vector<std::string> names;
        for (const TPropInfo* p : cls->Properties()) {
            names.push_back(p->name);
        }
        std::vector<std::string> expected = everyControl;
        expected.insert(expected.end(), c.names.begin(), c.names.end());
        EXPECT_THAT(names, ::testing::UnorderedElementsAreArray(expected));
    }
    // The navigator's own OnClick names the button clicked.
    EXPECT_EQ(FindClass("TDBNavigator")->FindProperty("OnClick")->signature->name,
              "TNavClickEvent");
}

// A control that publishes what only windowed controls declare.
class TProbeBadPublish : public TControl {
    KVC_CLASS(TProbeBadPublish, TControl)
};
KVC_REGISTER_CLASS(TProbeBadPublish) {
    // The expected message names only TabStop, so the refusal concerns TabStop and not Caption.
    c.Publish({"Caption", "TabStop"});
}

// The check runs when StaticClassInfo builds the class info, so the call sits inside the lambda
// for ThrowsMessage to catch the EInvalidOperation and compare its exact text.
TEST(Reflection, PublishingWhatNoAncestorDeclaresIsRefused) {
    EXPECT_THAT([] { TProbeBadPublish::StaticClassInfo(); },
                ::testing::ThrowsMessage<EInvalidOperation>(
                    "TProbeBadPublish cannot publish TabStop: no ancestor declares it"));
}

// A bound handler pairs code with an instance: two bindings are equal only when both match, so the
// same method on another form differs, as does another method on the same form; Code->name gives
// the method's registered name.
TEST(Events, BoundHandlersCompareByCodeAndData) {
    auto a = MakeUnique<TfrmBase>();
    auto b = MakeUnique<TfrmBase>();
    auto okA = TNotifyEvent::Bind<&TfrmBase::btnOkClick>(a.get());
    EXPECT_EQ(okA, TNotifyEvent::Bind<&TfrmBase::btnOkClick>(a.get()));
    EXPECT_NE(okA, TNotifyEvent::Bind<&TfrmBase::btnOkClick>(b.get()));
    EXPECT_NE(okA, TNotifyEvent::Bind<&TfrmBase::FormShow>(a.get()));
    EXPECT_EQ(okA.Method().Code->name, "btnOkClick");
}

// GetEventByName hands back the handler as a TMethod, whose code and data addresses are kept as
// plain integers and later turned back into an equal TMethod by FromAddresses.
TEST(Events, AHandlerSavedAsTwoIntegersIsRestoredAndCalledWithTheOriginalSender) {
    auto form = MakeUnique<TfrmMiddle>();
    // Saved by name, as two integers.
    TMethod saved = GetEventByName(form->btnOk, "OnClick");
    std::uintptr_t code = saved.CodeAddress();
    std::uintptr_t data = saved.DataAddress();
    ASSERT_NE(code, 0u);
    // Replaced by another handler, then restored from the integers.
    ASSERT_TRUE(
        SetEventByName(form->btnOk, "OnClick",
                       TNotifyEvent::Bind<&TfrmMiddle::btnCancelClick>(form.get()).Method()));
    // The replacement handler is called with btnOk as sender, logging before the restored one
    // runs.
    form->btnOk->OnClick(form->btnOk);
    TMethod restored = TMethod::FromAddresses(code, data);
    EXPECT_EQ(restored, saved);
    TNotifyEvent original(restored);
    original(form->btnOk);
    // The last log entry comes from the restored handler and the one before it from the
    // replacement, and both record btnOk as the sender passed in.
    EXPECT_EQ(form->log.back(), "middle.btnOkClick btnOk");
    EXPECT_EQ(form->log[form->log.size() - 2], "btnCancelClick btnOk");
}

// FromAddresses throws when the code address is not a known handler, such as a stack variable's
// address, while a zero code address yields the empty TMethod whatever the data.
TEST(Events, BadCodeAddressesAndWrongSignaturesAreRefused) {
    auto form = MakeUnique<TfrmBase>();
    int local = 0;
    EXPECT_THROW(TMethod::FromAddresses(reinterpret_cast<std::uintptr_t>(&local), 0),
                 EInvalidOperation);
    EXPECT_EQ(TMethod::FromAddresses(0, 1234), TMethod{});
    TMethod keyPress = TKeyPressEvent::Bind<&TfrmBase::FormKeyPress>(form.get()).Method();
    // A TNotifyEvent refuses a method of another signature (here a key-press handler);
    // SetEventByName answers false for the same mismatch and leaves the old handler in place.
    EXPECT_THROW(TNotifyEvent{keyPress}, EInvalidOperation);
    TMethod before = GetEventByName(form->edName, "OnChange");
    EXPECT_FALSE(SetEventByName(form->edName, "OnChange", keyPress));
    EXPECT_EQ(GetEventByName(form->edName, "OnChange"), before);
}

TEST(PropertiesByName, MissingThingsAreNeverAnError) {
    auto form = MakeUnique<TfrmBase>();
    // Empty, unknown, unknown beneath Font, and a path through a non-object property
    // (Text.Length): every getter gives its empty value and every setter false.
    for (const char* name : {"", "NoSuch", "Font.NoSuch", "Text.Length"}) {
        EXPECT_FALSE(HasPublishedProperty(form->edName, name)) << name;
        EXPECT_EQ(GetStrPropertyByName(form->edName, name), "") << name;
        EXPECT_EQ(GetOrdPropertyByName(form->edName, name), 0) << name;
        EXPECT_FALSE(SetStrPropertyByName(form->edName, name, "x")) << name;
        EXPECT_FALSE(SetOrdPropertyByName(form->edName, name, 1)) << name;
        EXPECT_FALSE(GetEventByName(form->edName, name).Assigned()) << name;
        EXPECT_FALSE(SetEventByName(form->edName, name, {})) << name;
    }
    // A null object is treated like a missing property rather than an error.
    EXPECT_FALSE(HasPublishedProperty(nullptr, "Text"));
    EXPECT_EQ(GetStrPropertyByName(nullptr, "Text"), "");
    EXPECT_FALSE(SetStrPropertyByName(nullptr, "Text", "x"));
    EXPECT_EQ(GetEventByName(nullptr, "OnClick"), TMethod{});
}

TEST(PropertiesByName, ReadAndWriteByKind) {
    auto form = MakeUnique<TfrmBase>();
    TEdit* ed = form->edName;
    // Lookup ignores case here too; the starting values ("it's", 宋体, 134, MaxLength 10) come from
    // the test form's definition.
    EXPECT_EQ(GetStrPropertyByName(ed, "text"), "it's");
    EXPECT_TRUE(SetStrPropertyByName(ed, "Text", "新的"));
    EXPECT_EQ(ed->GetText(), "新的");
    EXPECT_EQ(GetStrPropertyByName(ed, "Font.Name"), "宋体");
    EXPECT_EQ(GetOrdPropertyByName(ed, "Font.Charset"), 134);
    EXPECT_EQ(GetOrdPropertyByName(ed, "Color"), std::int64_t(clWindow));
    EXPECT_EQ(GetOrdPropertyByName(ed, "MaxLength"), 10);
    // Enumerations and chars are written as ordinals; a char property reads back through the
    // string getter as a one-character text.
    EXPECT_TRUE(SetOrdPropertyByName(ed, "CharCase", ecUpperCase));
    EXPECT_EQ(ed->GetCharCase(), ecUpperCase);
    EXPECT_TRUE(SetOrdPropertyByName(ed, "PasswordChar", '*'));
    EXPECT_EQ(GetStrPropertyByName(ed, "PasswordChar"), "*");
    // A set property takes its bit mask, as TFontStyles::Bits gives it, through the ordinal
    // setter.
    EXPECT_TRUE(SetOrdPropertyByName(form->btnOk, "Font.Style", TFontStyles{fsBold}.Bits()));
    EXPECT_TRUE(form->btnOk->GetFont()->GetStyle().Contains(fsBold));
}

// Each write whose kind or range does not fit (text to an integer, an ordinal to a string, 7 for
// CharCase, 2 for a boolean, two characters for a char) answers false and keeps the old value;
// reading with the other kind's getter gives "" or 0.
TEST(PropertiesByName, WritesOfTheWrongKindChangeNothing) {
    auto form = MakeUnique<TfrmBase>();
    TEdit* ed = form->edName;
    EXPECT_FALSE(SetStrPropertyByName(ed, "MaxLength", "5"));
    EXPECT_EQ(ed->GetMaxLength(), 10);
    EXPECT_FALSE(SetOrdPropertyByName(ed, "Text", 5));
    EXPECT_EQ(ed->GetText(), "it's");
    EXPECT_FALSE(SetOrdPropertyByName(ed, "CharCase", 7));
    EXPECT_EQ(ed->GetCharCase(), ecNormal);
    EXPECT_FALSE(SetOrdPropertyByName(ed, "ReadOnly", 2));
    EXPECT_FALSE(ed->GetReadOnly());
    EXPECT_FALSE(SetStrPropertyByName(ed, "PasswordChar", "ab"));
    EXPECT_EQ(GetStrPropertyByName(ed, "MaxLength"), "");
    EXPECT_EQ(GetOrdPropertyByName(ed, "Text"), 0);
}

struct PathCase {
    const char* path;
    Variant value;
    // Compared as text, so ordinal results are listed as their decimal form.
    const char* readBack; // through GetStrPropertyByName, or the ordinal as text
};

class PropertyPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(PropertyPaths, SetPropertyPathConvertsNamesAndTexts) {
    const PathCase& c = GetParam();
    auto form = MakeUnique<TfrmBase>();
    // The value is written through the path, then read back by the getter that matches the
    // property kind FindPropertyPath reports.
    SetPropertyPath(form->edName, c.path, c.value);
    TPropertyRef ref = FindPropertyPath(form->edName, c.path);
    ASSERT_TRUE(ref);
    std::string got = ref.prop->kind == TPropKind::String
                          ? GetStrPropertyByName(form->edName, c.path)
                          : std::to_string(GetOrdPropertyByName(form->edName, c.path));
    EXPECT_EQ(got, c.readBack) << c.path;
}

// Texts are converted by kind: charset and colour names give their constants, "$00AFFFFF" and the
// integer 0xAFFFFF both give 11534335, " ecUpperCase " is matched with its spaces trimmed,
// "[akLeft, akRight]" gives the mask 5, and the integer 42 becomes the text "42".
INSTANTIATE_TEST_SUITE_P(
    Toolkit, PropertyPaths,
    ::testing::Values(PathCase{"Font.Name", Variant("Tahoma"), "Tahoma"},
                      PathCase{"Font.Charset", Variant("GB2312_CHARSET"), "134"},
                      PathCase{"Font.Charset", Variant("CHINESEBIG5_CHARSET"), "136"},
                      PathCase{"Font.Charset", Variant(0), "0"},
                      PathCase{"Color", Variant("clWindow"), "-2147483643"},
                      PathCase{"Color", Variant("$00AFFFFF"), "11534335"},
                      PathCase{"Color", Variant(0xAFFFFF), "11534335"},
                      PathCase{"CharCase", Variant(" ecUpperCase "), "1"},
                      PathCase{"Anchors", Variant("[akLeft, akRight]"), "5"},
                      PathCase{"Font.Style", Variant("fsBold"), "1"},
                      PathCase{"MaxLength", Variant("12"), "12"},
                      PathCase{"ReadOnly", Variant(true), "1"},
                      PathCase{"Text", Variant(42), "42"}));

// SetPropertyPath raises EPropertyError for an unknown name or constant, while TrySetPropertyPath
// answers false; in both cases the property keeps its value, as the Color, CharCase and MaxLength
// checks show.
TEST(PropertyPaths, FailuresRaiseOrAnswerFalseAndChangeNothing) {
    auto form = MakeUnique<TfrmBase>();
    TEdit* ed = form->edName;
    EXPECT_THROW(SetPropertyPath(ed, "Font.NoSuch", Variant(1)), EPropertyError);
    EXPECT_THROW(SetPropertyPath(ed, "Color", Variant("clNoSuchColour")), EPropertyError);
    EXPECT_EQ(ed->GetColor(), clWindow);
    EXPECT_FALSE(TrySetPropertyPath(ed, "CharCase", Variant("ecSideways")));
    EXPECT_EQ(ed->GetCharCase(), ecNormal);
    EXPECT_FALSE(TrySetPropertyPath(ed, "MaxLength", Variant("many")));
    EXPECT_EQ(ed->GetMaxLength(), 10);
    // A held object such as Font cannot be set from a text, and a null object answers false
    // instead of throwing.
    EXPECT_FALSE(TrySetPropertyPath(ed, "Font", Variant("Tahoma")));
    EXPECT_FALSE(TrySetPropertyPath(nullptr, "Text", Variant("x")));
    EXPECT_TRUE(TrySetPropertyPath(ed, "Font.Height", Variant(-12)));
    EXPECT_EQ(ed->GetFont()->GetHeight(), -12);
}

// GetPropertyPath returns values in the spelling form definitions use: colours and charsets by
// name, sets as bracketed names without spaces, an unset char as "", a reference as the
// component's name.
TEST(PropertyPaths, GetPropertyPathReadsValuesAsDefinitionsWriteThem) {
    auto form = MakeUnique<TfrmBase>();
    form->edName->SetAnchors({akLeft, akRight});
    struct Case {
        TObject* object;
        const char* path;
        const char* json;
    };
    const Case cases[] = {
        {form->edName, "Text", R"("it's")"},
        {form->edName, "MaxLength", "10"},
        {form->edName, "Color", R"("clWindow")"},
        {form->edName, "Font.Name", R"("宋体")"},
        {form->edName, "Font.Charset", R"("GB2312_CHARSET")"},
        {form->edName, "Font.Height", "-13"},
        {form->edName, "CharCase", R"("ecNormal")"},
        {form->edName, "Anchors", R"("[akLeft,akRight]")"},
        {form->edName, "Font.Style", R"("[]")"},
        {form->edName, "ReadOnly", "false"},
        {form->edName, "PasswordChar", R"("")"},
        {form->lblName, "FocusControl", R"("edName")"},
        {form->btnOk, "Default", "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ToJson(GetPropertyPath(c.object, c.path)), c.json);
    }
    // A cleared reference reads back as a null Variant.
    form->lblName->SetFocusControl(nullptr);
    EXPECT_TRUE(GetPropertyPath(form->lblName, "FocusControl").IsNull());
    // Reading an unknown name, a held object or an event raises EPropertyError, since none of
    // these has a value in definition spelling.
    EXPECT_THROW(GetPropertyPath(form->edName, "NoSuch"), EPropertyError);
    EXPECT_THROW(GetPropertyPath(form->edName, "Font"), EPropertyError);
    EXPECT_THROW(GetPropertyPath(form->edName, "OnChange"), EPropertyError);
}

// GetObjectProperty answers both held objects (Font) and references (FocusControl), and null for a
// non-object property, an unknown name or a null object.
TEST(PropertyPaths, GetObjectPropertyAnswersHeldAndReferencedObjects) {
    auto form = MakeUnique<TfrmBase>();
    EXPECT_EQ(GetObjectProperty(form->edName, "Font"), form->edName->GetFont());
    EXPECT_EQ(GetObjectProperty(form->lblName, "FocusControl"), form->edName);
    EXPECT_EQ(GetObjectProperty(form->edName, "Text"), nullptr);
    EXPECT_EQ(GetObjectProperty(form->edName, "NoSuch"), nullptr);
    EXPECT_EQ(GetObjectProperty(nullptr, "Font"), nullptr);
}

} // namespace
} // namespace kvc::test
