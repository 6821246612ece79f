// The main dialog driven as a user drives it: its menu, the Size presets on the document, the export
// commands, the title, and the document kept in "Feldana.ini" between runs.

#include "ProgramFixture.h"

#include "mediapanels/PreviewResource.h"
#include "mediapanels/Resource.h"
#include "uikit/ApplicationUtils.h"
#include "uikit/Resource.h"

#include "ui/CommDlg.h"

#include "corekit/ApplicationId.h"
#include "win32/Profile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// One Size menu item with the output size and frame rate it has to set.
struct SPreset
{
    // The menu texts from the bar down to the item. An initializer_list only points to its
    // elements; they last here because kPresets is a static object initialized directly with
    // braces. An SPreset filled from a list built inside a function would be left pointing at
    // elements that are gone.
    std::initializer_list<const char*> item;
    int width;
    int height;
    double frameRate;
};

// Covers all 14 commands of the Size menu: 4 and 4 for DVD, then 2 each for SVCD, VCD and DV. Some
// rows expect the same result, such as DVD NTSC "Lower Quality" and VCD NTSC, both 352 by 240 at
// 29.97. A new Size item needs a row here to be tested.
const SPreset kPresets[] = {
    {{"Size", "DVD", "NTSC", "High Quality/Full D1 (720)"}, 720, 480, 29.97},
    {{"Size", "DVD", "NTSC", "High Quality/Full D1 (704)"}, 704, 480, 29.97},
    {{"Size", "DVD", "NTSC", "Medium Quality/Half D1"}, 352, 480, 29.97},
    {{"Size", "DVD", "NTSC", "Lower Quality"}, 352, 240, 29.97},
    {{"Size", "DVD", "PAL", "High Quality/Full D1 (720)"}, 720, 576, 25},
    {{"Size", "DVD", "PAL", "High Quality/Full D1 (704)"}, 704, 576, 25},
    {{"Size", "DVD", "PAL", "Medium Quality/Half D1"}, 352, 576, 25},
    {{"Size", "DVD", "PAL", "Lower Quality"}, 352, 288, 25},
    {{"Size", "SVCD", "NTSC"}, 480, 480, 29.97},
    {{"Size", "SVCD", "PAL"}, 480, 576, 25},
    {{"Size", "VCD", "NTSC"}, 352, 240, 29.97},
    {{"Size", "VCD", "PAL"}, 352, 288, 25},
    {{"Size", "DV", "NTSC"}, 720, 480, 29.97},
    {{"Size", "DV", "PAL"}, 720, 576, 25},
};

// Built from the current application id and version, so the tests hold when the version changes.
// The id is 0 outside the application's lifetime, so call it while the program is running, as the
// tests do inside their RunProgram callbacks.
std::string ApplicationTitle()
{
    return std::string(UApplicationUtils::GetApplicationNameWithVersion(StApplicationId::Id()));
}

// A child window's place in its parent's client area.
CRect InParent(HWND window)
{
    // GetWindowRect gives screen coordinates. The mapping takes the rectangle as two points, its
    // corners, and moves them from the screen into the parent's client area. This lets two
    // children of one parent be compared directly, wherever the dialog stands.
    CRect place;
    ::GetWindowRect(window, &place);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// Each comparison adds 1 or 0. Prompts of other kinds, such as the main dialog itself, are passed
// over.
size_t Count(const std::vector<SPromptRequest>& prompts, EPromptKind kind)
{
    size_t count = 0;
    for (const SPromptRequest& prompt : prompts)
        count += prompt.kind == kind;
    return count;
}
} // namespace

// Chooses every preset from the menu in one run and checks the document after each.
TEST(FeldanaDialog, EachSizePresetSetsSizeAndRateAndTurnsRegulationOn)
{
    CProgramHome home;
    RunProgram(
        [](CFeldanaDialog& dialog)
        {
            CVideoOutput& output = dialog.GetDocument().GetVideoType().GetVideoOutput();
            for (const SPreset& preset : kPresets)
            {
                // The last text of the path. It is not unique, since "NTSC" ends three of the
                // paths, so a failure has to be placed by its expected size as well.
                SCOPED_TRACE(*(preset.item.end() - 1));
                // Another preset first, with the switches the other way, so each item shows its own effect.
                output.SetKeepSize(true);
                output.SetKeepFrameRate(true);
                output.SetRegulateTimecode(false);
                // 160 by 120 at 10 frames per second matches no preset, so a value the command
                // left alone cannot pass by chance.
                output.SetWidth(160);
                output.SetHeight(120);
                output.SetFrameRate(10);
                Choose(dialog.m_hWnd, MenuCommand(dialog.m_hWnd, preset.item));
                EXPECT_EQ(output.GetWidth(), preset.width);
                EXPECT_EQ(output.GetHeight(), preset.height);
                // Compared almost to the last bit: the presets use 29.97 itself, and 30000/1001,
                // about 29.97003, would fail.
                EXPECT_DOUBLE_EQ(output.GetFrameRate(), preset.frameRate);
                EXPECT_FALSE(output.GetKeepSize());
                EXPECT_FALSE(output.GetKeepFrameRate());
                EXPECT_TRUE(output.GetRegulateTimecode());
            }
        });
}

// With no input open, both export commands and the Export button have to stop at the same message,
// before any format list or export dialog.
TEST(FeldanaDialog, EveryExportCommandWithoutAFileOnlyAsksForOne)
{
    CProgramHome home;
    const SProgramRun run = RunProgram(
        [](CFeldanaDialog& dialog)
        {
            const LONG container = dialog.GetDocument().GetVideoType().GetSplitterType();
            // One answer for each of the three attempts below.
            for (int i = 0; i < 3; ++i)
                QueuePromptAnswer(EPromptKind::MessageBox, {IDOK, {}, 0});
            Choose(dialog.m_hWnd, MenuCommand(dialog.m_hWnd, {"File", "Export AVI..."}));
            Choose(dialog.m_hWnd, MenuCommand(dialog.m_hWnd, {"File", "Export WMV..."}));
            EXPECT_TRUE(TestClick(::GetDlgItem(dialog.m_hWnd, 1028)));
            // The check for a file has to come before the command sets its format; otherwise the
            // refused WMV export would already have changed the container.
            EXPECT_EQ(dialog.GetDocument().GetVideoType().GetSplitterType(), container);
            EXPECT_FALSE(dialog.IsConverting());
        });
    // The main dialog, then the three messages and nothing else.
    ASSERT_EQ(run.prompts.size(), 4u);
    // Starts at 1 because the first prompt is the main dialog.
    for (size_t i = 1; i < run.prompts.size(); ++i)
    {
        EXPECT_EQ(run.prompts[i].kind, EPromptKind::MessageBox);
        EXPECT_EQ(run.prompts[i].text, "Please open a video file.");
        EXPECT_EQ(run.prompts[i].style & 0xF, static_cast<UINT>(MB_OK));
    }
}

// Runs the Export button twice for each container: once choosing the other format, once
// cancelling. The list has to open on the container's own format, or on nothing when the container
// is not one of the two offered.
TEST(FeldanaDialog, TheExportButtonOffersTheFormatOfTheContainer)
{
    struct SCase
    {
        LONG container;
        int preselected; // the list's selection when it shows: 0 "AVI", 1 "Windows Media", -1 none
        // The list index to pick, always different from the preselected one, so the container has
        // to change for the case to pass.
        int chosen;
        LONG exported;
    };
    const SCase cases[] = {
        {SplitterTypeAvi, 0, 1, SplitterTypeWindowsMedia},
        {SplitterTypeWindowsMedia, 1, 0, SplitterTypeAvi},
        {SplitterTypeMpeg1, -1, 1, SplitterTypeWindowsMedia},
    };
    CProgramHome home(true);
    // Shared by the two callbacks: the first assigns a new answer for each step, the second calls
    // whichever is current. It is declared out here so that both can refer to it.
    PromptHandler selector;
    RunProgram(
        [&](CFeldanaDialog& dialog)
        {
            CConvertVideo& document = dialog.GetDocument();
            document.GetInputFile().SetFilePath(Clip("avi-mjpeg-pcm.avi").c_str());
            for (const SCase& c : cases)
            {
                SCOPED_TRACE(c.container);
                document.GetVideoType().SetSplitterType(c.container);
                const LONG before = document.GetVideoType().GetSplitterType();
                // The list answers -1 when nothing is selected, so -2 stands for a selector that
                // was never shown. Without it the MPEG-1 case would pass even if no list came up.
                int preselected = -2;
                std::string title, prompt;
                // Captures this pass's local variables by reference, so it must not be called
                // after the pass. The cancelling selector assigned below takes its place before
                // then.
                selector = [&](const SPromptRequest& request, SPromptAnswer& answer)
                {
                    if (request.kind != EPromptKind::Dialog || request.templateId != IDD_SELECTOR)
                        return false;
                    title = WindowText(request.dialog);
                    prompt = WindowText(::GetDlgItem(request.dialog, IDC_PROMPT_TEXT));
                    HWND list = ::GetDlgItem(request.dialog, IDC_SELECTION_LIST);
                    preselected = static_cast<int>(::SendMessage(list, LB_GETCURSEL, 0, 0));
                    // Selected before OK is clicked, as the dialog takes the selection that stands
                    // at that moment.
                    EXPECT_TRUE(TestSelectItem(list, c.chosen));
                    answer.result = IDOK;
                    EXPECT_TRUE(TestClick(::GetDlgItem(request.dialog, IDOK)));
                    return true;
                };
                EXPECT_TRUE(TestClick(::GetDlgItem(dialog.m_hWnd, 1028)));
                EXPECT_EQ(title, "Export");
                EXPECT_EQ(prompt, "Which format do you want to export to?");
                EXPECT_EQ(preselected, c.preselected);
                // The chosen format stays although the export dialog after it was cancelled: it is
                // set between the two dialogs.
                EXPECT_EQ(document.GetVideoType().GetSplitterType(), c.exported);

                // Cancelled: nothing changes.
                document.GetVideoType().SetSplitterType(before);
                selector = [&](const SPromptRequest& request, SPromptAnswer& answer)
                {
                    if (request.kind != EPromptKind::Dialog || request.templateId != IDD_SELECTOR)
                        return false;
                    // The selection is left alone and only the result says Cancel, so even a list
                    // with a preselected format must change nothing.
                    answer.result = IDCANCEL;
                    return true;
                };
                EXPECT_TRUE(TestClick(::GetDlgItem(dialog.m_hWnd, 1028)));
                EXPECT_EQ(document.GetVideoType().GetSplitterType(), before);
            }
        },
        [&](const SPromptRequest& request, SPromptAnswer& answer)
        {
            // The format chosen, the export dialog that follows is cancelled.
            if (request.kind == EPromptKind::Dialog && request.templateId == IDD_EXPORT_VIDEO)
            {
                answer.result = IDCANCEL;
                return true;
            }
            // Empty until the first case sets it, and calling an empty handler would throw. The
            // test on the left turns prompts that come earlier, such as the main dialog, into
            // unhandled ones.
            return selector && selector(request, answer);
        });
}

// Follows the title through open and close. Only the file's name is shown, without its folder, and
// closing brings back the bare application title.
TEST(FeldanaDialog, TheTitleNamesTheOpenFileAfterTheApplication)
{
    CProgramHome home(true);
    // The copy gives the file a name of its own, with a space in it.
    const std::string clip = CopyClip(home, "avi-mjpeg-pcm.avi", "holiday clip.avi");
    RunProgram(
        [&](CFeldanaDialog& dialog)
        {
            const std::string application = ApplicationTitle();
            // Only the start is compared: the name and a space, with the version after it.
            EXPECT_EQ(application.rfind("Ostrel Feldana ", 0), 0u) << application;
            EXPECT_EQ(WindowText(dialog.m_hWnd), application);
            dialog.GetDocument().GetInputFile().SetFilePath(clip.c_str());
            EXPECT_EQ(WindowText(dialog.m_hWnd), application + " - holiday clip.avi");
            Choose(dialog.m_hWnd, MenuCommand(dialog.m_hWnd, {"File", "Close"}));
            EXPECT_TRUE(dialog.GetDocument().GetInputFile().GetFilePath().IsEmpty());
            EXPECT_EQ(WindowText(dialog.m_hWnd), application);
        });
}

// Opens a file through the prompt, then opens the prompt again and cancels it. The second prompt
// shows what was remembered from the first, and the cancel has to leave the open file as it was.
TEST(FeldanaDialog, OpenTakesThePromptedFileAndRemembersItsType)
{
    CProgramHome home(true);
    const std::string clip = Clip("avi-mjpeg-pcm.avi");
    const SProgramRun run = RunProgram(
        [&](CFeldanaDialog& dialog)
        {
            // The second filter chosen: the next prompt asks for it again.
            QueuePromptAnswer(EPromptKind::OpenFile, {IDOK, {clip}, 2});
            Choose(dialog.m_hWnd, MenuCommand(dialog.m_hWnd, {"File", "Open..."}));
            EXPECT_EQ(std::string(dialog.GetDocument().GetInputFile().GetFilePath()), clip);
            QueuePromptAnswer(EPromptKind::OpenFile, {IDCANCEL, {}, 0});
            Choose(dialog.m_hWnd, MenuCommand(dialog.m_hWnd, {"File", "Open..."}));
            EXPECT_EQ(std::string(dialog.GetDocument().GetInputFile().GetFilePath()), clip);
        });
    ASSERT_EQ(Count(run.prompts, EPromptKind::OpenFile), 2u);
    // The last prompt of the run is the cancelled one. The ASSERT above has made sure there are
    // two, so the list is not empty.
    const SPromptRequest& second = run.prompts.back();
    EXPECT_EQ(second.kind, EPromptKind::OpenFile);
    EXPECT_EQ(second.filterIndex, 2);
    // One document holds one input, so the prompt must not allow several files.
    EXPECT_EQ(second.style & OFN_ALLOWMULTISELECT, 0u);
}

// Two runs share one home: the first changes the document and leaves through File, Exit, and the
// second has to start with the same document. The home object is declared outside both runs, so
// the settings file is still there for the second.
TEST(FeldanaDialog, TheDocumentIsSavedOnCloseAndRestoredAtTheNextStart)
{
    CProgramHome home(true);
    const std::string kept = CopyClip(home, "avi-mjpeg-pcm.avi", "kept.avi");
    RunProgram(
        [&](CFeldanaDialog& dialog)
        {
            CConvertVideo& document = dialog.GetDocument();
            document.GetInputFile().SetFilePath(kept.c_str());
            // Nothing is exported here, so the output folder need not exist; only the text of the
            // path is stored.
            document.GetOutputFile().SetFilePath("/media/out/kept-out.avi");
            Choose(dialog.m_hWnd,
                   MenuCommand(dialog.m_hWnd, {"Size", "DVD", "PAL", "High Quality/Full D1 (704)"}));
            // Exit sends the close message: the close steps run.
            Choose(dialog.m_hWnd, MenuCommand(dialog.m_hWnd, {"File", "Exit"}));
            // Keeps handling messages until the dialog has closed, so that the saving done on the
            // way out is finished before the callback returns.
            EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(dialog.m_hWnd); }, 5));
        });
    ASSERT_TRUE(std::filesystem::exists(home.SettingsFile()));
    // The default is 0, so a missing section or key fails here just as a cleared flag would.
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Has Data", 0, home.SettingsFile().c_str()), 1u);

    RunProgram(
        [&](CFeldanaDialog& dialog)
        {
            CConvertVideo& document = dialog.GetDocument();
            EXPECT_EQ(std::string(document.GetInputFile().GetFilePath()), kept);
            // The preview reopened it, paused on its first picture.
            CFileAdjustedPlaybackAdministrator& preview = dialog.GetPreview().GetAdministrator();
            EXPECT_NE(preview.GetGraph(), nullptr);
            // Reopening goes on after the dialog shows, so the paused state is waited for.
            EXPECT_TRUE(PumpUntil([&] { return preview.IsPaused(); }, 10));
            EXPECT_EQ(document.GetVideoInput().GetVideoInfo().GetWidth(), 320);
            EXPECT_EQ(std::string(document.GetOutputFile().GetFilePath()), "/media/out/kept-out.avi");
            const CVideoOutput& output = document.GetVideoType().GetVideoOutput();
            // The size and rate of the DVD PAL (704) preset chosen in the first run: 704 by 576 at
            // 25.
            EXPECT_EQ(output.GetWidth(), 704);
            EXPECT_EQ(output.GetHeight(), 576);
            EXPECT_DOUBLE_EQ(output.GetFrameRate(), 25);
            EXPECT_EQ(WindowText(dialog.m_hWnd), ApplicationTitle() + " - kept.avi");
        });
}

// The counterpart of the test before it: leaving by Cancel must not write the settings file.
TEST(FeldanaDialog, CancelEndsTheProgramWithoutSaving)
{
    CProgramHome home;
    const SProgramRun run = RunProgram(
        [](CFeldanaDialog& dialog)
        {
            dialog.GetDocument().GetInputFile().SetFilePath("/media/clips/lost.avi");
            // Escape on the dialog's own Export button.
            HWND button = ::GetDlgItem(dialog.m_hWnd, 1028);
            ::SetFocus(button);
            // The key goes to the button, a child of the dialog; it is the dialog's keyboard
            // handling that turns Escape into Cancel.
            EXPECT_TRUE(TestPressKey(button, VK_ESCAPE));
            EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(dialog.m_hWnd); }, 5));
        });
    // A run that ended before the dialog would leave no settings file either, so this shows that
    // the dialog did come up.
    EXPECT_TRUE(run.dialogShown);
    EXPECT_FALSE(std::filesystem::exists(home.SettingsFile()));
}

// Switches the format twice through the File menu and cancels each export dialog. The output's
// extension and the profile have to follow the format at once, without a conversion.
TEST(FeldanaDialog, TheExportFormatRenamesTheOutputAndPicksAProfile)
{
    CProgramHome home(true);
    int exportDialogs = 0;
    RunProgram(
        [](CFeldanaDialog& dialog)
        {
            CConvertVideo& document = dialog.GetDocument();
            document.GetInputFile().SetFilePath(Clip("avi-mjpeg-pcm.avi").c_str());
            document.GetOutputFile().SetFilePath("/media/out/holiday.avi");
            Choose(dialog.m_hWnd, MenuCommand(dialog.m_hWnd, {"File", "Export WMV..."}));
            // Only the extension changes: the folder and the name "holiday" stay, and the AVI
            // command below brings back the starting path exactly.
            EXPECT_EQ(std::string(document.GetOutputFile().GetFilePath()), "/media/out/holiday.wmv");
            // The test sets no profile itself; choosing the format is what has to leave one
            // selected.
            EXPECT_FALSE(document.GetVideoType().GetWmCodec().GetProfile().IsEmpty());
            Choose(dialog.m_hWnd, MenuCommand(dialog.m_hWnd, {"File", "Export AVI..."}));
            EXPECT_EQ(std::string(document.GetOutputFile().GetFilePath()), "/media/out/holiday.avi");
            EXPECT_FALSE(dialog.IsConverting());
        },
        [&](const SPromptRequest& request, SPromptAnswer& answer)
        {
            // Each export dialog is cancelled: the format was set before it, and nothing is exported.
            if (request.kind != EPromptKind::Dialog || request.templateId != IDD_EXPORT_VIDEO)
                return false;
            // Two in the end, one for each command: the menu goes straight to the export dialog
            // without the format list.
            ++exportDialogs;
            answer.result = IDCANCEL;
            return true;
        });
    EXPECT_EQ(exportDialogs, 2);
}

// Checks the panel's place first and then both directions between panel and document.
TEST(FeldanaDialog, TheAspectPanelTakesItsPlaceAndDrivesTheOutput)
{
    CProgramHome home;
    RunProgram(
        [](CFeldanaDialog& dialog)
        {
            CAspectRatioPanel& panel = dialog.GetAspectPanel();
            ASSERT_TRUE(panel.m_hWnd && ::IsWindowVisible(panel.m_hWnd));
            EXPECT_EQ(::GetParent(panel.m_hWnd), dialog.m_hWnd);
            // The hidden control still has its rectangle, so the panel's place can be compared
            // with it.
            HWND placeholder = ::GetDlgItem(dialog.m_hWnd, 1035);
            EXPECT_FALSE(::IsWindowVisible(placeholder));
            EXPECT_EQ(InParent(panel.m_hWnd), InParent(placeholder));

            CVideoOutput& output = dialog.GetDocument().GetVideoType().GetVideoOutput();
            HWND outputAspect = ::GetDlgItem(panel.m_hWnd, IDC_OUTPUT_ASPECT_RATIO);
            // Entry 1 is 16:9 and entry 0 is 4:3, as the two checks below show.
            EXPECT_TRUE(TestSelectItem(outputAspect, 1));
            EXPECT_DOUBLE_EQ(output.GetAspectRatio(), 16.0 / 9.0);
            // The document's change reaches the panel.
            output.SetAspectRatio(4.0 / 3.0);
            // No messages are handled between the change and this line, so the document has to
            // notify the panel within the setter.
            EXPECT_EQ(::SendMessage(outputAspect, CB_GETCURSEL, 0, 0), 0);
        });
}

// Opens two videos one after the other, then a file with sound only. Each video has to replace the
// facts of the one before it; the sound file is refused without a message.
TEST(FeldanaDialog, OpenWritesTheProbedFactsAndRefusesAFileWithoutVideo)
{
    struct SCase
    {
        const char* clip;
        int width, height;
        double frameRate;
        int sampleRate, channels;
    };
    // The two clips differ in every field listed, so a fact left over from the first clip fails in
    // the second case.
    const SCase cases[] = {
        {"avi-mjpeg-pcm.avi", 320, 240, 25, 44100, 2},
        {"avi-cinepak-ima.avi", 160, 120, 15, 22050, 1},
    };
    CProgramHome home(true);
    const SProgramRun run = RunProgram(
        [&](CFeldanaDialog& dialog)
        {
            CConvertVideo& document = dialog.GetDocument();
            HWND video = ::GetDlgItem(dialog.GetPreview().m_hWnd, IDC_VIDEO_WINDOW);
            for (const SCase& c : cases)
            {
                SCOPED_TRACE(c.clip);
                QueuePromptAnswer(EPromptKind::OpenFile, {IDOK, {Clip(c.clip)}, 0});
                Choose(dialog.m_hWnd, MenuCommand(dialog.m_hWnd, {"File", "Open..."}));
                ASSERT_EQ(std::string(document.GetInputFile().GetFilePath()), Clip(c.clip));
                const CVideoInput& input = document.GetVideoInput();
                EXPECT_EQ(input.GetSplitterType(), SplitterTypeAvi);
                EXPECT_NEAR(input.GetDuration(), 2.0, 0.1);
                EXPECT_EQ(input.GetVideoInfo().GetWidth(), c.width);
                EXPECT_EQ(input.GetVideoInfo().GetHeight(), c.height);
                // The probed rate may be rounded from a frame duration, so it is not compared
                // exactly.
                EXPECT_NEAR(input.GetVideoInfo().GetFrameRate(), c.frameRate, 0.01);
                EXPECT_EQ(input.GetAudioInfo().GetSampleRate(), c.sampleRate);
                EXPECT_EQ(input.GetAudioInfo().GetChannelCount(), c.channels);
                EXPECT_TRUE(::IsWindowVisible(video));
                EXPECT_EQ(WindowText(dialog.m_hWnd), ApplicationTitle() + " - " + c.clip);
            }
            // Sound alone is not a video: the path goes, the facts of the last one stay.
            QueuePromptAnswer(EPromptKind::OpenFile, {IDOK, {Clip("wav-pcm16.wav")}, 0});
            Choose(dialog.m_hWnd, MenuCommand(dialog.m_hWnd, {"File", "Open..."}));
            EXPECT_TRUE(document.GetInputFile().GetFilePath().IsEmpty());
            // 160 is the width of the second clip, the last that opened. The input facts are
            // therefore valid only together with a path that is not empty.
            EXPECT_EQ(document.GetVideoInput().GetVideoInfo().GetWidth(), 160);
            EXPECT_EQ(WindowText(dialog.m_hWnd), ApplicationTitle());
        });
    // No message for the refused file.
    EXPECT_EQ(Count(run.prompts, EPromptKind::MessageBox), 0u);
}

// Enlarges the dialog by 100 by 60 and then restores it, checking both panels each time.
TEST(FeldanaDialog, ThePanelsFollowTheDialogsSize)
{
    CProgramHome home;
    RunProgram(
        [](CFeldanaDialog& dialog)
        {
            HWND preview = dialog.GetPreview().m_hWnd;
            HWND aspect = dialog.GetAspectPanel().m_hWnd;
            // Taken before the dialog changes; every later place is worked out from these two.
            const CRect previewBefore = InParent(preview), aspectBefore = InParent(aspect);
            CRect frame;
            ::GetWindowRect(dialog.m_hWnd, &frame);
            ::SetWindowPos(dialog.m_hWnd, nullptr, 0, 0, frame.Width() + 100, frame.Height() + 60,
                           SWP_NOMOVE | SWP_NOZORDER);
            // Lets the size change reach the panels before they are measured.
            TestProcessEvents(20);
            // The preview stretches both ways from its corner; the settings follow the right edge.
            EXPECT_EQ(InParent(preview), CRect(previewBefore.left, previewBefore.top,
                                               previewBefore.right + 100, previewBefore.bottom + 60));
            // This panel moves right by the full 100 and keeps its width; only its height grows,
            // by 60.
            EXPECT_EQ(InParent(aspect), CRect(aspectBefore.left + 100, aspectBefore.top,
                                              aspectBefore.right + 100, aspectBefore.bottom + 60));
            // Back to its size, back to their places.
            ::SetWindowPos(dialog.m_hWnd, nullptr, 0, 0, frame.Width(), frame.Height(),
                           SWP_NOMOVE | SWP_NOZORDER);
            TestProcessEvents(20);
            // Exact equality, so a layout that drifted by a pixel on each change would fail.
            EXPECT_EQ(InParent(preview), previewBefore);
            EXPECT_EQ(InParent(aspect), aspectBefore);
        });
}

// A dropped file has to end in the same state as one chosen through File, Open: path, probed facts
// and title.
TEST(FeldanaDialog, AFileDroppedOnThePreviewIsOpenedLikeOpen)
{
    CProgramHome home(true);
    const std::string clip = Clip("avi-mjpeg-pcm.avi");
    RunProgram(
        [&](CFeldanaDialog& dialog)
        {
            HWND video = ::GetDlgItem(dialog.GetPreview().m_hWnd, IDC_VIDEO_WINDOW);
            // The drop lands on the video window inside the preview panel, while the document
            // checked below is the main dialog's, so the file has to be passed up from there.
            EXPECT_TRUE(TestDropFiles(video, {clip}, 10, 10));
            EXPECT_EQ(std::string(dialog.GetDocument().GetInputFile().GetFilePath()), clip);
            EXPECT_EQ(dialog.GetDocument().GetVideoInput().GetVideoInfo().GetWidth(), 320);
            EXPECT_EQ(WindowText(dialog.m_hWnd), ApplicationTitle() + " - avi-mjpeg-pcm.avi");
#ifdef FELDANA_GRAB_FOLDER
            // Built only when the macro is defined, to save pictures of the windows. It has to be
            // a string literal, since the file names below are attached to it by the compiler.
            std::filesystem::create_directories(FELDANA_GRAB_FOLDER);
            // Gives the windows time to paint before they are captured.
            TestProcessEvents(100);
            EXPECT_TRUE(GrabWindowToPng(dialog.m_hWnd, FELDANA_GRAB_FOLDER "/feldana-main.png"));
            EXPECT_TRUE(GrabWindowToPng(video, FELDANA_GRAB_FOLDER "/feldana-video.png"));
#endif
        });
}
