#include "graphkit/EncoderOutputFilter.h"

#include "graphkit/EncoderFilter.h"
#include "graphkit/FileSinkFilter.h"
#include "graphkit/MultiplexerFilter.h"

#include <initializer_list>

CEncoderOutputFilter::~CEncoderOutputFilter()
{
    CEncoderOutputFilter::Release();
    delete mWriter;
    delete mMultiplexer;
    delete mAudioEncoder;
    delete mVideoEncoder;
}

bool CEncoderOutputFilter::CreateFilters()
{
    for (CDirectShowFilter* filter :
         std::initializer_list<CDirectShowFilter*>{mVideoEncoder, mAudioEncoder, mMultiplexer, mWriter})
        if (filter && !filter->Create())
            return false;
    return true;
}

void CEncoderOutputFilter::Release()
{
    for (CDirectShowFilter* filter :
         std::initializer_list<CDirectShowFilter*>{mWriter, mMultiplexer, mAudioEncoder, mVideoEncoder})
        if (filter)
            filter->Release();
}

void CEncoderOutputFilter::Disconnect()
{
    for (CFilterPin* pin :
         {mWriter ? mWriter->GetInputPin() : nullptr, mMultiplexer ? mMultiplexer->GetAudioInPin() : nullptr,
          mMultiplexer ? mMultiplexer->GetVideoInPin() : nullptr, GetVideoEncoderPin(), GetAudioEncoderPin()})
        if (pin)
            pin->Disconnect();
}

CFilterPin* CEncoderOutputFilter::GetVideoEncoderPin()
{
    return mVideoEncoder ? mVideoEncoder->GetInputPin() : nullptr;
}

CFilterPin* CEncoderOutputFilter::GetAudioEncoderPin()
{
    return mAudioEncoder ? mAudioEncoder->GetInputPin() : nullptr;
}

bool CFileOutputFilter::CreateFilters()
{
    if (mWriter)
        mWriter->SetFilePath(mFilePath);
    return CEncoderOutputFilter::CreateFilters();
}
