// The export dialog run modally and driven through its real pages over the real media system registry:
// the pages by container, stepping through them, Cancel leaving the caller's objects alone, OK handing
// over the edited copies, and an empty output path refused. Each page is grabbed into the build tree.

#include "SystemPanelFixture.h"

#include "mediapanels/ExportVideoDialog.h"
#include "mediapanels/Resource.h"

#include "mediamodel/VideoInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace paneltest;

namespace
{
using Texts = std::vector<std::string>;

// With FELDANA_GRAB_FOLDER defined, the window is written there as name.png, the folder being made
// first if it is missing. A failed grab is recorded with EXPECT_TRUE, so the driver that called it
// still runs its later steps. Without the macro the body only silences the unused parameters.
void Grab(HWND dialog, const char* name)
{
#ifdef FELDANA_GRAB_FOLDER
    std::filesystem::create_directories(FELDANA_GRAB_FOLDER);
    EXPECT_TRUE(GrabWindowToPng(dialog, (std::string(FELDANA_GRAB_FOLDER) + "/" + name + ".png").c_str()));
#else
    (void)dialog;
    (void)name;
#endif
}

// Holds the caller's side of an export job. Run hands these members to the dialog, and the tests
// later compare them with what the dialog holds, so a driver must make its edits through the
// window and not on the members.
class ExportVideoDialogTest : public SystemPanelTest
{
protected:
    // The base set-up runs first, then the system is made. A test that needs another path or
    // container changes mFile or mType before it calls Run, because Run passes them on before the
    // dialog opens.
    void SetUp() override
    {
        SystemPanelTest::SetUp();
        MakeSystem(true);
        mFile.SetFilePath("/media/out/clip.avi");
        mInput.GetVideoInfo().SetWidth(640);
        mInput.GetVideoInfo().SetHeight(480);
    }

    // Runs the dialog on the job with the driver, which ends it; returns DoModal's result.
    INT_PTR Run(CExportVideoDialog& dialog, const std::function<void(HWND)>& drive)
    {
        // The input goes in by address, so it has to outlive the modal run; as a fixture member it
        // does.
        dialog.SetVideoInput(&mInput);
        dialog.SetFile(mFile);
        dialog.SetVideoType(mType);
        SetPromptResponder(
            [&](const SPromptRequest& request, SPromptAnswer& answer)
            {
                // A message box comes up while drive is still inside a click, so this responder is
                // entered a second time. Answering at once lets that click return, and the driver
                // can check mMessages on its next line.
                if (request.kind == EPromptKind::MessageBox)
                {
                    mMessages.push_back(request.text);
                    answer.result = IDOK;
                    return true;
                }
                if (request.kind != EPromptKind::Dialog || request.templateId != IDD_EXPORT_VIDEO)
                    return false;
                EXPECT_EQ(request.caption, "Export");
                drive(request.dialog);
                // An ASSERT that fails in a driver returns from the driver alone, possibly before
                // it has pressed OK or Cancel. This answer then closes the dialog, so DoModal can
                // return.
                answer.result = IDCANCEL; // only when the driver left it open
                return true;
            });
        return dialog.DoModal();
    }

    CVideoInput mInput;
    CPersistFile mFile;
    CVideoType mType; // AVI
    // Message box texts in the order they came up.
    Texts mMessages;
};

// Which of the pages show, and whether Previous and Next can be pressed.
struct SPageState
{
    // One entry for each control id given to StateOf, in the same order.
    std::vector<bool> shown;
    bool previous;
    bool next;
    // Lets EXPECT_EQ compare a whole state at once: the vectors must agree in length and entries,
    // and both flags must match.
    bool operator==(const SPageState&) const = default;
};

// Finds a page through a control that it alone holds. With the path, quality and sample-rate ids,
// the first page of an AVI job gives {true, false, false}, Previous off and Next on.
SPageState StateOf(HWND dialog, const std::vector<int>& pageControls)
{
    SPageState state;
    for (int id : pageControls)
    {
        HWND page = PanelWith(dialog, id);
        // A page that is not found counts as not shown, and the null test keeps Shown from being
        // called on it.
        state.shown.push_back(page && Shown(page));
    }
    state.previous = Enabled(::GetDlgItem(dialog, IDC_EXPORT_PREVIOUS));
    state.next = Enabled(::GetDlgItem(dialog, IDC_EXPORT_NEXT));
    return state;
}

TEST_F(ExportVideoDialogTest, AnAviJobHasTheFileVideoAndAudioPagesAndCancelKeepsTheCallersObjects)
{
    // One control each page alone holds: the path field, the quality slider, the sample-rate combo.
    const std::vector<int> pages = {IDC_PATH_FIELD, IDC_QUALITY_SLIDER, IDC_AUDIO_RATE_COMBO};
    CExportVideoDialog dialog(mHost);
    const INT_PTR result =
        Run(dialog,
            [&](HWND window)
            {
                HWND combo = ::GetDlgItem(window, IDC_EXPORT_PAGE_COMBO);
                EXPECT_EQ(Entries(combo), (Texts{"Output File", "Video Settings", "Audio Settings"}));
                EXPECT_EQ(StateOf(window, pages), (SPageState{{true, false, false}, false, true}));
                EXPECT_EQ(TextOfItem(::GetDlgItem(PanelWith(window, IDC_PATH_FIELD), IDC_PATH_FIELD)),
                          "/media/out/clip.avi");
                Grab(window, "export-avi-file");

                // ASSERT_TRUE returns from the enclosing function on failure, so it needs a driver
                // that returns void. It stops here because the checks below make no sense if the
                // page did not change.
                ASSERT_TRUE(TestClick(::GetDlgItem(window, IDC_EXPORT_NEXT)));
                EXPECT_EQ(StateOf(window, pages), (SPageState{{false, true, false}, true, true}));
                // The combo has to follow the buttons; selecting entry 0 further down checks the
                // opposite direction.
                EXPECT_EQ(Selected(combo), "Video Settings");
                HWND video = PanelWith(window, IDC_QUALITY_SLIDER);
                EXPECT_EQ(Selected(::GetDlgItem(video, IDC_CODEC_COMBO)), "Motion JPEG");
                ASSERT_TRUE(TestClick(::GetDlgItem(video, IDC_KEEP_SIZE)));
                Grab(window, "export-avi-video");

                ASSERT_TRUE(TestClick(::GetDlgItem(window, IDC_EXPORT_NEXT)));
                EXPECT_EQ(StateOf(window, pages), (SPageState{{false, false, true}, true, false}));
                HWND audio = PanelWith(window, IDC_AUDIO_RATE_COMBO);
                EXPECT_EQ(TextOfItem(::GetDlgItem(audio, IDC_AUDIO_CODEC_LABEL)), "Codec");
                EXPECT_EQ(Selected(::GetDlgItem(audio, IDC_AUDIO_CODEC_COMBO)), "Uncompressed");
                // Takes the working copy from 1 channel to 2, a difference the checks after the
                // run can see.
                ASSERT_TRUE(TestClick(::GetDlgItem(audio, IDC_AUDIO_STEREO)));
                Grab(window, "export-avi-audio");

                ASSERT_TRUE(TestClick(::GetDlgItem(window, IDC_EXPORT_PREVIOUS)));
                EXPECT_EQ(StateOf(window, pages), (SPageState{{false, true, false}, true, true}));
                ASSERT_TRUE(TestSelectItem(combo, 0));
                EXPECT_EQ(StateOf(window, pages), (SPageState{{true, false, false}, false, true}));

                ASSERT_TRUE(TestClick(::GetDlgItem(window, IDCANCEL)));
            });
    EXPECT_EQ(result, IDCANCEL);
    // The working copies were edited, the caller's objects not.
    EXPECT_TRUE(dialog.GetVideoType().GetVideoOutput().GetKeepSize());
    // The edits are still readable from the dialog after Cancel, so a caller must look at
    // DoModal's result before taking them.
    EXPECT_EQ(dialog.GetVideoType().GetAudioCodec().GetChannelCount(), 2);
    EXPECT_FALSE(mType.GetVideoOutput().GetKeepSize());
    EXPECT_EQ(mType.GetAudioCodec().GetChannelCount(), 1);
    EXPECT_EQ(std::string(mFile.GetFilePath()), "/media/out/clip.avi");
}

TEST_F(ExportVideoDialogTest, AWindowsMediaJobHasOneSettingsPageAndOkHandsOverTheCopies)
{
    // Has to come before Run. The container decides the page list, here two pages where AVI has
    // three.
    mType.SetSplitterType(SplitterTypeWindowsMedia);
    const std::vector<int> pages = {IDC_PATH_FIELD, IDC_WM_VERSION_COMBO};
    CExportVideoDialog dialog(mHost);
    std::string chosen;
    const INT_PTR result =
        Run(dialog,
            [&](HWND window)
            {
                HWND combo = ::GetDlgItem(window, IDC_EXPORT_PAGE_COMBO);
                EXPECT_EQ(Entries(combo), (Texts{"Output File", "Windows Media Settings"}));
                EXPECT_EQ(StateOf(window, pages), (SPageState{{true, false}, false, true}));
                // The monitor gave the working file the container's extension.
                HWND file = PanelWith(window, IDC_PATH_FIELD);
                EXPECT_EQ(TextOfItem(::GetDlgItem(file, IDC_PATH_FIELD)), "/media/out/clip.wmv");

                ASSERT_TRUE(TestClick(::GetDlgItem(window, IDC_EXPORT_NEXT)));
                // The second page is already the last, so Next goes off after a single step.
                EXPECT_EQ(StateOf(window, pages), (SPageState{{false, true}, true, false}));
                HWND page = PanelWith(window, IDC_WM_VERSION_COMBO);
                HWND profiles = ::GetDlgItem(page, IDC_WM_PROFILE_COMBO);
                EXPECT_TRUE(Shown(profiles));
                EXPECT_FALSE(Shown(::GetDlgItem(page, IDC_KEEP_SIZE)));
                // The monitor chose a profile of the version for the empty name.
                EXPECT_NE(Selected(profiles), "");
                // Index 1 is selected next, so the list needs at least two entries.
                ASSERT_GE(Entries(profiles).size(), 2u);
                ASSERT_TRUE(TestSelectItem(profiles, 1));
                // Read back from the combo, so the test does not depend on a profile's name.
                chosen = Selected(profiles);
                Grab(window, "export-wmv-settings");

                ASSERT_TRUE(TestClick(::GetDlgItem(window, IDOK)));
            });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(mMessages.empty());
    EXPECT_EQ(std::string(dialog.GetFile().GetFilePath()), "/media/out/clip.wmv");
    EXPECT_EQ(std::string(dialog.GetVideoType().GetWmCodec().GetProfile()), chosen);
    EXPECT_EQ(std::string(mType.GetWmCodec().GetProfile()), "");
}

TEST_F(ExportVideoDialogTest, OkWithoutAnOutputPathGoesBackToTheFilePage)
{
    // Clears the path from SetUp, so that OK has nothing to export to.
    mFile.SetFilePath("");
    const std::vector<int> pages = {IDC_PATH_FIELD, IDC_QUALITY_SLIDER, IDC_AUDIO_RATE_COMBO};
    CExportVideoDialog dialog(mHost);
    const INT_PTR result =
        Run(dialog,
            [&](HWND window)
            {
                // Two steps lead to the last page, which makes the jump back to the file page
                // visible after OK.
                ASSERT_TRUE(TestClick(::GetDlgItem(window, IDC_EXPORT_NEXT)));
                ASSERT_TRUE(TestClick(::GetDlgItem(window, IDC_EXPORT_NEXT)));
                ASSERT_TRUE(TestClick(::GetDlgItem(window, IDOK)));
                EXPECT_EQ(mMessages, (Texts{"Please enter a file path."}));
                EXPECT_TRUE(::IsWindow(window));
                EXPECT_EQ(StateOf(window, pages), (SPageState{{true, false, false}, false, true}));

                // A path typed and not yet committed counts, also when Enter reaches OK first.
                HWND field = ::GetDlgItem(PanelWith(window, IDC_PATH_FIELD), IDC_PATH_FIELD);
                ::SetFocus(field);
                // No Enter follows the text, and sending WM_COMMAND directly does not itself move
                // the focus. OK must therefore pick up the text while the field still has the
                // focus.
                TestTypeText(field, "/media/out/typed.avi");
                ::SendMessage(window, WM_COMMAND, IDOK, 0);
            });
    EXPECT_EQ(result, IDOK);
    // Still the one message from the first OK; the second was accepted without another.
    EXPECT_EQ(mMessages.size(), 1u);
    EXPECT_EQ(std::string(dialog.GetFile().GetFilePath()), "/media/out/typed.avi");
}
} // namespace
