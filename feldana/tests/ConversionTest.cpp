// The export run: the document copied into the converter, the graph built and run while the progress
// dialog shows, the overwrite prompt, the end of a conversion by completion or Cancel, and a graph that
// cannot be built. What was written is read back with ffprobe.

#include "ProgramFixture.h"

#include "feldana/Resource.h"
#include "graphkit/DirectShowGraph.h"
#include "graphkit/WindowsMediaSystem.h"
#include "graphkit/WmProfile.h"
#include "mediapanels/Resource.h"
#include "uikit/Resource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
// The clip opened as File Open opens it: the preview probes its facts into the document.
void OpenClip(CConvertVideo& document, bool longClip = false)
{
    // The long clip lasts 20 seconds, enough to interrupt a conversion midway; the short one lasts
    // 2 seconds and is meant to run to its end.
    const std::string clip = Clip(longClip ? "avi-mjpeg-640x480-pcm-20s.avi" : "avi-mjpeg-pcm.avi");
    document.GetInputFile().SetFilePath(clip.c_str());
    // Read back because the document drops the path of a file that cannot be opened as a video.
    ASSERT_EQ(std::string(document.GetInputFile().GetFilePath()), clip);
    // Nothing is pumped in between, so the facts have to be in the document by the time
    // SetFilePath returns.
    EXPECT_EQ(document.GetVideoInput().GetVideoInfo().GetWidth(), longClip ? 640 : 320);
}

// An AVI of Motion JPEG and 16-bit stereo PCM at 22050 Hz, at the VCD PAL size.
void ToAvi(CFeldanaDialog& dialog, const std::string& path)
{
    // References into the dialog's own document, so each setter changes the live settings the
    // conversion will use.
    CVideoType& type = dialog.GetDocument().GetVideoType();
    type.SetSplitterType(SplitterTypeAvi);
    type.GetVideoCodec().SetVideoType(VideoTypeMotionJpeg);
    CAudioCodec& audio = type.GetAudioCodec();
    audio.SetKeepInfo(false);
    audio.SetAudioType(AudioTypePcm);
    // Half the clip's own 44100 Hz, so a file read back at 22050 Hz shows that these settings were
    // applied and the input's sound was not simply kept. With 2 channels of 16 bits the rate below
    // comes to 22050 x 2 x 16 = 705600 bits per second.
    audio.SetSampleRate(22050);
    audio.SetChannelCount(2);
    audio.SetBitsPerSample(16);
    // The format's own rate, as the codec's monitor keeps it.
    audio.SetBitrate(22050 * 2 * 16);
    // The preset sets 352 by 288 at 25 frames per second, while the clip is 320 by 240, so the
    // written size also tells the two apart. The output path is set last and directly, without the
    // export dialog.
    Choose(dialog.m_hWnd, MenuCommand(dialog.m_hWnd, {"Size", "VCD", "PAL"}));
    dialog.GetDocument().GetOutputFile().SetFilePath(path.c_str());
}

// Waits while messages keep being handled, and returns false if the conversion is still running
// when the seconds are up.
bool Ended(CFeldanaDialog& dialog, int seconds)
{
    return PumpUntil([&] { return !dialog.IsConverting(); }, seconds);
}

// Nothing of a conversion is left: no graph, no progress window.
void ExpectNothingRunning(CFeldanaDialog& dialog)
{
    EXPECT_FALSE(dialog.IsConverting());
    EXPECT_EQ(dialog.GetConverter().GetGraph(), nullptr);
    // The progress window may not have been created yet, when a conversion was refused before it
    // started, or it may exist hidden; both count as gone.
    EXPECT_FALSE(dialog.GetProgressDialog().m_hWnd && ::IsWindowVisible(dialog.GetProgressDialog().m_hWnd));
}

// The export dialog's page that holds the control.
HWND PageWith(HWND dialog, int id)
{
    // Looks one level down: each direct child is asked for the control, and the first that holds
    // it is the page. Null when none does.
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::GetDlgItem(child, id))
            return child;
    return nullptr;
}

// Answers the export dialog as a user does: the output path typed on its first page, then OK; and the
// Export button's format choice with the format named.
PromptHandler ExportThrough(const std::string& path, int* shown, int format = -1)
{
    // The handler outlives this call, so it captures by value. The counter is captured as a
    // pointer, and the caller's variable has to live until the run is over.
    return [=](const SPromptRequest& request, SPromptAnswer& answer)
    {
        if (request.kind != EPromptKind::Dialog)
            return false;
        // The format list comes up only on the way through the Export button. With the default of
        // -1 it is left unhandled, so a menu export that showed it would not be answered here.
        if (request.templateId == IDD_SELECTOR && format >= 0)
        {
            EXPECT_TRUE(TestSelectItem(::GetDlgItem(request.dialog, IDC_SELECTION_LIST), format));
            EXPECT_TRUE(TestClick(::GetDlgItem(request.dialog, IDOK)));
            answer.result = IDOK;
            return true;
        }
        if (request.templateId != IDD_EXPORT_VIDEO)
            return false;
        // Counted so that a test can tell one export dialog from none or from a second one.
        ++*shown;
        EXPECT_TRUE(::SetWindowText(::GetDlgItem(PageWith(request.dialog, IDC_PATH_FIELD), IDC_PATH_FIELD),
                                    path.c_str()));
        // Clicked after the path is typed, so the dialog's own OK step takes the text from the
        // field. The result set below reports the same ending to whoever opened the dialog.
        EXPECT_TRUE(TestClick(::GetDlgItem(request.dialog, IDOK)));
        answer.result = IDOK;
        return true;
    };
}

// Reads in binary so the bytes come back unchanged. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace

// Two output paths are in play: ToAvi puts "not this one.avi" into the document, then the export
// dialog is given "clip out.avi". Only the second may exist afterwards, which shows that the
// dialog's path replaced the earlier one. The written file is then checked against the settings
// made in ToAvi.
TEST(FeldanaConversion, TheDocumentIsWrittenAsAnAviWhileTheProgressShows)
{
    CProgramHome home(true);
    const std::string output = home.OutputFolder() + "/clip out.avi";
    std::string progressText;
    int exportDialogs = 0;
    RunProgram(
        [&](CFeldanaDialog& dialog)
        {
            OpenClip(dialog.GetDocument());
            ToAvi(dialog, home.OutputFolder() + "/not this one.avi");
            // The export dialog is answered inside this call, so the conversion is already running
            // when it returns.
            Choose(dialog.m_hWnd, MenuCommand(dialog.m_hWnd, {"File", "Export AVI..."}));
            ASSERT_TRUE(dialog.IsConverting());
            // What the export dialog took is the document's.
            EXPECT_EQ(std::string(dialog.GetDocument().GetOutputFile().GetFilePath()), output);
            HWND progress = dialog.GetProgressDialog().m_hWnd;
            ASSERT_TRUE(progress && ::IsWindowVisible(progress));
            // The window can be visible before its first text is set, so this waits for some text.
            // It is copied while the conversion runs, as the window is gone at the end.
            PumpUntil([&] { return !WindowText(::GetDlgItem(progress, IDC_PROGRESS_TEXT)).empty(); }, 10);
            progressText = WindowText(::GetDlgItem(progress, IDC_PROGRESS_TEXT));
            ASSERT_TRUE(Ended(dialog, 60));
            ExpectNothingRunning(dialog);
        },
        ExportThrough(output, &exportDialogs));
    EXPECT_EQ(exportDialogs, 1);
    EXPECT_FALSE(std::filesystem::exists(home.OutputFolder() + "/not this one.avi"));
    // Finding the text at position 0 means the line starts with it; what follows changes with the
    // progress and is not compared.
    EXPECT_EQ(progressText.rfind("Converting avi-mjpeg-pcm.avi... ", 0), 0u) << progressText;
    EXPECT_EQ(ProbeEntry(output, "format", "format_name"), "avi");
    EXPECT_EQ(ProbeEntry(output, "v", "codec_name"), "mjpeg");
    EXPECT_EQ(ProbeEntry(output, "v", "width,height"), "352\n288");
    EXPECT_EQ(ProbeEntry(output, "v", "avg_frame_rate"), "25/1");
    EXPECT_EQ(ProbeEntry(output, "a", "codec_name,sample_rate,channels"), "pcm_s16le\n22050\n2");
    // A tolerance is needed because the length depends on whole frames and sound blocks.
    EXPECT_NEAR(std::atof(ProbeEntry(output, "format", "duration").c_str()), 2.0, 0.2);
}

// Exports through the Export button, so two prompts are answered: the format list with entry 1,
// "Windows Media", and then the export dialog. The profile is set beforehand and the file's codecs
// are read back.
TEST(FeldanaConversion, TheDocumentIsWrittenAsAWmvOfItsProfile)
{
    CProgramHome home(true);
    const std::string output = home.OutputFolder() + "/clip.wmv";
    int exportDialogs = 0;
    RunProgram(
        [&](CFeldanaDialog& dialog)
        {
            OpenClip(dialog.GetDocument());
            CVideoType& type = dialog.GetDocument().GetVideoType();
            type.SetSplitterType(SplitterTypeWindowsMedia);
            // The cast holds only while the system object really is a CWindowsMediaSystem. A
            // missing system gives null, which the ASSERT below reports before the pointer is
            // used.
            CWmProfile* profile = CDirectShowSystem::sSystem
                                      ? static_cast<CWindowsMediaSystem*>(CDirectShowSystem::sSystem)
                                            ->FindCloseMatch(8, 300000, true, true)
                                      : nullptr;
            ASSERT_NE(profile, nullptr);
            // The same version the profile was searched with; the two have to agree.
            type.GetWmCodec().SetVersion(8);
            // The codec keeps the profile by name, not by pointer.
            type.GetWmCodec().SetProfile(profile->GetName());
            // The Export button, "Windows Media" chosen, the export dialog confirmed.
            EXPECT_TRUE(TestClick(::GetDlgItem(dialog.m_hWnd, IDC_BUTTON_EXPORT)));
            ASSERT_TRUE(dialog.IsConverting());
            ASSERT_TRUE(Ended(dialog, 60));
            ExpectNothingRunning(dialog);
        },
        ExportThrough(output, &exportDialogs, 1));
    EXPECT_EQ(exportDialogs, 1);
    // A .wmv file is an ASF container, and ffprobe calls the version 8 codecs wmv2 and wmav2.
    EXPECT_EQ(ProbeEntry(output, "format", "format_name"), "asf");
    EXPECT_EQ(ProbeEntry(output, "v", "codec_name"), "wmv2");
    EXPECT_EQ(ProbeEntry(output, "a", "codec_name"), "wmav2");
    EXPECT_NEAR(std::atof(ProbeEntry(output, "format", "duration").c_str()), 2.0, 0.3);
}

// Starts the same conversion twice over a file that already exists. No has to leave its text
// untouched and start nothing; Yes has to replace it.
TEST(FeldanaConversion, AnExistingOutputIsReplacedOnlyOnYes)
{
    CProgramHome home(true);
    const std::string output = home.OutputFolder() + "/kept.avi";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // program starts.
    std::ofstream(output) << "the user's own file";
    RunProgram(
        [&](CFeldanaDialog& dialog)
        {
            OpenClip(dialog.GetDocument());
            ToAvi(dialog, output);
            // Queued before the call because the question is asked inside StartConversion, which
            // does not return until it is answered.
            QueuePromptAnswer(EPromptKind::MessageBox, {IDNO, {}, 0});
            dialog.StartConversion();
            ExpectNothingRunning(dialog);
            EXPECT_EQ(Contents(output), "the user's own file");

            QueuePromptAnswer(EPromptKind::MessageBox, {IDYES, {}, 0});
            dialog.StartConversion();
            EXPECT_TRUE(dialog.IsConverting());
            ASSERT_TRUE(Ended(dialog, 60));
        });
    // The text file had no video stream, so a codec name here proves the replacement.
    EXPECT_EQ(ProbeEntry(output, "v", "codec_name"), "mjpeg");
}

// The prompt is answered with Cancel, which is not Yes and therefore keeps the file.
TEST(FeldanaConversion, TheOverwritePromptShowsTheFullPath)
{
    CProgramHome home(true);
    const std::string output = home.OutputFolder() + "/kept.avi";
    std::ofstream(output) << "the user's own file";
    const SProgramRun run = RunProgram(
        [&](CFeldanaDialog& dialog)
        {
            OpenClip(dialog.GetDocument());
            ToAvi(dialog, output);
            QueuePromptAnswer(EPromptKind::MessageBox, {IDCANCEL, {}, 0});
            dialog.StartConversion();
            ExpectNothingRunning(dialog);
        });
    // The first prompt is the main dialog itself, the second the question.
    ASSERT_EQ(run.prompts.size(), 2u);
    EXPECT_EQ(run.prompts[1].text, output + " already exists. Do you want to overwrite?");
    // The low four bits of the style hold the button set; the mask drops the icon and default
    // button bits.
    EXPECT_EQ(run.prompts[1].style & 0xF, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(Contents(output), "the user's own file");
}

// Two causes to end the same conversion meet: a completion sent by hand and a click on Cancel. The
// conversion has to end once, and neither request may carry over into the next conversion, which
// runs in the same dialog.
TEST(FeldanaConversion, CancelAndACompletionTogetherEndTheConversionOnce)
{
    CProgramHome home(true);
    const std::string first = home.OutputFolder() + "/cancelled.avi";
    const std::string second = home.OutputFolder() + "/after.avi";
    RunProgram(
        [&](CFeldanaDialog& dialog)
        {
            OpenClip(dialog.GetDocument(), true);
            ToAvi(dialog, first);
            dialog.StartConversion();
            ASSERT_TRUE(dialog.IsConverting());
            // Past 5 percent, about 1 of the 20 seconds, so the graph is really running and part
            // of the file is written when it is stopped.
            ASSERT_TRUE(PumpUntil([&] { return dialog.GetConverter().GetProgress() > 0.05; }, 30));
            // The completion arrives while the progress window is open, and the user clicks Cancel.
            LONG handled = 0;
            // Sent while most of the input is still to come, so this completion cannot be the
            // graph's own.
            dialog.GetConverter().Broadcast(MessageGraphComplete, &handled, nullptr);
            EXPECT_TRUE(TestClick(::GetDlgItem(dialog.GetProgressDialog().m_hWnd, IDCANCEL)));
            ASSERT_TRUE(Ended(dialog, 10));
            // Gives a second end still waiting in the queue the chance to arrive before the check.
            TestProcessEvents(50);
            ExpectNothingRunning(dialog);

            // The next conversion is not ended by what was asked of the last one.
            OpenClip(dialog.GetDocument());
            dialog.GetDocument().GetOutputFile().SetFilePath(second.c_str());
            dialog.StartConversion();
            ASSERT_TRUE(dialog.IsConverting());
            ASSERT_TRUE(Ended(dialog, 60));
            ExpectNothingRunning(dialog);
        });
    // Cut short: less than the input's 20 seconds.
    EXPECT_LT(std::atof(ProbeEntry(first, "format", "duration").c_str()), 15.0);
    // The whole 2 seconds: a stop left over from the cancelled run would have cut this one short.
    EXPECT_NEAR(std::atof(ProbeEntry(second, "format", "duration").c_str()), 2.0, 0.2);
}

// Runs two failures through StartConversion. When the output cannot be made, the input is still
// good, so its path stays and the preview gets its graph back. When the input has gone, the path
// is cleared and the preview has no graph. Neither case shows a message.
TEST(FeldanaConversion, AGraphThatCannotBeBuiltBringsThePreviewBackOrClearsTheInput)
{
    struct SCase
    {
        const char* what;
        bool inputGone; // else the output's folder cannot be made
    };
    const SCase cases[] = {{"an output folder that cannot be made", false}, {"the input gone", true}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Created inside the loop, so each case starts with a home of its own.
        CProgramHome home(true);
        // A copy, since one case deletes it and the shared clip has to stay for the other tests.
        const std::string input = CopyClip(home, "avi-mjpeg-pcm.avi", "clip.avi");
        // Nothing can be created under /proc, whatever rights the test runs with, so this folder
        // fails on every machine.
        const std::string output =
            c.inputGone ? home.OutputFolder() + "/never.avi" : std::string("/proc/no/such/folder/never.avi");
        const SProgramRun run = RunProgram(
            [&](CFeldanaDialog& dialog)
            {
                CConvertVideo& document = dialog.GetDocument();
                document.GetInputFile().SetFilePath(input.c_str());
                ToAvi(dialog, output);
                // Removed only after the document has taken the path, so the loss is first met
                // when the conversion builds its graph.
                if (c.inputGone)
                    std::filesystem::remove(input);
                dialog.StartConversion();
                ExpectNothingRunning(dialog);
                if (c.inputGone)
                {
                    EXPECT_TRUE(document.GetInputFile().GetFilePath().IsEmpty());
                    EXPECT_EQ(dialog.GetPreview().GetAdministrator().GetGraph(), nullptr);
                }
                else
                {
                    EXPECT_EQ(std::string(document.GetInputFile().GetFilePath()), input);
                    EXPECT_NE(dialog.GetPreview().GetAdministrator().GetGraph(), nullptr);
                }
            });
        // No message: only the main dialog was shown.
        EXPECT_EQ(run.prompts.size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

// Compares pictures of the preview: empty, with the clip open, and after a conversion. The preview
// gives up its graph for the conversion and has to return to the same first picture.
TEST(FeldanaConversion, AfterAConversionThePreviewShowsTheInputAgain)
{
    CProgramHome home(true);
    std::string before, after, empty;
    RunProgram(
        [&](CFeldanaDialog& dialog)
        {
            // Taken before any file is open, as the measure of a blank window.
            empty = PreviewPicture(dialog, home);
            OpenClip(dialog.GetDocument());
            ToAvi(dialog, home.OutputFolder() + "/again.avi");
            before = PreviewPicture(dialog, home);
            CFileAdjustedPlaybackAdministrator& preview = dialog.GetPreview().GetAdministrator();
            dialog.StartConversion();
            ASSERT_TRUE(dialog.IsConverting());
            // One graph at a time.
            EXPECT_EQ(preview.GetGraph(), nullptr);
            ASSERT_TRUE(Ended(dialog, 60));
            ASSERT_NE(preview.GetGraph(), nullptr);
            // The graph exists again before it has finished pausing, and the picture is taken only
            // once it has.
            EXPECT_TRUE(PumpUntil([&] { return preview.IsPaused(); }, 10));
            after = PreviewPicture(dialog, home);
        });
    ASSERT_FALSE(before.empty());
    // The first picture, not the empty window.
    EXPECT_GT(MeanDifference(before, empty), 10);
    // Close but not equal is enough here; the comparison with the empty window rules out two blank
    // pictures that match.
    EXPECT_LT(MeanDifference(after, before), 3);
}
