// The running indicator as the report layer uses it: created over the
// report window, shown without being modal, animated, and freed.
#include "framework/host_app.h"
#include "platform/environment.h"
#include "run/running_win.h"
#include "services/config/test_installation.h"
#include "toolkit/colors.h"
#include "toolkit/controls/animate.h"
#include "toolkit/controls/label.h"
#include "toolkit/form.h"

#include <gtest/gtest.h>

namespace kvc::run {
namespace {

// Each test gets a library path in the environment, a client installed with 936 for both its
// arguments, and an owner form. Members are initialised in declaration order, so the environment
// member exists before InstallClient runs.
class RunningWindowTest : public ::testing::Test {
protected:
    // The report window it is shown over.
    TfrmRunningWinC* Open() {
        // The owner's bounds are fixed so the centring test can compute the expected position from
        // 100, 80, 600 and 400.
        owner_->SetBounds(100, 80, 600, 400);
        owner_->Show();
        // Show, not a modal call, is what keeps IsModal false in the first test.
        auto* window = Create<TfrmRunningWinC>(owner_.get());
        window->Show();
        return window;
    }

    ScopedEnvironmentVariable libraryPath_{"KVC_LIBRARY_PATH", KVC_KVLANGUAGE_FOLDER};
    std::unique_ptr<::kvc::testing::TestInstallation> machine_ =
        framework::testing::InstallClient("936", "936");
    TOwned<TForm> owner_ = MakeUnique<TForm>();
};

TEST_F(RunningWindowTest, ASmallBorderlessWindowCentredOnTheReportWindow) {
    TfrmRunningWinC& window = *Open();
    EXPECT_FALSE(window.IsModal());
    EXPECT_EQ(window.GetBorderStyle(), bsNone);
    EXPECT_EQ(window.GetCaption(), "报表开启中，请稍候...");
    EXPECT_EQ(window.GetClientWidth(), 158);
    EXPECT_EQ(window.GetClientHeight(), 51);
    EXPECT_EQ(window.GetColor(), clAqua);
    // The window is centred on the owner's outer size. If the window were 170 wide, its left would
    // be 100 + (600 − 170) / 2 = 315.
    EXPECT_EQ(window.GetLeft(), 100 + (600 - window.GetWidth()) / 2);
    EXPECT_EQ(window.GetTop(), 80 + (400 - window.GetHeight()) / 2);

    const TLabel& label = *window.Label1;
    EXPECT_EQ(label.GetLeft(), 12);
    EXPECT_EQ(label.GetTop(), 30);
    EXPECT_EQ(label.GetCaption(), "报表开启中，请稍候...");
    EXPECT_EQ(label.GetFont()->GetColor(), clRed);
    EXPECT_EQ(label.GetFont()->GetName(), "宋体");
    EXPECT_EQ(label.GetFont()->GetHeight(), -13);
    EXPECT_EQ(label.GetFont()->GetCharset(), 134);
}

TEST_F(RunningWindowTest, TheAnimationRunsOnlyWhileAsked) {
    TfrmRunningWinC& window = *Open();
    TAnimate& animation = *window.Animate1;
    EXPECT_EQ(animation.GetCommonAVI(), aviFindFile);
    EXPECT_EQ(animation.GetLeft(), 68);
    EXPECT_EQ(animation.GetTop(), 8);
    EXPECT_EQ(animation.GetWidth(), 16);
    // The clip is assigned at creation but stays inactive until SetAnimating(true).
    EXPECT_FALSE(animation.GetActive()) << "still at creation";

    window.SetAnimating(true);
    EXPECT_TRUE(animation.GetActive());
    // The clip loops on its first eight frames.
    std::vector<int> frames;
    // Nine readings over an eight-frame loop: the ninth shows the wrap back to frame 1.
    for (int i = 0; i < 9; ++i) {
        frames.push_back(animation.CurrentFrame());
        animation.Step();
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 1}));

    window.SetAnimating(false);
    EXPECT_FALSE(animation.GetActive());
    const int stoppedAt = animation.CurrentFrame();
    // Once inactive, Step leaves the frame where it was.
    animation.Step();
    EXPECT_EQ(animation.CurrentFrame(), stoppedAt);
}

TEST_F(RunningWindowTest, TheWindowSpeaksTheUsersLanguage) {
    struct Case {
        const char* ui;
        const char* text;
    };
    for (const Case& k : {Case{"437", "Opening the report, please wait..."},
                          Case{"950", "報表開啟中，請稍候..."}}) {
        SCOPED_TRACE(k.ui);
        // The old installation is released before the new one is made, so two installations never
        // exist together.
        machine_.reset();
        machine_ = framework::testing::InstallClient(k.ui, k.ui, KVC_RUN_LANGUAGES);
        TfrmRunningWinC& window = *Open();
        EXPECT_EQ(window.Label1->GetCaption(), k.text);
        // The window is freed before the next case opens another one over the same owner.
        window.Free();
    }
}

} // namespace
} // namespace kvc::run
