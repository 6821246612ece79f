#include "graphkit/VideoOutputFilter.h"

#include "graphkit/DecoderFilter.h"
#include "graphkit/EncoderFilter.h"
#include "graphkit/FileSinkFilter.h"
#include "graphkit/FilterUtils.h"
#include "graphkit/InternalFilters.h"
#include "graphkit/MultiplexerFilter.h"
#include "graphkit/PinFormats.h"
#include "graphkit/PulseRegulatorWrapper.h"
#include "graphkit/VideoScalerWrapper.h"
#include "graphkit/WmvWriterFilter.h"

CVideoOutputFilter::~CVideoOutputFilter()
{
    CVideoOutputFilter::Release();
    delete mRgbConverter;
    delete mPulseRegulator;
    delete mVideoScaler;
}

bool CVideoOutputFilter::MakeFilters()
{
    // Scale to fit never changes the aspect by itself.
    const bool resized = !mUseInputSize && mWidth != 0 && mHeight != 0;
    const bool reshaped = mScaling != VideoScalingScaleToFit && mInputAspectRatio != mOutputAspectRatio;
    if ((resized || reshaped) && !mVideoScaler)
        mVideoScaler = new CVideoScalerWrapper(mGraph, "Video Scaler");
    if (mVideoScaler)
        ConfigureScaler();
    if ((!mUseInputFrameRate || mRegulateTimecode) && !mPulseRegulator)
        mPulseRegulator = new CPulseRegulatorWrapper(mGraph, "Pulse Regulator");
    if (mPulseRegulator)
        mPulseRegulator->SetFrameRate(mUseInputFrameRate ? 0.0 : mFrameRate);
    return true;
}

void CVideoOutputFilter::ConfigureScaler()
{
    mVideoScaler->SetAutoSize(mUseInputSize);
    mVideoScaler->SetWidth(mWidth);
    mVideoScaler->SetHeight(mHeight);
    mVideoScaler->SetInputAspectRatio(mInputAspectRatio);
    mVideoScaler->SetOutputAspectRatio(mOutputAspectRatio);
    mVideoScaler->SetVideoScaling(mScaling);
}

bool CVideoOutputFilter::CreateFilters()
{
    if (mVideoEncoder)
        mVideoEncoder->SetQuality(mEncoderQuality);
    if (!CAudioOutputFilter::CreateFilters())
        return false;
    return (!mVideoScaler || mVideoScaler->Create()) && (!mPulseRegulator || mPulseRegulator->Create());
}

void CVideoOutputFilter::Release()
{
    CAudioOutputFilter::Release();
    for (CDirectShowFilter* filter :
         std::initializer_list<CDirectShowFilter*>{mVideoScaler, mPulseRegulator, mRgbConverter})
        if (filter)
            filter->Release();
}

void CVideoOutputFilter::Disconnect()
{
    CAudioOutputFilter::Disconnect();
    for (CInOutFilter* filter :
         std::initializer_list<CInOutFilter*>{mVideoScaler, mPulseRegulator, mRgbConverter})
        if (filter)
            filter->GetInputPin()->Disconnect();
}

CFilterPin* CVideoOutputFilter::InsertScaler(CFilterPin* pin)
{
    if (!mVideoScaler)
        return pin;
    pin->Connect(mVideoScaler->GetInputPin(), nullptr);
    return mVideoScaler->GetOutputPin();
}

CFilterPin* CVideoOutputFilter::InsertPulseRegulator(CFilterPin* pin)
{
    if (!mPulseRegulator)
        return pin;
    pin->Connect(mPulseRegulator->GetInputPin(), nullptr);
    return mPulseRegulator->GetOutputPin();
}

CFilterPin* CVideoOutputFilter::PrepareVideo(CFilterPin* pin)
{
    return InsertPulseRegulator(InsertScaler(pin));
}

bool CVideoOutputFilter::ConnectVideo(CFilterPin* pin)
{
    if (mUseInputSize || mUseInputFrameRate)
    {
        unsigned short width = mWidth, height = mHeight;
        double rate = mFrameRate, aspect = 0;
        if (GetPinVideoFormat(pin, width, height, rate, aspect))
        {
            if (mUseInputSize)
            {
                mWidth = width;
                mHeight = height;
            }
            if (mUseInputFrameRate)
                mFrameRate = rate;
        }
    }
    if (!mMultiplexer)
        return false;
    if (!mVideoEncoder)
        return pin->Connect(mMultiplexer->GetVideoInPin(), nullptr);
    return ConnectVideoEncoder(pin) &&
           mVideoEncoder->GetOutputPin()->Connect(mMultiplexer->GetVideoInPin(), nullptr);
}

bool CVideoOutputFilter::ConnectThrough(CFilterPin* pin, const std::vector<CInOutFilter*>& chain)
{
    bool linked = true;
    CFilterPin* from = pin;
    for (CInOutFilter* filter : chain)
    {
        filter->Release();
        linked = filter->Create() && from->Connect(filter->GetInputPin(), nullptr);
        if (!linked)
            break;
        from = filter->GetOutputPin();
    }
    if (linked && from->Connect(mVideoEncoder->GetInputPin(), nullptr))
        return true;
    // The attempt's filters stay in the stage, released, for the next attempt to make again.
    for (CInOutFilter* filter : chain)
    {
        filter->GetInputPin()->Disconnect();
        filter->Release();
    }
    mVideoEncoder->GetInputPin()->Disconnect();
    return false;
}

bool CVideoOutputFilter::ConnectVideoEncoder(CFilterPin* pin)
{
    if (pin->Connect(mVideoEncoder->GetInputPin(), nullptr))
        return true;
    if (!mRgbConverter)
        mRgbConverter = new CRgbConverterFilter(mGraph, "RGB Converter");
    if (ConnectThrough(pin, {mRgbConverter}))
        return true;
    // A stage that sizes the video already has its scaler before the encoder.
    if (mVideoScaler)
        return false;
    mVideoScaler = new CVideoScalerWrapper(mGraph, "Video Scaler");
    ConfigureScaler();
    return ConnectThrough(pin, {mVideoScaler}) || ConnectThrough(pin, {mVideoScaler, mRgbConverter}) ||
           ConnectThrough(pin, {mRgbConverter, mVideoScaler});
}

bool CVideoOutputFilter::Connect(CFilterPin* video, CFilterPin* audio)
{
    const bool shown = video && ConnectVideo(PrepareVideo(video));
    // The sound is optional.
    if (audio)
        ConnectAudio(PrepareAudio(audio));
    return shown && ConnectWriter();
}

bool CAviVideoOutputFilter::MakeFilters()
{
    CVideoOutputFilter::MakeFilters();
    if (!mVideoEncoder)
        mVideoEncoder = UFilterUtils::CreateVideoEncoder(mGraph, mVideoType, 0);
    MakeAviChain(mAudioType);
    return true;
}

bool CAviVideoOutputFilter::GetPosition(double& seconds)
{
    return mMultiplexer && mMultiplexer->GetPosition(seconds);
}

bool CWmvVideoOutputFilter::MakeFilters()
{
    if (!mWriter)
        mWriter = new CWmvWriterFilter(mGraph, "WMV Writer");
    auto* writer = static_cast<CWmvWriterFilter*>(mWriter);
    writer->SetVideo(true);
    writer->SetAudio(mHasAudio);
    writer->SetProfile(mProfileName);
    return true;
}

bool CWmvVideoOutputFilter::Connect(CFilterPin* video, CFilterPin* audio)
{
    auto* writer = static_cast<CWmvWriterFilter*>(mWriter);
    const bool shown = video && video->Connect(writer->GetVideoPin(), nullptr);
    if (audio)
        audio->Connect(writer->GetAudioPin(), nullptr);
    return shown;
}

bool CWmvVideoOutputFilter::GetPosition(double& seconds)
{
    return mWriter && mWriter->GetPosition(seconds);
}
