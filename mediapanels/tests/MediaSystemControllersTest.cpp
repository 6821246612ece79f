// The controllers whose lists come from the media system's registry: the video encoders this machine can
// make, and the Windows Media versions and profiles of the system.

#include "PanelTest.h"

#include "mediapanels/VideoCodecController.h"
#include "mediapanels/WindowsMediaController.h"

#include "graphkit/FilterUtils.h"
#include "graphkit/WindowsMediaSystem.h"
#include "graphkit/WmProfile.h"
#include "mediamodel/ModelCodes.h"
#include "mediamodel/VideoCodec.h"
#include "mediamodel/WmCodec.h"
#include "uikit/Resource.h"

#include <memory>
#include <set>

using namespace paneltest;

namespace
{
// Counts the notifications of one code.
struct SNotifyCounter : CListener
{
    // Set this before adding the counter as a listener; a notification with another code leaves
    // the count alone.
    LONG code = 0;
    int count = 0;
    bool Respond(LONG c, CBroadcaster*, LONG_PTR, LONG_PTR) override
    {
        // The comparison adds 1 on a match and 0 otherwise.
        count += c == code;
        return true;
    }
};

// Holds what the controller tests share: a media system, a host window and the controls made in
// it. Derived fixtures own the control objects, and this one destroys their windows.
class MediaSystemControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        system = std::make_unique<CWindowsMediaSystem>();
        // The controllers are not handed a system, so the one just built must be the one found
        // through the static pointer.
        ASSERT_EQ(CDirectShowSystem::sSystem, system.get());
        host = MakeHost();
        ASSERT_NE(host, nullptr);
    }
    // Takes things down in reverse: controls, then their host, then the system. The control
    // objects are members of the derived fixtures and still exist here, because TearDown runs
    // before any destructor.
    void TearDown() override
    {
        for (CWnd* control : made)
            control->DestroyWindow();
        // The host is null when SetUp stopped before making it.
        if (host)
            host->DestroyWindow();
        system.reset();
    }
    // Stacks the controls 25 pixels apart and numbers them from 100 by how many were made before.
    // The third one, with made.size() at 2, gets top 55 and id 102.
    template <typename T>
    T& Make(T& control, DWORD style, int height = 20)
    {
        EXPECT_TRUE(
            control.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style,
                           CRect(5, 5 + 25 * int(made.size()), 300, 5 + 25 * int(made.size()) + height), host,
                           UINT(100 + made.size())));
        made.push_back(&control);
        return control;
    }
    // For controls whose Create takes a text first, such as buttons and statics. It shares the
    // position and id count with the other overload, so calls to both can be mixed.
    template <typename T>
    T& Make(T& control, const char* text, DWORD style)
    {
        EXPECT_TRUE(control.Create(text, WS_CHILD | WS_VISIBLE | style,
                                   CRect(5, 5 + 25 * int(made.size()), 300, 25 + 25 * int(made.size())), host,
                                   UINT(100 + made.size())));
        made.push_back(&control);
        return control;
    }

    CTemporaryHome home;
    std::unique_ptr<CWindowsMediaSystem> system;
    // A plain pointer without a delete: in MFC a frame window frees its own object when its window
    // is destroyed.
    CFrameWnd* host = nullptr;
    // Points to controls owned elsewhere; its size also gives the next control its place and id.
    std::vector<CWnd*> made;
};

} // namespace

// Binds a fresh codec to real controls, so each test starts with the controller already showing
// the codec's defaults.
class VideoCodecControllerTest : public MediaSystemControllerTest
{
protected:
    void SetUp() override
    {
        MediaSystemControllerTest::SetUp();
        // For a combo box the height includes the dropped list, hence 200 instead of the usual 20.
        Make(combo, CBS_DROPDOWNLIST | WS_VSCROLL, 200);
        Make(about, "About", BS_PUSHBUTTON);
        Make(settings, "Settings", BS_PUSHBUTTON);
        Make(quality, TBS_HORZ);
        // The controls come before the codec, so that binding the codec finds controls to fill.
        controller.SetControls(&combo, &about, &settings, &quality);
        controller.SetVideoCodec(&codec);
    }
    void TearDown() override
    {
        // Unbound while the windows still exist, so that no later change of the codec is passed on
        // to destroyed controls.
        controller.SetVideoCodec(nullptr);
        MediaSystemControllerTest::TearDown();
    }

    CComboBox combo;
    CButton about, settings;
    CSliderCtrl quality;
    CVideoCodec codec;
    CVideoCodecController controller;
};

TEST_F(VideoCodecControllerTest, ListsTheEncodersThisMachineMakesAndChoosesByName)
{
    std::vector<std::string> entries = EntriesOf(combo);
    ASSERT_FALSE(entries.empty());
    // Every entry is a video type's display name that gives back a type whose encoder exists here.
    std::set<LONG> types;
    for (const std::string& name : entries)
    {
        // The name goes to a type and back. An entry whose name the system did not know would not
        // return as the same text.
        EVideoType type = system->GetVideoType(name.c_str());
        EXPECT_EQ(std::string(system->GetVideoTypeName(type)), name);
        types.insert(type);
    }
    // Equal sizes mean that no two entries lead to the same type.
    EXPECT_EQ(types.size(), entries.size());
    // The default codec, Motion JPEG, is made here and shown.
    EXPECT_EQ(SelectedOf(combo), std::string(system->GetVideoTypeName(EVideoType(9))));
    EXPECT_EQ(quality.GetPos(), 75);
    bool ok = true;
    EXPECT_EQ(std::string(controller.GetText(ok)), SelectedOf(combo));

    // Choosing another entry stores its type; the model's changes reach the combo and the slider.
    int other = combo.GetCurSel() == 0 ? 1 : 0;
    // Stops the test when there is a single encoder: the current entry is then 0, other becomes 1,
    // and the count is 1 as well.
    ASSERT_LT(other, combo.GetCount());
    TestSelectItem(combo.m_hWnd, other);
    // Carries the combo's selection into the codec; the changes made on the codec below go the
    // other way without such a call.
    controller.EnterVideoCodec();
    EXPECT_EQ(std::string(system->GetVideoTypeName(EVideoType(codec.GetVideoType()))), entries[other]);
    codec.SetVideoType(9);
    EXPECT_EQ(SelectedOf(combo), std::string(system->GetVideoTypeName(EVideoType(9))));
    codec.SetQuality(40);
    EXPECT_EQ(quality.GetPos(), 40);
    // SetPos moves the slider without sending a scroll message, so EnterQuality has to be called
    // to store the 90.
    quality.SetPos(90);
    controller.EnterQuality();
    EXPECT_EQ(codec.GetQuality(), 90);
}

TEST_F(VideoCodecControllerTest, ChoosingTheCurrentCodecChangesNothing)
{
    SNotifyCounter counter;
    counter.code = NotifyVideoCodecVideoType;
    // Added after SetUp has bound the codec, so notifications from the binding are not counted.
    codec.AddListener(&counter);
    int current = combo.GetCurSel();
    ASSERT_GE(current, 0);
    TestSelectItem(combo.m_hWnd, current);
    controller.EnterVideoCodec();
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(codec.GetVideoType(), 9);
    EXPECT_EQ(combo.GetCurSel(), current);
    // The counter is a local and the codec a fixture member that outlives it, so it has to be
    // taken off the codec's listeners before the test returns.
    codec.RemoveListener(&counter);
}

TEST_F(VideoCodecControllerTest, ButtonsShowOnlyForDialogsTheEncoderHas)
{
    for (int i = 0; i < combo.GetCount(); ++i)
    {
        CString name;
        combo.GetLBText(i, name);
        EVideoType type = system->GetVideoType(name);
        // Changing the codec alone must refresh both buttons. The expected state is asked of the
        // filter utilities for each type, so the test does not depend on which encoders a machine
        // has.
        codec.SetVideoType(type);
        EXPECT_EQ(IsShown(about), UFilterUtils::HasAboutDialog(type)) << name;
        EXPECT_EQ(IsShown(settings), UFilterUtils::HasSettingDialog(type)) << name;
    }
    controller.Disable();
    EXPECT_FALSE(combo.IsWindowEnabled());
    EXPECT_FALSE(quality.IsWindowEnabled());
    controller.Enable();
    EXPECT_TRUE(combo.IsWindowEnabled());
    EXPECT_TRUE(quality.IsWindowEnabled());
}

class WindowsMediaControllerTest : public MediaSystemControllerTest
{
protected:
    // Makes just the controls. The mode is a constructor argument of the controller, so each test
    // creates its own through Bind.
    void SetUp() override
    {
        MediaSystemControllerTest::SetUp();
        Make(version, CBS_DROPDOWNLIST | WS_VSCROLL, 200);
        Make(profile, CBS_DROPDOWNLIST | WS_VSCROLL, 200);
        Make(name, "", 0);
    }
    void TearDown() override
    {
        // A test that ended before Bind has no controller.
        if (controller)
            controller->SetWmCodec(nullptr);
        controller.reset();
        // A responder may capture a test's locals by reference, so it must not stay set for the
        // next test.
        ClearPromptResponder();
        MediaSystemControllerTest::TearDown();
    }
    // May be called again within a test: the old controller is replaced, while the controls and
    // the codec, with the values it holds, stay.
    void Bind(bool audioMode)
    {
        controller = std::make_unique<CWindowsMediaController>(audioMode);
        controller->SetControls(&version, &profile);
        // The name is the only profile control given; the controller has to work with the other
        // three absent.
        controller->SetProfileControls(&name, nullptr, nullptr, nullptr);
        controller->SetWmCodec(&codec);
    }
    // The system's profiles of the version that fit the mode, in the system's order.
    std::vector<std::string> ProfilesOf(unsigned short wanted, bool audioMode)
    {
        std::vector<std::string> names;
        for (int i = 0; i < system->GetProfileCount(); ++i)
        {
            CWmProfile* p = system->GetProfile(i);
            // Audio is required in both modes. With audioMode true the last test wants HasVideo()
            // false, so sound-only profiles remain; with false it wants profiles that have video
            // too.
            if (p->GetVersion() == wanted && p->HasAudio() && p->HasVideo() != audioMode)
                names.emplace_back(p->GetName());
        }
        return names;
    }

    CComboBox version, profile;
    CStatic name;
    CWmCodec codec;
    std::unique_ptr<CWindowsMediaController> controller;
};

TEST_F(WindowsMediaControllerTest, ListsTheVersionsAndTheProfilesOfTheMode)
{
    for (bool audioMode : {false, true})
    {
        Bind(audioMode);
        EXPECT_EQ(EntriesOf(version), (std::vector<std::string>{"4", "7", "8", "9"}));
        EXPECT_EQ(SelectedOf(version), "8");
        std::vector<std::string> expected = ProfilesOf(8, audioMode);
        // Without this, an empty expectation would match an empty combo and prove nothing.
        ASSERT_FALSE(expected.empty()) << audioMode;
        EXPECT_EQ(EntriesOf(profile), expected) << audioMode;
        // No profile yet: nothing selected.
        EXPECT_EQ(profile.GetCurSel(), -1);

        // Index 3 of "4", "7", "8", "9" is version 9.
        TestSelectItem(version.m_hWnd, 3);
        controller->EnterVersion();
        EXPECT_EQ(codec.GetVersion(), 9);
        EXPECT_EQ(EntriesOf(profile), ProfilesOf(9, audioMode));
        // Checks that the list follows the codec, and also puts version 8 back for the second
        // pass, which uses the same codec.
        codec.SetVersion(8);
        EXPECT_EQ(EntriesOf(profile), expected);
    }
}

TEST_F(WindowsMediaControllerTest, StepsThroughTheProfilesAndStopsAtTheEnds)
{
    Bind(false);
    std::vector<std::string> names = EntriesOf(profile);
    ASSERT_GE(names.size(), 2u);
    TestSelectItem(profile.m_hWnd, 0);
    controller->EnterProfile();
    EXPECT_EQ(std::string(codec.GetProfile()), names[0]);
    EXPECT_EQ(TextOf(name), names[0]);
    bool ok = true;
    EXPECT_EQ(std::string(controller->GetText(ok)), names[0]);

    // Already at the first profile, so the step back changes nothing and does not wrap round to
    // the last.
    controller->PreviousProfile();
    EXPECT_EQ(std::string(codec.GetProfile()), names[0]);
    controller->NextProfile();
    EXPECT_EQ(std::string(codec.GetProfile()), names[1]);
    EXPECT_EQ(profile.GetCurSel(), 1);

    codec.SetProfile(names.back().c_str());
    EXPECT_EQ(SelectedOf(profile), names.back());
    controller->NextProfile();
    EXPECT_EQ(std::string(codec.GetProfile()), names.back());
    controller->PreviousProfile();
    // One step back from the end gives the last but one, so the refused step forward did not move
    // the position past the end.
    EXPECT_EQ(std::string(codec.GetProfile()), names[names.size() - 2]);
}

// Runs the real selection dialog: the responder reads its list, picks the second entry and
// confirms.
TEST_F(WindowsMediaControllerTest, TheProfileCanBeChosenInASelector)
{
    Bind(true);
    std::vector<std::string> names = EntriesOf(profile);
    ASSERT_GE(names.size(), 2u);
    // Gives the dialog a current profile to preselect, which the responder checks as index 0.
    codec.SetProfile(names[0].c_str());
    std::vector<std::string> offered;
    // Set before PromptProfile, as the dialog is answered from inside that call. Prompts of
    // another kind are declined by returning false.
    SetPromptResponder(
        [&](const SPromptRequest& request, SPromptAnswer& answer)
        {
            if (request.kind != EPromptKind::Dialog)
                return false;
            EXPECT_EQ(request.caption, "Select Windows Media Profile");
            HWND list = GetDlgItem(request.dialog, IDC_SELECTION_LIST);
            for (int i = 0; i < int(SendMessage(list, LB_GETCOUNT, 0, 0)); ++i)
            {
                char text[512] = "";
                SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                offered.emplace_back(text);
            }
            EXPECT_EQ(int(SendMessage(list, LB_GETCURSEL, 0, 0)), 0); // the current one
            TestSelectItem(list, 1);
            // OK is really clicked, so the dialog takes up its own selection before the result is
            // reported.
            TestClick(GetDlgItem(request.dialog, IDOK));
            answer.result = IDOK;
            return true;
        });
    controller->PromptProfile();
    // The dialog offers the same profiles as the combo, in the same order.
    EXPECT_EQ(offered, names);
    EXPECT_EQ(std::string(codec.GetProfile()), names[1]);
    EXPECT_EQ(SelectedOf(profile), names[1]);

    // Cancelled: the profile stays.
    QueuePromptAnswer(EPromptKind::Dialog, SPromptAnswer{IDCANCEL, {}, 0});
    controller->PromptProfile();
    EXPECT_EQ(std::string(codec.GetProfile()), names[1]);
}
