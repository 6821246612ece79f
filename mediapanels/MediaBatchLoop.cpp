/*
 * Runs a batch through one administrator, item after item, and keeps the state of the run: the
 * current item, the durations behind the progress, and the failed items. Start resets that state
 * before it hands over to CDirectShowLoop, NextItem advances, and ProcessItemWith checks the item,
 * copies its settings into the administrator and plays it. The audio and video loops differ in the
 * administrator they create and in the types they pass to that template. Batch and items are
 * borrowed, so they must stay alive during the run.
 */
#include "mediapanels/MediaBatchLoop.h"

#include "mediapanels/DirectShowBridge.h"

#include "graphkit/AudioWriterAdministrator.h"
#include "graphkit/VideoWriterAdministrator.h"
#include "mediamodel/MediaBatch.h"

#include "corekit/StringBuffer.h"
#include "ui/afx/App.h"
#include "ui/WinUser.h"
#include "uikit/CursorGuards.h"
#include "win32/NumberText.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace
{
// Whether writing out would write over in: the same name, or another name of the same file.
bool IsSameFile(const char* in, const char* out)
{
    // Equal text settles the matter without the disk, so it also holds for a path that does not
    // exist.
    if (std::string(in) == out)
        return true;
    // With an error code the call does not throw. An output that does not exist yet gives false,
    // which reads as a different file.
    std::error_code error;
    return std::filesystem::equivalent(in, out, error);
}
} // namespace

CMediaBatchLoop::~CMediaBatchLoop() = default;

bool CMediaBatchLoop::Start()
{
    mFailedItems.RemoveAll();
    StartProgress();
    // A null current item makes NextItem begin at index 0, so this must be reset before the base
    // class starts the run.
    mCurrentItem = nullptr;
    mTotalDuration = 0;
    mDoneDuration = 0;
    if (mBatch)
        for (int i = 0; i < mBatch->GetFileCount(); ++i)
            if (CAudioReader* item = mBatch->GetFile(i))
                mTotalDuration += item->GetVideoInput().GetDuration();
    mOverwritePrompter.Reset();
    return CDirectShowLoop::Start();
}

void CMediaBatchLoop::Cancel()
{
    CDirectShowLoop::Cancel();
    mFailedItems.RemoveAll();
}

bool CMediaBatchLoop::NextItem()
{
    if (!mBatch)
        return false;
    int next = 0;
    // The item being left counts as done whether it was converted or failed; otherwise the
    // progress would fall short after a failure.
    if (mCurrentItem)
    {
        mDoneDuration += mCurrentItem->GetVideoInput().GetDuration();
        next = mBatch->GetFileIndex(mCurrentItem) + 1;
    }
    // The index after the last item is expected to give null, which ends the run. A further call
    // would begin again at index 0.
    mCurrentItem = mBatch->GetFile(next);
    return mCurrentItem != nullptr;
}

void CMediaBatchLoop::FailItem()
{
    // The pointer is kept until FinishLoop reads the item's input path, so a failed item must not
    // be deleted before then.
    if (mCurrentItem)
        mFailedItems.Add(mCurrentItem);
}

void CMediaBatchLoop::FinishLoop()
{
    if (mFailedItems.GetItemCount() > 0)
    {
        std::string message = "The following files are not converted. Please make sure they exist, and the "
                              "input file name is different from the output file name.\n";
        for (int i = 0; i < mFailedItems.GetItemCount(); ++i)
        {
            // The list holds untyped pointers; the cast is right because FailItem adds nothing but
            // CAudioReader pointers.
            message += static_cast<const char*>(
                static_cast<CAudioReader*>(mFailedItems.GetAt(i))->GetInputFile().GetFilePath());
            message += "\n";
        }
        AfxMessageBox(message.c_str(), MB_OK);
    }
    mFailedItems.RemoveAll();
}

bool CMediaBatchLoop::ValidateFileItem()
{
    if (!mCurrentItem || !mBatch)
        return false;
    // Where the bridge has the item written, so the file asked about is the one that would be replaced.
    const CString output = mBatch->GetItemOutputPath(*mCurrentItem);
    const CString& input = mCurrentItem->GetInputFile().GetFilePath();
    // Checked before the overwrite question, since a consent given there would let the conversion
    // write over its own source.
    if (IsSameFile(input, output))
        return false;
    std::error_code error;
    // A failed query counts as no existing file, so no question is asked and the item goes ahead.
    if (std::filesystem::exists(static_cast<const char*>(output), error))
    {
        std::string question =
            "The file " + std::string(output) + " already exists. Do you want to overwrite?";
        return mOverwritePrompter.Prompt(question.c_str());
    }
    return true;
}

bool CMediaBatchLoop::IsLastItem()
{
    if (!mBatch || !mCurrentItem)
        return false;
    return mBatch->GetFileIndex(mCurrentItem) + 1 == mBatch->GetFileCount();
}

char* CMediaBatchLoop::GetText()
{
    if (!mBatch || !mCurrentItem)
        return UStringBuffer::Text("");
    const int count = mBatch->GetFileCount();
    // Copied into a string of its own, so the message does not depend on how long the returned
    // buffer stays valid.
    const std::string estimate = GetEstimateTime();
    const std::string text =
        UNumberText::ToText("Converting %d out of %d file%s... %s", mBatch->GetFileIndex(mCurrentItem) + 1,
                            count, count > 1 ? "s" : "", estimate.c_str());
    return UStringBuffer::Text(text.c_str());
}

char* CMediaBatchLoop::GetEstimateTime()
{
    if (IsLastItem())
        if (auto* item = dynamic_cast<CWindowsProgressAction*>(GetChildAction()))
            return item->GetEstimateTime();
    return CWindowsProgressAction::GetEstimateTime();
}

// Weights items by duration, not by number. With 120 seconds in total, 60 done and a 30 second
// item half converted, the result is (0.5 * 30 + 60) / 120 = 0.625.
double CMediaBatchLoop::GetBatchProgress(CProgressAction* item)
{
    // Written as a negation so that a NaN total is caught along with zero, before the division.
    if (!(mTotalDuration > 0))
        return 0;
    if (item && mCurrentItem)
        return (item->GetProgress() * mCurrentItem->GetVideoInput().GetDuration() + mDoneDuration) /
               mTotalDuration;
    return mDoneDuration / mTotalDuration;
}

// Defined in this source file because the two ProcessItem methods below are its users. A wrong
// administrator or batch type ends in false before the user is asked anything.
template <class TBatch, class TAdministrator>
bool CMediaBatchLoop::ProcessItemWith()
{
    auto* administrator = dynamic_cast<TAdministrator*>(mAdministrator);
    auto* batch = dynamic_cast<TBatch*>(mBatch);
    if (!administrator || !batch || !mCurrentItem || !ValidateFileItem())
        return false;
    {
        // The inner scope ends the wait cursor before the graph is created and played.
        StWaitCursor wait;
        UDirectShowBridge::Apply(*batch, *mCurrentItem, *administrator);
    }
    if (!administrator->Create())
        return false;
    return administrator->Play();
}

CAudioBatchLoop::~CAudioBatchLoop() = default;

// ProcessItem and GetChildAction cast to this type; with another one both casts would give null
// and no item would be converted.
CDirectShowAdministrator* CAudioBatchLoop::CreateAdministrator()
{
    return new CAudioConverterAdministrator;
}

bool CAudioBatchLoop::ProcessItem()
{
    return ProcessItemWith<CAudioBatch, CAudioConverterAdministrator>();
}

double CAudioBatchLoop::GetProgress()
{
    return GetBatchProgress(GetChildAction());
}

// A cast across to the administrator's progress side. Without an administrator it is null, and
// GetBatchProgress then counts the finished items alone.
CProgressAction* CAudioBatchLoop::GetChildAction()
{
    return dynamic_cast<CAudioConverterAdministrator*>(mAdministrator);
}

CVideoBatchLoop::~CVideoBatchLoop() = default;

// Must match the type named in ProcessItem and GetChildAction, as in the audio loop.
CDirectShowAdministrator* CVideoBatchLoop::CreateAdministrator()
{
    return new CVideoConverterAdministrator;
}

bool CVideoBatchLoop::ProcessItem()
{
    return ProcessItemWith<CVideoBatch, CVideoConverterAdministrator>();
}

double CVideoBatchLoop::GetProgress()
{
    return GetBatchProgress(GetChildAction());
}

CProgressAction* CVideoBatchLoop::GetChildAction()
{
    return dynamic_cast<CVideoConverterAdministrator*>(mAdministrator);
}
