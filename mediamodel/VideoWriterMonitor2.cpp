#include "mediamodel/VideoWriterMonitor2.h"

#include "mediamodel/MediaTypes.h"
#include "mediamodel/ModelCodes.h"
#include "mediamodel/ModelMonitor.h"

bool CVideoWriterMonitor2::ListenToMessage(LONG msg, const void* a, const void* b)
{
    if (msg == MessageBroadcasterGone)
    {
        UModelMonitor::Forget(mOutputType, a);
        UModelMonitor::Forget(mFile, a);
        UModelMonitor::Forget(mVideoCodec, a);
        UModelMonitor::Forget(mVideoOutput, a);
    }
    return CListener::ListenToMessage(msg, a, b);
}

bool CVideoWriterMonitor2::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    if (sender != nullptr)
    {
        if (code == NotifyMediaInfoSplitterType && sender == mOutputType)
        {
            UpdateFile();
            return true;
        }
        if (code == NotifyObjectLoaded && (sender == mVideoCodec || sender == mVideoOutput))
            return true;
        if (code == NotifyVideoCodecVideoType && sender == mVideoCodec)
            return true;
    }
    return CListener::Respond(code, sender, value1, value2);
}

void CVideoWriterMonitor2::SetMedia(CVideoType* outputType)
{
    UModelMonitor::Watch(*this, mOutputType, outputType);
    SetVideoCodec(outputType != nullptr ? &outputType->GetVideoCodec() : nullptr);
    SetVideoOutput(outputType != nullptr ? &outputType->GetVideoOutput() : nullptr);
    Update();
}

void CVideoWriterMonitor2::SetVideoInput(CVideoInput* videoInput)
{
    mVideoInput = videoInput;
}

void CVideoWriterMonitor2::SetFile(CPersistFile* file)
{
    UModelMonitor::Watch(*this, mFile, file);
}

void CVideoWriterMonitor2::SetVideoCodec(CVideoCodec* codec)
{
    UModelMonitor::Watch(*this, mVideoCodec, codec);
    UpdateVideoOutputPerType();
}

void CVideoWriterMonitor2::SetVideoOutput(CVideoOutput* output)
{
    UModelMonitor::Watch(*this, mVideoOutput, output);
    UpdateVideoOutputPerKeepSize();
}

CString CVideoWriterMonitor2::GetFileExtension()
{
    static const SContainerExtension kExtensions[] = {{SplitterTypeAvi, "avi"},
                                                      {SplitterTypeMpeg1, "mp3"},
                                                      {SplitterTypeWindowsMedia, "wmv"},
                                                      {SplitterTypeWav, "wav"},
                                                      {SplitterTypeQuickTime, "mov"}};
    return mOutputType != nullptr ? ContainerExtension(kExtensions, mOutputType->GetSplitterType(), "") : "";
}

void CVideoWriterMonitor2::Update()
{
    UpdateFile();
}

void CVideoWriterMonitor2::UpdateFile()
{
    if (mFile != nullptr)
        mFile->ReplaceExtension(GetFileExtension());
}

bool CVideoWriterMonitor2::ShouldUseNewSize()
{
    if (mVideoInput == nullptr || mVideoOutput == nullptr || mOutputType == nullptr ||
        !mVideoOutput->GetKeepSize())
        return true;
    const CVideoInfo& input = mVideoInput->GetVideoInfo();
    const USHORT width = input.GetWidth();
    const USHORT height = input.GetHeight();
    switch (mOutputType->GetSplitterType())
    {
        case SplitterTypeWindowsMedia:
            return width % 16 != 0 || height % 16 != 0;
        case SplitterTypeRealVideo:
        case SplitterTypeDv:
            return width % 4 != 0 || height % 4 != 0;
        default:
            return false;
    }
}
