/*
 * Tests the ownership rules of components. An owner frees the components it holds newest first,
 * after its own OnDestroy. A freed component leaves its owner and clears its published field and
 * any free-notification references to it, and names are unique within one owner. TProbe records
 * each destruction step in a shared vector so that the order can be checked. The last tests free a
 * form from inside its own event handlers and check that the work left afterwards does not touch
 * it.
 */
#include "test_forms.h"
#include "toolkit/application.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/screen.h"
#include "toolkit/testing/robot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kvc::test {
namespace {

using ::testing::ElementsAre;

// A component that reports its destruction steps.
class TProbe : public TComponent {
    KVC_CLASS(TProbe, TComponent)
public:
    // Points at a vector outside the probe, which must outlive it; null keeps the probe silent.
    std::vector<std::string>* events = nullptr;
    ~TProbe() override {
        if (events != nullptr) {
            events->push_back("destroyed " + GetName());
        }
    }

protected:
    // Logs before the base step runs, and reports "none" when the owner link is already gone,
    // which is what the first test expects for components freed by their owner.
    void BeforeDestruction() override {
        if (events != nullptr) {
            events->push_back("destroying " + GetName() +
                              " owner=" + (Owner() != nullptr ? Owner()->GetName() : "none"));
        }
        TComponent::BeforeDestruction();
    }
};

KVC_REGISTER_CLASS(TProbe) {}

// The name appears in the log lines, and the owner passed in frees the probe.
TProbe* MakeProbe(TComponent* owner, const std::string& name, std::vector<std::string>& events) {
    auto* probe = Create<TProbe>(owner);
    probe->SetName(name);
    probe->events = &events;
    return probe;
}

TEST(Component, OwnerDestroysLastCreatedFirstAfterItsOnDestroy) {
    std::vector<std::string> events;
    {
        auto form = MakeUnique<TfrmBase>();
        form->destroyLog = &events;
        // designed counts the components the definition already made, so the probes sit at
        // designed, designed + 1 and designed + 2 in creation order.
        int designed = form->ComponentCount();
        MakeProbe(form.get(), "a", events);
        MakeProbe(form.get(), "b", events);
        MakeProbe(form.get(), "c", events);
        EXPECT_EQ(form->ComponentCount(), designed + 3);
        EXPECT_EQ(form->Components(designed + 1)->GetName(), "b");
    }
    // events[0] is the form's OnDestroy line, written through destroyLog before any owned
    // component goes; the probes then go c, b, a, each already detached from its owner.
    ASSERT_GE(events.size(), 7u);
    EXPECT_EQ(events[0].rfind("FormDestroy components=", 0), 0u);
    EXPECT_THAT(std::vector<std::string>(events.begin() + 1, events.begin() + 7),
                ElementsAre("destroying c owner=none", "destroyed c", "destroying b owner=none",
                            "destroyed b", "destroying a owner=none", "destroyed a"));
}

TEST(Component, FreeRemovesFromOwnerAndClearsPublishedField) {
    auto form = MakeUnique<TfrmBase>();
    ASSERT_NE(form->edName, nullptr);
    int count = form->ComponentCount();
    // Free detaches edName from the owner and from its parent panel, and nulls the field.
    form->edName->Free();
    EXPECT_EQ(form->edName, nullptr);
    EXPECT_EQ(form->FindComponent("edName"), nullptr);
    EXPECT_EQ(form->ComponentCount(), count - 1);
    EXPECT_EQ(form->pnlTop->ControlCount(), 1); // only the label is left
}

TEST(Component, FreeNotificationNullsAReferenceAcrossOwners) {
    auto holder = MakeUnique<TComponent>();
    auto form = MakeUnique<TForm>();
    auto* label = Create<TLabel>(holder.get());
    auto* edit = Create<TEdit>(form.get());
    // The label and the edit have different owners, so only the free notification set up by
    // SetFocusControl can clear the reference.
    label->SetFocusControl(edit);
    ASSERT_EQ(label->GetFocusControl(), edit);
    edit->Free();
    EXPECT_EQ(label->GetFocusControl(), nullptr);
}

TEST(Component, FreeNotificationGoesBothWaysAndCanBeRemoved) {
    std::vector<std::string> events;
    auto owner = MakeUnique<TComponent>();
    auto* label = Create<TLabel>(owner.get());
    auto* edit = Create<TEdit>(owner.get());
    label->SetFocusControl(edit);
    // Clearing the reference removes the notification in both directions, so freeing the edit and
    // then the label touches neither.
    label->SetFocusControl(nullptr);
    edit->Free(); // no notice goes to the label any more, nothing dangles
    label->Free();
    EXPECT_EQ(owner->ComponentCount(), 0);
}

TEST(Component, NamesAreUniquePerOwnerIgnoringCase) {
    auto owner = MakeUnique<TComponent>();
    auto* a = Create<TComponent>(owner.get());
    a->SetName("edName");
    EXPECT_EQ(owner->FindComponent("EDNAME"), a);
    // An empty name never matches, not even components that have no name.
    EXPECT_EQ(owner->FindComponent(""), nullptr);
    auto* b = Create<TComponent>(owner.get());
    // The clash ignores letter case, and the failed rename leaves b's name empty; a leading digit
    // and a space are refused too, while a leading underscore is accepted.
    EXPECT_THROW(b->SetName("EdName"), EComponentError);
    EXPECT_EQ(b->GetName(), "");
    EXPECT_THROW(b->SetName("9lives"), EComponentError);
    EXPECT_THROW(b->SetName("has space"), EComponentError);
    b->SetName("_ok9");
    EXPECT_EQ(b->GetName(), "_ok9");
}

TEST(Component, UnownedComponentsBelongToTheirHolder) {
    auto form = MakeUnique<TForm>();
    // A form held by MakeUnique has no owner and refuses Free, and Create refuses a null owner;
    // TWeakRef reads null once the holder destroys the form.
    EXPECT_THROW(form->Free(), EInvalidOperation);
    EXPECT_THROW(Create<TEdit>(nullptr), EComponentError);
    TWeakRef<TForm> ref(form.get());
    EXPECT_EQ(ref.Get(), form.get());
    form.reset();
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST(Component, VirtualConstructionByClassName) {
    // FindClass ignores letter case; CreateComponent refuses TFont's class info with
    // EComponentError.
    const TClassInfo* cls = FindClass("tedit");
    ASSERT_NE(cls, nullptr);
    auto owner = MakeUnique<TForm>();
    TComponent* c = CreateComponent(*cls, owner.get());
    EXPECT_EQ(c->ClassName(), "TEdit");
    EXPECT_EQ(c->Owner(), owner.get());
    EXPECT_EQ(FindClass("TNoSuchClass"), nullptr);
    EXPECT_THROW(CreateComponent(TFont::StaticClassInfo(), owner.get()), EComponentError);
}

TEST(Component, FormFreedFromItsButtonsClickDoesNotCrash) {
    std::vector<std::string> events;
    auto* form = Application().CreateForm<TfrmBase>();
    form->destroyLog = &events;
    // FreeFormClick frees the form from inside btnOk's click; the robot's click must return
    // without touching it, OnDestroy must have run once, and no form stays active.
    form->btnOk->OnClick = TNotifyEvent::Bind<&TfrmBase::FreeFormClick>(form);
    form->Show();
    TWeakRef<TfrmBase> ref(form);
    TRobot robot;
    robot.Click(*form->btnOk);
    EXPECT_EQ(ref.Get(), nullptr);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Screen().ActiveForm(), nullptr);
}

TEST(Component, FormFreedFromAnEditsExitHandlerDoesNotCrash) {
    auto* form = Application().CreateForm<TfrmMiddle>();
    TWeakRef<TfrmMiddle> ref(form);
    form->Show();
    form->edName->SetFocus();
    // Moving the focus to edCode runs edName's exit handler, which frees the form in the middle of
    // the focus change; ProcessMessages must then find nothing of the form left to handle.
    form->onNameExit = [form] { form->Free(); };
    form->edCode->SetFocus();
    EXPECT_EQ(ref.Get(), nullptr);
    Application().ProcessMessages();
}

} // namespace
} // namespace kvc::test
