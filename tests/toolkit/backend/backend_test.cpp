// The parts of the windowed backend that need no display: the keyboard
// mapping, which control a point hits, the choice of backend, and how the
// loops wait for a backend's input.
#include "runtime/exceptions.h"
#include "toolkit/application.h"
#include "toolkit/backend/backend_select.h"
#include "toolkit/backend/hit_test.h"
#include "toolkit/backend/sdl_keys.h"
#include "toolkit/dialogs.h"
#include "toolkit/graphics/control_pixels.h"
#include "toolkit/paint/render.h"
#include "toolkit/screen.h"
#include "toolkit/testing/sample_forms.h"

#include <SDL.h>
#include <functional>
#include <gtest/gtest.h>

namespace kvc {
namespace {

// Each row pairs an SDL keycode with the Word the mapping must give. Letters give their uppercase
// character and digits their own character. Keypad Enter gives the same code as Return, and left
// and right variants of a modifier give one code. Keys with no mapping, such as the menu key and
// SDLK_UNKNOWN, give 0. The SDL key name is streamed so a failing row names its key.
TEST(SdlKeysTest, KeysMapToVirtualKeyCodes) {
    struct Case {
        SDL_Keycode sdl;
        Word vk;
    };
    const Case cases[] = {
        {SDLK_a, 'A'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_9, '9'},
        {SDLK_F1, VK_F1},
        {SDLK_F2, VK_F2},
        {SDLK_F12, 123},
        {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_TAB, VK_TAB},
        {SDLK_BACKSPACE, VK_BACK},
        {SDLK_DELETE, VK_DELETE},
        {SDLK_LEFT, VK_LEFT},
        {SDLK_PAGEDOWN, VK_NEXT},
        {SDLK_LSHIFT, VK_SHIFT},
        {SDLK_RCTRL, VK_CONTROL},
        {SDLK_KP_5, 0x65},
        {SDLK_MENU, 0},
        {SDLK_UNKNOWN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyFromSdl(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
    }
}

// The optional second argument is an SDL button mask whose buttons join the modifier states. The
// last case shows that the num-lock modifier adds no state, since only the two buttons come back.
TEST(SdlKeysTest, ModifiersAndButtonsMapToShiftStates) {
    EXPECT_EQ(ShiftStateFromSdl(KMOD_NONE), TShiftState{});
    EXPECT_EQ(ShiftStateFromSdl(KMOD_LSHIFT), TShiftState{ssShift});
    EXPECT_EQ(ShiftStateFromSdl(KMOD_RCTRL | KMOD_LALT), (TShiftState{ssCtrl, ssAlt}));
    EXPECT_EQ(ShiftStateFromSdl(KMOD_NUM, SDL_BUTTON_LMASK | SDL_BUTTON_MMASK),
              (TShiftState{ssLeft, ssMiddle}));
}

// Each test gets a freshly shown sample form. TearDown destroys it and then lets the application
// process pending messages, so none of them are left for the next test.
class HitTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = MakeUnique<TfrmPaintSample>();
        form->Show();
    }
    void TearDown() override {
        form.reset();
        Application().ProcessMessages();
    }
    // A point of a control (its coordinates) in the form's window.
    TPoint WindowPoint(const TControl& control, int x, int y) const {
        return test::PicturePoint(*form, control, x, y);
    }
    TOwned<TfrmPaintSample> form;
};

// Each case picks a point inside a control and converts it into window coordinates. The hit test
// must then return that same control, with the point converted back into the control's own
// coordinates. The containers pnlTop and tsBasic are expected as the hit at their points, so those
// points must stay clear of their children if the sample form's layout changes.
TEST_F(HitTest, PointsFindTheControlOnTopWithItsOwnCoordinates) {
    struct Case {
        TControl* control;
        TPoint at;
    };
    const Case cases[] = {
        {form->btnOk, {3, 4}},       {form->btnCancel, {74, 24}},  {form->edWorkOrder, {10, 5}},
        {form->edDate, {1, 1}},      {form->lblWorkOrder, {2, 2}}, {form->pnlTop, {300, 20}},
        {form->tsBasic, {200, 120}},
    };
    for (const Case& c : cases) {
        THit hit = ControlAtPoint(*form, WindowPoint(*c.control, c.at.X, c.at.Y));
        EXPECT_EQ(hit.control, c.control) << c.control->GetName();
        EXPECT_EQ(hit.local, c.at) << c.control->GetName();
    }
}

TEST_F(HitTest, TheCaptionBarAndTheGapsBelongToTheForm) {
    // {10, 5} is passed as a raw window point, not through WindowPoint, so it lies near the
    // window's top-left corner. A point 3 pixels left of btnOk falls in a gap and must resolve to
    // the form itself.
    EXPECT_EQ(ControlAtPoint(*form, {10, 5}).control, form.get());
    THit gap = ControlAtPoint(*form, WindowPoint(*form->btnOk, -3, 5));
    EXPECT_EQ(gap.control, form.get());
}

TEST_F(HitTest, AHiddenControlIsNotHit) {
    // The point is taken while the button is still visible. Once the button is hidden, the same
    // point falls through to the form.
    TPoint p = WindowPoint(*form->btnOk, 5, 5);
    form->btnOk->SetVisible(false);
    EXPECT_EQ(ControlAtPoint(*form, p).control, form.get());
}

// An empty name and "headless" both give nullptr, meaning no backend. An unrecognised name throws
// EInvalidOperation instead of falling back to one.
TEST(BackendSelectTest, HeadlessIsNoBackendAndUnknownNamesAreRefused) {
    EXPECT_EQ(MakeBackend(""), nullptr);
    EXPECT_EQ(MakeBackend("headless"), nullptr);
    EXPECT_THROW(MakeBackend("gtk"), EInvalidOperation);
}

// A backend whose "input" is a list of actions, one per wait.
class TScriptedBackend final : public TWindowBackend {
public:
    std::vector<std::function<void()>> inputs;
    int waits = 0;
    // Runs the next scripted action and returns true. Once the list is used up it returns false
    // and runs nothing, which the loops take as no input. waits counts only the calls that ran an
    // action. Every call must pass a positive timeout.
    bool WaitForInput(int timeoutMs) override {
        EXPECT_GT(timeoutMs, 0);
        if (std::size_t(waits) >= inputs.size()) {
            return false;
        }
        inputs[std::size_t(waits++)]();
        return true;
    }
};

TEST(WindowBackendTest, AModalFormWaitsForTheBackendsInput) {
    TScriptedBackend backend;
    TScopedBackend scope(backend);
    auto form = MakeUnique<TfrmPaintSample>();
    // The first wait does nothing and the second sets the modal result. That makes exactly two
    // waits, and the run did not end idle.
    backend.inputs = {[] {}, [&] { form->SetModalResult(mrOk); }};
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(backend.waits, 2);
    EXPECT_FALSE(Application().ModalLog().back().endedIdle);
    Application().ClearModalLog();
}

// With an empty script the first wait returns false. The modal run then ends idle and ShowModal
// gives mrCancel.
TEST(WindowBackendTest, AModalFormEndsIdleWhenTheBackendHasNoWindowLeft) {
    TScriptedBackend backend;
    TScopedBackend scope(backend);
    auto form = MakeUnique<TfrmPaintSample>();
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(Application().ModalLog().back().endedIdle);
    Application().ClearModalLog();
}

TEST(WindowBackendTest, AMessageDialogWaitsForTheUserUnlessAnAnswerIsQueued) {
    TScriptedBackend backend;
    TScopedBackend scope(backend);
    // The first dialog is answered by the scripted action through Screen's active form. The second
    // is answered by the queued answer without any wait, so waits stays at 1.
    backend.inputs = {[] {
        auto* dialog = As<TMessageForm>(Screen().ActiveForm());
        ASSERT_NE(dialog, nullptr);
        dialog->SetModalResult(mrYes);
    }};
    EXPECT_EQ(MessageDlg("继续？", mtConfirmation, {mbYes, mbNo}), mrYes);
    EXPECT_EQ(backend.waits, 1);

    Application().DialogResponder().QueueAnswer(mrNo);
    EXPECT_EQ(MessageDlg("继续？", mtConfirmation, {mbYes, mbNo}), mrNo);
    EXPECT_EQ(backend.waits, 1);
    Application().ClearModalLog();
    Application().DialogResponder().ClearLog();
}

TEST(WindowBackendTest, TheMainLoopWaitsForInputUntilTerminated) {
    TScriptedBackend backend;
    TScopedBackend scope(backend);
    // The third action records a failure if it ever runs. Run must therefore stop waiting right
    // after the action that calls Terminate, leaving waits at 2.
    backend.inputs = {[] {}, [] { Application().Terminate(); }, [] { ADD_FAILURE(); }};
    Application().Run();
    EXPECT_EQ(backend.waits, 2);
    EXPECT_EQ(Application().Backend(), &backend);
}

} // namespace
} // namespace kvc
