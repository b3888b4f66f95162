// Events for windows of another toolkit copy: a host and the plug-ins it
// loads each link their own toolkit, and all take events from the one SDL
// queue. Runs on SDL's "dummy" video driver, which needs no display; the other
// copy is played by a window of the test's own with an owner record that
// keeps what it is handed.
#include "platform/environment.h"
#include "runtime/exceptions.h"
#include "toolkit/application.h"
#include "toolkit/backend/display_library_leaks.h"
#include "toolkit/backend/sdl_backend.h"
#include "toolkit/graphics/control_pixels.h"
#include "toolkit/screen.h"
#include "toolkit/testing/sample_forms.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace kvc {
namespace {

// The other copy: a window with an owner record that keeps the events it is
// handed.
class TForeignWindow {
public:
    TForeignWindow() : window_(SDL_CreateWindow("other", 0, 0, 100, 80, SDL_WINDOW_HIDDEN)) {
        if (window_ != nullptr) {
            SDL_SetWindowData(window_, kSdlWindowOwnerKey, &owner_);
        }
    }
    ~TForeignWindow() {
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
    }
    TForeignWindow(const TForeignWindow&) = delete;
    TForeignWindow& operator=(const TForeignWindow&) = delete;

    unsigned Id() const { return SDL_GetWindowID(window_); }
    explicit operator bool() const { return window_ != nullptr; }

    std::vector<Uint32> handed; // the types of the events handed over

private:
    static void Keep(void* context, const SDL_Event& event) {
        static_cast<TForeignWindow*>(context)->handed.push_back(event.type);
    }

    SDL_Window* window_;
    TSdlWindowOwner owner_{&TForeignWindow::Keep, this};
};

SDL_Event KeyDown(unsigned window, SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = window;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event WindowEvent(unsigned window, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = what;
    return e;
}

SDL_Event Button(Uint32 type, unsigned window, TPoint at) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    e.button.x = at.X;
    e.button.y = at.Y;
    return e;
}

SDL_Event Text(unsigned window, const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    return e;
}

void Push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

class SdlOwnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            backend = std::make_unique<TSdlBackend>();
        } catch (const EInvalidOperation& e) {
            GTEST_SKIP() << "SDL's dummy video driver does not start: " << e.what();
        }
        scope = std::make_unique<TScopedBackend>(*backend);
        form = MakeUnique<TfrmPaintSample>();
        form->Show();
        backend->Sync();
    }
    void TearDown() override {
        form.reset();
        if (backend) {
            backend->Sync();
        }
        scope.reset();
        backend.reset();
        Application().ClearModalLog();
    }

    unsigned OwnId() const { return backend->WindowId(*form).value(); }

    // What this backend hands other copies for its own window.
    const TSdlWindowOwner& OwnOwner() const {
        return *static_cast<const TSdlWindowOwner*>(
            SDL_GetWindowData(SDL_GetWindowFromID(OwnId()), kSdlWindowOwnerKey));
    }

    ScopedEnvironmentVariable driver_{"SDL_VIDEODRIVER", "dummy"};
    std::unique_ptr<TSdlBackend> backend;
    std::unique_ptr<TScopedBackend> scope;
    TOwned<TfrmPaintSample> form;
};

TEST_F(SdlOwnerTest, EventsForAnotherCopysWindowGoToThatCopy) {
    TForeignWindow other;
    ASSERT_TRUE(other) << SDL_GetError();
    form->edDate->SetFocus();
    const std::string date = form->edDate->GetText();
    Push(KeyDown(other.Id(), SDLK_F2));
    Push(Text(other.Id(), "x"));
    Push(Button(SDL_MOUSEBUTTONDOWN, other.Id(), test::PicturePoint(*form, *form->btnOk, 5, 5)));
    Push(WindowEvent(other.Id(), SDL_WINDOWEVENT_CLOSE));
    backend->WaitForInput(0);
    EXPECT_EQ(other.handed, (std::vector<Uint32>{SDL_KEYDOWN, SDL_TEXTINPUT, SDL_MOUSEBUTTONDOWN,
                                                 SDL_WINDOWEVENT}));
    // None of it reached this copy's form.
    EXPECT_EQ(form->edDate->GetText(), date);
    EXPECT_EQ(form->okClicks, 0);
    EXPECT_TRUE(form->GetVisible());
}

TEST_F(SdlOwnerTest, EventsHandedOverByAnotherCopyReachTheForm) {
    const TSdlWindowOwner& owner = OwnOwner();
    ASSERT_NE(owner.dispatch, nullptr);
    const TPoint ok = test::PicturePoint(*form, *form->btnOk, 5, 5);
    owner.dispatch(owner.context, Button(SDL_MOUSEBUTTONDOWN, OwnId(), ok));
    owner.dispatch(owner.context, Button(SDL_MOUSEBUTTONUP, OwnId(), ok));
    EXPECT_EQ(form->okClicks, 1);

    form->edDate->SetFocus();
    form->edDate->SelectAll();
    owner.dispatch(owner.context, Text(OwnId(), "工单"));
    EXPECT_EQ(form->edDate->GetText(), "工单");
}

// While a modal form of this copy runs, the other copies' windows are
// disabled: they are handed what repaints them, never input or a close.
TEST_F(SdlOwnerTest, AModalFormKeepsInputFromAnotherCopysWindows) {
    TForeignWindow other;
    ASSERT_TRUE(other) << SDL_GetError();
    form->Hide();
    TScopedModalHook hook([&](TCustomForm& modal) {
        Push(KeyDown(other.Id(), SDLK_ESCAPE));
        Push(Button(SDL_MOUSEBUTTONDOWN, other.Id(), {5, 5}));
        Push(WindowEvent(other.Id(), SDL_WINDOWEVENT_CLOSE));
        Push(WindowEvent(other.Id(), SDL_WINDOWEVENT_EXPOSED));
        // The modal form's own close button ends the run.
        Push(WindowEvent(backend->WindowId(modal).value(), SDL_WINDOWEVENT_CLOSE));
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_FALSE(Application().ModalLog().back().endedIdle);
    EXPECT_EQ(other.handed, std::vector<Uint32>{SDL_WINDOWEVENT});
}

} // namespace
} // namespace kvc
