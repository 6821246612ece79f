#include "mediamodel/BatchFileNameMonitor.h"

#include "mediamodel/ModelCodes.h"
#include "mediamodel/ModelMonitor.h"

#include "winkit/FileUtils.h"

bool CBatchFileNameMonitor::ListenToMessage(LONG msg, const void* a, const void* b)
{
    if (msg == MessageBroadcasterGone &&
        (UModelMonitor::Forget(mItems, a) || UModelMonitor::Forget(mOutputType, a)))
    {
        // The other member is still whole: its batch is going, one member after the other.
        mBatch = nullptr;
        UModelMonitor::Watch(*this, mItems, static_cast<CPersistList*>(nullptr));
        UModelMonitor::Watch(*this, mOutputType, static_cast<CVideoType*>(nullptr));
    }
    return CListener::ListenToMessage(msg, a, b);
}

bool CBatchFileNameMonitor::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    if (code == NotifyListItemAdded)
    {
        // The item list holds batch items only; anything else is passed over.
        auto* added = reinterpret_cast<CPersistObject*>(value1);
        UpdateFile(added != nullptr && added->IsInstanceOf(PersistTypeAudioReader)
                       ? static_cast<CAudioReader*>(added)
                       : nullptr);
        return true;
    }
    if (code == NotifyMediaInfoSplitterType)
    {
        UpdateAll();
        return true;
    }
    return CListener::Respond(code, sender, value1, value2);
}

CString CBatchFileNameMonitor::GetExtension()
{
    return "err";
}

void CBatchFileNameMonitor::SetBatch(CMediaBatch* batch)
{
    if (batch == mBatch)
        return;
    mBatch = batch;
    UModelMonitor::Watch(*this, mItems,
                         batch != nullptr ? batch->GetFiles() : static_cast<CPersistList*>(nullptr));
    UModelMonitor::Watch(*this, mOutputType,
                         batch != nullptr ? &batch->GetVideoType() : static_cast<CVideoType*>(nullptr));
}

void CBatchFileNameMonitor::UpdateFile(CAudioReader* item)
{
    if (item == nullptr)
        return;
    const CString name = UFileUtils::GetFileNameOnly(item->GetInputFile().GetFilePath());
    const CString path = UFileUtils::ReplaceExtension(name, GetExtension());
    item->GetOutputFile().SetFilePath(path);
}

// The count is read again after each item: an update may change the list.
void CBatchFileNameMonitor::UpdateAll()
{
    if (mBatch == nullptr)
        return;
    for (int i = 0; i < mBatch->GetFileCount(); ++i)
        UpdateFile(mBatch->GetFile(i));
}

CString CAudioBatchFileNameMonitor::GetExtension()
{
    return mOutputType != nullptr ? UModelMonitor::AudioFileExtension(mOutputType->GetSplitterType())
                                  : CString("err");
}

CString CVideoBatchFileNameMonitor::GetExtension()
{
    return mOutputType != nullptr ? UModelMonitor::VideoFileExtension(mOutputType->GetSplitterType())
                                  : CString("err");
}
