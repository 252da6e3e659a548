// The display offer at start-up: when it is made, what a refused and an accepted switch do.
#include "ShellFixture.h"

#include "app/shell/DisplayOffer.h"
#include "app/shell/MainFrame.h"
#include "app/shell/QuillonPlatformApp.h"
#include "platform/display/Display.h"

namespace {

// Both sides must be below the threshold. 1023x767 gets the offer, but 1024x600 and 1023x768 do
// not, because one side already reaches 1024 or 768.
TEST(DisplayOffer, OnlyAScreenBothNarrowerAndLowerThan1024By768GetsIt)
{
    const struct
    {
        int width, height;
        bool offered;
    } cases[] = {
        {800, 600, true},    {1023, 767, true},   {640, 480, true},   {1024, 600, false},
        {800, 768, false},   {1024, 768, false},  {1920, 1080, false}, {1023, 768, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShouldOfferDisplaySwitch(c.width, c.height), c.offered) << c.width << "x" << c.height;
}

class DisplayOfferStartUp : public ShellTest
{
protected:
    // By default every message box is answered IDOK, which accepts the offer.
    DisplayOfferStartUp() { m_answer = [](const platform::MessageBoxRequest&) { return platform::IDOK; }; }

    // A small screen whose switches are recorded and answered with `result`.
    platform::ScopedDisplayStandIn SmallScreen(int result)
    {
        return platform::ScopedDisplayStandIn(kSmallScreen, [this, result](const platform::DisplayMode& mode) {
            m_switches.push_back(mode);
            return result;
        });
    }

    const platform::DisplayMode kSmallScreen{800, 600, 24, 60};
    std::vector<platform::DisplayMode> m_switches;
    CQuillonPlatformApp m_app{"libQuillonNoSuchHost.so"};
};

TEST_F(DisplayOfferStartUp, ARefusedSwitchReportsItsErrorCodeAndChangesNothing)
{
    // With -2 as the answer, two boxes appear: the offer, then the failure quoting -2.
    // displayChanged stays 0, so closing asks for no switch back.
    const auto screen = SmallScreen(-2);
    ASSERT_TRUE(m_app.InitInstance({}));
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0].text, QStringLiteral("Low resolution. Do you want a more suitable screen resolution?"));
    EXPECT_EQ(m_boxes[0].buttons, platform::MessageButtons::OkCancel);
    EXPECT_EQ(m_boxes[1].text, QStringLiteral("Resolution adjustment failed! error code: -2"));
    EXPECT_EQ(m_app.MainFrame()->Context().displayChanged, 0);

    m_app.MainFrame()->close();
    EXPECT_EQ(m_switches.size(), 1u) << "nothing to restore";
}

TEST_F(DisplayOfferStartUp, DecliningTheOfferLeavesTheDisplayAlone)
{
    // With m_answer cleared, the offer is not accepted: only the offer box appears and no mode is
    // ever requested.
    m_answer = nullptr;
    const auto screen = SmallScreen(platform::DISP_CHANGE_SUCCESSFUL);
    ASSERT_TRUE(m_app.InitInstance({}));
    EXPECT_EQ(m_boxes.size(), 1u);
    m_app.MainFrame()->close();
    EXPECT_TRUE(m_switches.empty());
}

TEST_F(DisplayOfferStartUp, AnAcceptedSwitchIsUndoneWhenTheFrameCloses)
{
    // Accepting switches to 1024x768 but keeps the small screen's 24-bit depth and 60 Hz.
    // displayChanged becomes 1, and closing the frame requests 800x600 back.
    const auto screen = SmallScreen(platform::DISP_CHANGE_SUCCESSFUL);
    ASSERT_TRUE(m_app.InitInstance({}));
    ASSERT_EQ(m_switches.size(), 1u);
    EXPECT_EQ(m_switches[0].width, 1024);
    EXPECT_EQ(m_switches[0].height, 768);
    EXPECT_EQ(m_switches[0].bitsPerPixel, 24);
    EXPECT_EQ(m_switches[0].frequency, 60);
    EXPECT_EQ(m_app.MainFrame()->Context().displayChanged, 1);

    m_app.MainFrame()->close();
    ASSERT_EQ(m_switches.size(), 2u);
    EXPECT_EQ(m_switches[1].width, 800);
    EXPECT_EQ(m_switches[1].height, 600);
}

}  // namespace
