/*
 * Fills a list with the files of a media batch and lets the user add, remove, play and open them.
 * Files from the prompter, a drop or an imported path reach the subclass's AddFile, which opens
 * each one in the administrator and adds an item only if the wanted sound or picture is found. The
 * same administrator plays the selected item, so probing ends a playback first. The audio and
 * video lists share this work and differ in columns, prompter types and the stream they demand.
 * Rows listen to their item's output file, so that a new path shows up in the list.
 */
#include "mediapanels/MediaBatchListControl.h"

#include "mediapanels/BatchListImport.h"
#include "mediapanels/BatchListResource.h"
#include "mediapanels/DirectShowBridge.h"

#include "graphkit/FilePlaybackAdministrator.h"
#include "mediamodel/MediaBatch.h"
#include "mediamodel/ModelCodes.h"

#include "corekit/PointerList.h"
#include "corekit/TimecodeUtils.h"
#include "ui/afx/App.h"
#include "ui/CommCtrl.h"
#include "ui/WinUser.h"
#include "uikit/FilePrompter.h"
#include "uikit/FilePrompterTypes.h"
#include "uikit/Registry.h"
#include "uikit/ShellUtils.h"
#include "win32/NumberText.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CMediaBatchListControl, CObjectListControl)
ON_WM_CREATE()
ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemchanged)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblclk)
ON_WM_DROPFILES()
END_MESSAGE_MAP()

namespace
{
CMediaBatch* BatchOf(CPersistObject* object)
{
    // Null and objects of another type both give null, so callers test the result before using the
    // batch.
    return dynamic_cast<CMediaBatch*>(object);
}

// The item of the first selected row, or null.
CAudioReader* SelectedItem(CObjectDisplay& list)
{
    // A selected row whose object is not a CAudioReader gives null too, just as an empty selection
    // does.
    CObjectDisplay* row = list.GetSelection();
    return row ? dynamic_cast<CAudioReader*>(row->GetObjectA()) : nullptr;
}

const char* const kAudioHeading = "The following files do not contain recognizable audio:\n";
const char* const kVideoHeading = "The following files do not contain recognizable video:\n";
} // namespace

CMediaBatchListControl::CMediaBatchListControl()
{
    std::memset(mTipBuffer, 0, sizeof(mTipBuffer));
}

CMediaBatchListControl::~CMediaBatchListControl() = default;

CPersistList* CMediaBatchListControl::GetList(CPersistObject* object)
{
    CMediaBatch* batch = BatchOf(object);
    return batch ? batch->GetFiles() : nullptr;
}

CObjectDisplay* CMediaBatchListControl::CreateChildDisplay(CPersistObject* /*object*/)
{
    // The row type matters: this display listens to the item's output file, which column 1 shows.
    return new CMediaBatchListDisplay(this);
}

// The base class accepts no file; the audio and video lists override this with the stream they
// require.
bool CMediaBatchListControl::AddFile(const char* /*path*/)
{
    return false;
}

void CMediaBatchListControl::InformRejectedFiles(CPointerList* /*rejected*/) {}

void CMediaBatchListControl::FillFilePrompter(CFilePrompter& /*prompter*/) {}

bool CMediaBatchListControl::ProbeAndAdd(const char* path, bool wantVideo)
{
    CMediaBatch* batch = BatchOf(GetObjectA());
    if (!mAdministrator || !batch || !path)
        return false;
    // The administrator is shared with playback, so a file being played is stopped and released
    // before another path is set.
    Stop();
    mAdministrator->SetFilePath(path);
    // Types set for an earlier file, such as by Play, are cleared so that they do not carry over
    // to this one.
    mAdministrator->SetSplitterType(SplitterTypeNone);
    mAdministrator->SetVideoType(EVideoType(0));
    mAdministrator->SetAudioType(EAudioType(0));
    // Both streams are requested even though one decides, because the item describes both: the
    // video list has an audio column, and the audio list picks its image by the video type.
    mAdministrator->SetWantVideo(true);
    mAdministrator->SetWantAudio(true);
    if (!mAdministrator->Create())
        return false;
    bool added = false;
    // A film with sound therefore passes in an audio list, while a silent one is rejected there.
    if (wantVideo ? mAdministrator->HasVideo() : mAdministrator->HasAudio())
    {
        // Video lists use CAudioReader for their items as well.
        auto* item = new CAudioReader;
        UDirectShowBridge::Apply(*mAdministrator, *item);
        // On success the batch keeps the item; if it refuses, the item still belongs to this
        // method and is deleted here.
        added = batch->AddFile(item);
        if (!added)
            delete item;
    }
    // Release comes last because the stream tests and Apply read from the administrator.
    mAdministrator->Release();
    // Pending changes are painted at once, so a long import shows its progress without waiting for
    // the message loop.
    UpdateWindow();
    return added;
}

void CMediaBatchListControl::ImportPath(CPointerList* paths, CPointerList* rejected)
{
    // AddFile is virtual, so the lambda applies the check of the actual list; the same holds for
    // the other imports.
    UBatchListImport::ImportPath(paths, rejected, [this](const char* path) { return AddFile(path); });
}

void CMediaBatchListControl::ImportPath(CPath* path, CPointerList* rejected)
{
    UBatchListImport::ImportPath(path, rejected, [this](const char* file) { return AddFile(file); });
}

void CMediaBatchListControl::ImportPath(CDirectoryPath* folder, CPointerList* rejected)
{
    UBatchListImport::ImportPath(folder, rejected, [this](const char* path) { return AddFile(path); });
}

void CMediaBatchListControl::ImportPath(CFilePath* file, CPointerList* rejected)
{
    UBatchListImport::ImportPath(file, rejected, [this](const char* path) { return AddFile(path); });
}

void CMediaBatchListControl::Add()
{
    // Without an administrator no file could be probed, so the prompter is not shown.
    if (!mAdministrator)
        return;
    Stop();
    // Declared before the prompter, which gets its address, so that it is destroyed after it.
    CRegistry filterIndex("Open", "File Type");
    CFilePrompter prompter(&filterIndex);
    FillFilePrompter(prompter);
    if (prompter.PromptOpen(true))
        UBatchListImport::ImportChosenFiles(
            prompter, [this](const char* path) { return AddFile(path); },
            [this](CPointerList* rejected) { InformRejectedFiles(rejected); });
}

void CMediaBatchListControl::Remove()
{
    CMediaBatch* batch = BatchOf(GetObjectA());
    if (!batch)
        return;
    // Items are collected before the first one is removed, because removing an item may take its
    // row away and leave the row pointers stale.
    CPointerList rows;
    GetSelection(rows);
    CPointerList items;
    for (int i = 0; i < rows.GetItemCount(); ++i)
        items.Add(static_cast<CObjectDisplay*>(rows.GetAt(i))->GetObjectA());
    for (int i = 0; i < items.GetItemCount(); ++i)
        if (auto* item = dynamic_cast<CAudioReader*>(static_cast<CPersistObject*>(items.GetAt(i))))
        {
            // RemoveFile only takes the item off the batch; deleting it is left to the caller, and
            // must come second.
            batch->RemoveFile(item);
            delete item;
        }
}

void CMediaBatchListControl::Clear()
{
    CMediaBatch* batch = BatchOf(GetObjectA());
    if (!batch)
        return;
    // Dropping the selection first lets OnItemchanged stop a selected file that is playing while
    // its item still exists.
    SelectAll(false);
    // Counting down keeps the remaining indexes valid as files go: three files are removed as 2,
    // 1, 0.
    for (int i = batch->GetFileCount() - 1; i >= 0; --i)
    {
        CAudioReader* item = batch->GetFile(i);
        batch->RemoveFile(item);
        delete item;
    }
}

void CMediaBatchListControl::Play()
{
    if (!mAdministrator)
        return;
    // When stopped, the selected item is set up anew and started; when paused, playback resumes
    // whatever row is selected; while playing, the call does nothing.
    if (mAdministrator->IsStopped())
    {
        CAudioReader* item = SelectedItem(*this);
        if (!item)
        {
            AfxMessageBox("Please select a file to play.", MB_OK);
            return;
        }
        UDirectShowBridge::Apply(*item, *mAdministrator, false);
        if (!mAdministrator->Create())
            return;
        mAdministrator->Play();
    }
    else if (mAdministrator->IsPaused())
        mAdministrator->Play();
}

void CMediaBatchListControl::Pause()
{
    if (mAdministrator)
        mAdministrator->Pause();
}

void CMediaBatchListControl::Stop()
{
    if (!mAdministrator)
        return;
    // Releasing after the stop means that the next Play has to create its playback again.
    mAdministrator->Stop();
    mAdministrator->Release();
}

void CMediaBatchListControl::ShellOpen()
{
    if (CAudioReader* item = SelectedItem(*this))
        UShellUtils::Open(item->GetInputFile().GetFilePath());
}

void CMediaBatchListControl::OnDblclk(NMHDR* /*header*/, LRESULT* result)
{
    ShellOpen();
    *result = 0;
}

void CMediaBatchListControl::OnItemchanged(NMHDR* header, LRESULT* result)
{
    auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    // The row of the file playing is deselected: the playback stops.
    if ((change->uChanged & LVIF_STATE) && (change->uOldState & LVIS_SELECTED) && mAdministrator)
        if (auto* row = reinterpret_cast<CObjectDisplay*>(GetItemData(change->iItem)))
            if (auto* item = dynamic_cast<CAudioReader*>(row->GetObjectA()))
                if (std::strcmp(mAdministrator->GetFilePath(), item->GetInputFile().GetFilePath()) == 0)
                    Stop();
    // The base class needs this notice as well, whether or not playback was stopped.
    CObjectListControl::OnItemchanged(header, result);
}

int CMediaBatchListControl::OnCreate(LPCREATESTRUCT cs)
{
    // A result of -1 makes Windows abandon the creation of the window, so a failure of the base
    // class is passed on.
    if (CObjectListControl::OnCreate(cs) == -1)
        return -1;
    // Without this call the window gets no WM_DROPFILES and OnDropFiles would not run.
    DragAcceptFiles(TRUE);
    EnableToolTips(TRUE);
    return 0;
}

void CMediaBatchListControl::OnDropFiles(HDROP drop)
{
    UBatchListImport::ImportDroppedFiles(
        drop, [this](const char* path) { return AddFile(path); },
        [this](CPointerList* rejected) { InformRejectedFiles(rejected); });
    Default();
}

CString CMediaBatchListControl::GetCellText(CPersistObject* object, int column, bool forTip, bool videoList)
{
    // Both lists share this method. Columns 0 to 2 mean the same in each; from 3 on, videoList
    // decides what a column holds.
    auto* item = dynamic_cast<CAudioReader*>(object);
    if (!item)
        return "Error";
    const CVideoInput& input = item->GetVideoInput();
    const CAudioInfo& audio = input.GetAudioInfo();
    // The returned CString takes its own copy of this local buffer.
    char text[64] = {};
    switch (column)
    {
        case 0:
            // The tip gives the full path, since the cell shows just the name.
            return forTip ? item->GetInputFile().GetFilePath() : item->GetInputFile().GetFileNameOnly();
        case 1:
            return item->GetOutputFile().GetFileNameOnly();
        case 2:
            UTimecodeUtils::Format(input.GetDuration(), text);
            return text;
        case 3:
            // A video row reads like "720x480", an audio row gives the plain rate, such as
            // "48000".
            if (videoList)
                UNumberText::Format(text, sizeof(text), "%dx%d", input.GetVideoInfo().GetWidth(),
                                    input.GetVideoInfo().GetHeight());
            else
                UNumberText::Format(text, sizeof(text), "%d", static_cast<int>(audio.GetSampleRate()));
            return text;
        case 4:
            if (videoList)
            {
                if (audio.GetAudioType() == 1)
                    return "None";
                // A rate of 44100 becomes "44.10khz".
                UNumberText::Format(text, sizeof(text), "%.2fkhz", audio.GetSampleRate() * 0.001);
                return text;
            }
            return audio.GetChannelCount() == 2 ? "Stereo" : "Mono";
        case 5:
            // The video list creates columns 0 to 4 only, so it has nothing to show here.
            if (videoList)
                return "Error";
            UNumberText::Format(text, sizeof(text), "%d bits", audio.GetBitsPerSample());
            return text;
        default:
            return "Error";
    }
}

namespace
{
LONG MediaImage(CPersistObject* object)
{
    auto* item = dynamic_cast<CAudioReader*>(object);
    // The && binds tighter than the ?:, so an object that is no CAudioReader gives image 0, like a
    // file without video.
    return item && item->GetVideoInput().GetVideoInfo().GetVideoType() != VideoTypeNone ? 1 : 0;
}
} // namespace

CAudioBatchListControl::~CAudioBatchListControl() = default;

void CAudioBatchListControl::CreateListHeaders()
{
    // The column numbers must agree with the cases in GetCellText, here those for videoList false.
    InsertColumn(0, "Convert from", LVCFMT_LEFT, 160);
    InsertColumn(1, "Convert to", LVCFMT_LEFT, 160);
    InsertColumn(2, "Duration", LVCFMT_LEFT, 80);
    InsertColumn(3, "Sample Rate", LVCFMT_LEFT, 80);
    InsertColumn(4, "Channel", LVCFMT_LEFT, 80);
    InsertColumn(5, "Resolution", LVCFMT_LEFT, 80);
}

unsigned CAudioBatchListControl::GetImageListResource(int& width, int& height)
{
    width = 16;
    height = 15;
    return IDB_MEDIA_FILE_STRIP;
}

CString CAudioBatchListControl::GetObjectText(CPersistObject* object, int column, bool forTip)
{
    return GetCellText(object, column, forTip, false);
}

LONG CAudioBatchListControl::GetObjectImage(CPersistObject* object)
{
    return MediaImage(object);
}

bool CAudioBatchListControl::AddFile(const char* path)
{
    // False demands sound; a picture in the file is no reason to reject it.
    return ProbeAndAdd(path, false);
}

void CAudioBatchListControl::InformRejectedFiles(CPointerList* rejected)
{
    UBatchListImport::InformRejectedFiles(rejected, kAudioHeading);
}

void CAudioBatchListControl::FillFilePrompter(CFilePrompter& prompter)
{
    UFilePrompterTypes::FillOpenPrompter(&prompter, 3, 2);
}

CVideoBatchListControl::~CVideoBatchListControl() = default;

void CVideoBatchListControl::CreateListHeaders()
{
    // These follow the videoList cases of GetCellText: column 3 is the frame size and column 4 the
    // sample rate or "None".
    InsertColumn(0, "Convert from", LVCFMT_LEFT, 160);
    InsertColumn(1, "Convert to", LVCFMT_LEFT, 160);
    InsertColumn(2, "Duration", LVCFMT_LEFT, 70);
    InsertColumn(3, "Size", LVCFMT_LEFT, 60);
    InsertColumn(4, "Audio", LVCFMT_LEFT, 80);
}

unsigned CVideoBatchListControl::GetImageListResource(int& width, int& height)
{
    width = 16;
    height = 15;
    return IDB_MEDIA_FILE_STRIP;
}

CString CVideoBatchListControl::GetObjectText(CPersistObject* object, int column, bool forTip)
{
    return GetCellText(object, column, forTip, true);
}

LONG CVideoBatchListControl::GetObjectImage(CPersistObject* object)
{
    return MediaImage(object);
}

bool CVideoBatchListControl::AddFile(const char* path)
{
    // True demands a picture, so a file with sound alone is reported under the video heading.
    return ProbeAndAdd(path, true);
}

void CVideoBatchListControl::InformRejectedFiles(CPointerList* rejected)
{
    UBatchListImport::InformRejectedFiles(rejected, kVideoHeading);
}

void CVideoBatchListControl::FillFilePrompter(CFilePrompter& prompter)
{
    UFilePrompterTypes::FillOpenPrompter(&prompter, 1, 1);
}

CMediaBatchListDisplay::~CMediaBatchListDisplay() = default;

bool CMediaBatchListDisplay::ListenToMessage(LONG msg, const void* a, const void* b)
{
    // An item deleted before its row: its output file is not to be let go of again.
    if (msg == MessageBroadcasterGone && a == mOutputFile)
        mOutputFile = nullptr;
    return CObjectListDisplay::ListenToMessage(msg, a, b);
}

bool CMediaBatchListDisplay::SetObject(CPersistObject* object)
{
    if (!CObjectListDisplay::SetObject(object))
        return false;
    // The row leaves the old output file before joining the new one; otherwise paths changed on an
    // item it no longer shows would still reach it.
    if (mOutputFile)
        mOutputFile->RemoveListener(this);
    // Cleared even when the new object is no CAudioReader, so that a later call does not leave the
    // old file a second time.
    mOutputFile = nullptr;
    if (auto* item = dynamic_cast<CAudioReader*>(object))
    {
        mOutputFile = &item->GetOutputFile();
        mOutputFile->AddListener(this);
    }
    return true;
}

bool CMediaBatchListDisplay::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    if (code == NotifyPersistFileFilePath)
    {
        // Column 1 is taken from this path, so the row has to be shown again.
        DisplayChanged(this);
        return true;
    }
    return CListener::Respond(code, sender, value1, value2);
}
