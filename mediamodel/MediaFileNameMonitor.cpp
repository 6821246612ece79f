#include "mediamodel/MediaFileNameMonitor.h"

#include "mediamodel/ModelCodes.h"
#include "mediamodel/ModelMonitor.h"

#include "winkit/FileUtils.h"

bool CMediaFileNameMonitor::ListenToMessage(LONG msg, const void* a, const void* b)
{
    if (msg == MessageBroadcasterGone)
        UModelMonitor::Forget(mMediaInfo, a);
    return CListener::ListenToMessage(msg, a, b);
}

bool CMediaFileNameMonitor::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    if (code == NotifyMediaInfoSplitterType)
    {
        Update();
        return true;
    }
    return CListener::Respond(code, sender, value1, value2);
}

CString CMediaFileNameMonitor::GetExtension()
{
    return "err";
}

void CMediaFileNameMonitor::SetMediaInfo(CMediaInfo* mediaInfo)
{
    UModelMonitor::Watch(*this, mMediaInfo, mediaInfo);
}

void CMediaFileNameMonitor::SetFile(CPersistFile* file)
{
    mFile = file;
}

void CMediaFileNameMonitor::Update()
{
    if (mFile == nullptr || mFile->GetFileNameOnly().IsEmpty())
        return;
    const CString path = UFileUtils::ReplaceExtension(mFile->GetFilePath(), GetExtension());
    mFile->SetFilePath(path);
}

CString CAudioFileNameMonitor::GetExtension()
{
    return mMediaInfo != nullptr ? UModelMonitor::AudioFileExtension(mMediaInfo->GetSplitterType())
                                 : CString("err");
}

CString CVideoFileNameMonitor::GetExtension()
{
    return mMediaInfo != nullptr ? UModelMonitor::VideoFileExtension(mMediaInfo->GetSplitterType())
                                 : CString("err");
}
