/*
 * Keeps one video type's container, the combo that offers it and the visibility of the codec
 * panels in step. A user's choice goes from the combo through EnterSplitterType into the type; a
 * change of the type comes back through Respond to ReflectSplitterType, which sets the combo and
 * the panels. The two entry tables both fill the combo and translate its index, so a combo index
 * has to equal a table index. Combo and panels are borrowed pointers that may be missing or not
 * yet have a window, so they are tested before use.
 */
#include "mediapanels/VideoTypeController.h"

#include "mediapanels/AudioCodecPanel.h"
#include "mediapanels/ControllerUtils.h"
#include "mediapanels/VideoCodecPanel.h"
#include "mediapanels/WindowsMediaPanel.h"

#include "corekit/StringBuffer.h"
#include "mediamodel/AudioType.h"
#include "mediamodel/MediaTypes.h"
#include "mediamodel/ModelCodes.h"
#include "mediamodel/VideoType.h"
#include "uikit/ExpandPanel.h"

#include <iterator>

namespace
{
struct SContainerEntry
{
    const char* text;
    LONG container;
};

// The entries by index: the mapping needs the list to keep the order they are added in (in video mode an
// alphabetically sorted list has it too).
const SContainerEntry kVideoEntries[] = {{"AVI", SplitterTypeAvi}, {"WMV", SplitterTypeWindowsMedia}};
// An index means something only together with the mode: Windows Media is entry 1 of the video list
// but entry 2 here, and AVI is 0 there and 3 here.
const SContainerEntry kAudioEntries[] = {{"WAV - Uncompressed", SplitterTypeWav},
                                         {"MP3 - MPEG Layer3", SplitterTypeMpeg1},
                                         {"WMA - Windows Media Audio", SplitterTypeWindowsMedia},
                                         {"AVI (Audio Only)", SplitterTypeAvi}};

// Taking the array by reference lets the compiler supply N, so a table can grow without a count to
// maintain. A container that is not in the table gives -1, as SplitterTypeMpeg1 does with the
// video entries.
template <size_t N>
int IndexOf(const SContainerEntry (&entries)[N], LONG container)
{
    for (size_t i = 0; i < N; ++i)
        if (entries[i].container == container)
            return static_cast<int>(i);
    return -1;
}

// "name" and the panel's summary with a blank between; the name alone without the panel.
char* Summary(const char* name, CPanel* panel, bool& ok)
{
    CString text = name;
    if (panel)
    {
        text += " ";
        text += panel->GetDetailedText(ok);
    }
    // The CString dies when this function returns, so its characters are handed to UStringBuffer
    // instead of being returned directly.
    return UStringBuffer::Text(text);
}
} // namespace

CVideoTypeController::CVideoTypeController(bool audioMode) : mAudioMode(audioMode) {}

void CVideoTypeController::SetVideoType(CVideoType* videoType)
{
    // A null type can be given too: the combo is then still filled, but ReflectSplitterType stops
    // early and leaves the panels as they are.
    if (UControllerUtils::Bind(this, mVideoType, videoType))
        Refresh();
}

void CVideoTypeController::SetControls(CComboBox* splitterTypeCombo)
{
    // Only stored: the combo stays as it is until Refresh fills it and sets its selection.
    mSplitterTypeCombo = splitterTypeCombo;
}

void CVideoTypeController::SetExpandPanels(CExpandPanel* videoExpandPanel, CVideoCodecPanel* videoPanel,
                                           CExpandPanel* audioExpandPanel, CAudioCodecPanel* audioPanel,
                                           CWindowsMediaPanel* windowsMediaPanel)
{
    mVideoExpandPanel = videoExpandPanel;
    mVideoPanel = videoPanel;
    mAudioExpandPanel = audioExpandPanel;
    mAudioPanel = audioPanel;
    mWindowsMediaPanel = windowsMediaPanel;
    // Reflecting at once gives the right visibility to panels handed over after the type was
    // bound.
    ReflectSplitterType();
}

// For owners without expanding sections: the video panel and both expand panels keep the values
// they had.
void CVideoTypeController::SetWindows(CAudioCodecPanel* audioPanel, CWindowsMediaPanel* windowsMediaPanel)
{
    mAudioPanel = audioPanel;
    mWindowsMediaPanel = windowsMediaPanel;
    ReflectSplitterType();
}

void CVideoTypeController::PopulateSplitterTypeCombo()
{
    if (!mSplitterTypeCombo)
        return;
    // Clearing first keeps a second call from doubling the entries. It also drops the selection,
    // so ReflectSplitterType has to follow.
    mSplitterTypeCombo->ResetContent();
    if (mAudioMode)
        for (const SContainerEntry& entry : kAudioEntries)
            mSplitterTypeCombo->AddString(entry.text);
    else
        for (const SContainerEntry& entry : kVideoEntries)
            mSplitterTypeCombo->AddString(entry.text);
}

void CVideoTypeController::ReflectSplitterType()
{
    if (!mVideoType)
        return;
    const LONG container = mVideoType->GetSplitterType();
    const bool avi = container == SplitterTypeAvi;
    const bool windowsMedia = container == SplitterTypeWindowsMedia;
    if (mAudioMode)
    {
        // A container off the audio list gives -1, which clears the combo's selection. Video mode
        // below leaves the selection alone instead.
        if (mSplitterTypeCombo)
            mSplitterTypeCombo->SetCurSel(IndexOf(kAudioEntries, container));
        // The panel object can exist before its window does, and showing or hiding needs the
        // window.
        if (mAudioPanel && mAudioPanel->m_hWnd)
        {
            mAudioPanel->ShowCompressorChoice(avi);
            UControllerUtils::Show(mAudioPanel, !windowsMedia);
        }
    }
    else
    {
        // For SplitterTypeWindowsMedia the index is 1, both expanding sections are hidden and the
        // Windows Media panel is shown further down.
        const int index = IndexOf(kVideoEntries, container);
        if (mSplitterTypeCombo && index >= 0)
            mSplitterTypeCombo->SetCurSel(index);
        if (mAudioPanel && mAudioPanel->m_hWnd)
            mAudioPanel->ShowCompressorChoice(avi);
        if (mVideoExpandPanel && mVideoExpandPanel->m_hWnd)
            UControllerUtils::Show(mVideoExpandPanel, avi);
        if (mAudioExpandPanel && mAudioExpandPanel->m_hWnd)
            UControllerUtils::Show(mAudioExpandPanel, avi);
    }
    if (mWindowsMediaPanel && mWindowsMediaPanel->m_hWnd)
        UControllerUtils::Show(mWindowsMediaPanel, windowsMedia);
}

void CVideoTypeController::EnterSplitterType()
{
    if (mVideoType && mSplitterTypeCombo)
    {
        // With nothing selected GetCurSel gives -1, which the range test rejects. In audio mode
        // index 1 gives SplitterTypeMpeg1.
        const int index = mSplitterTypeCombo->GetCurSel();
        const int count = mAudioMode ? static_cast<int>(std::size(kAudioEntries))
                                     : static_cast<int>(std::size(kVideoEntries));
        if (index >= 0 && index < count)
            mVideoType->SetSplitterType(mAudioMode ? kAudioEntries[index].container
                                                   : kVideoEntries[index].container);
    }
    // Runs even when nothing was entered, so the panels follow the container the type really holds
    // and not what the combo suggests.
    ReflectSplitterType();
}

bool CVideoTypeController::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    // The code alone decides; the new container is read from the bound type, not from the values
    // passed along.
    if (code == NotifyMediaInfoSplitterType)
    {
        ReflectSplitterType();
        return true;
    }
    return CObjectController::Respond(code, sender, value1, value2);
}

void CVideoTypeController::Refresh()
{
    PopulateSplitterTypeCombo();
    ReflectSplitterType();
}

char* CVideoTypeController::GetText(bool& ok)
{
    if (!mVideoType)
        return UStringBuffer::Text("");
    // In audio mode an MP3 output reads "MP3", a blank and the audio panel's text. Containers the
    // mode has no name for give an empty text and leave ok untouched. For AVI in video mode only
    // the video panel's summary is used, not the audio panel's.
    switch (mVideoType->GetSplitterType())
    {
        case SplitterTypeAvi:
            return mAudioMode ? Summary("AVI", mAudioPanel, ok) : Summary("AVI", mVideoPanel, ok);
        case SplitterTypeWindowsMedia:
            return Summary(mAudioMode ? "WMA" : "WMV", mWindowsMediaPanel, ok);
        case SplitterTypeMpeg1:
            return mAudioMode ? Summary("MP3", mAudioPanel, ok) : UStringBuffer::Text("");
        case SplitterTypeWav:
            return mAudioMode ? Summary("WAV", mAudioPanel, ok) : UStringBuffer::Text("");
        case SplitterTypeOgg:
            return mAudioMode ? Summary("OGG", mWindowsMediaPanel, ok) : UStringBuffer::Text("");
        default:
            return UStringBuffer::Text("");
    }
}
