#include "graphkit/VideoWriterAdministrator.h"

#include "graphkit/DirectShowGraph.h"
#include "graphkit/FileInputFilters.h"
#include "graphkit/VideoOutputFilter.h"

#include "uikit/DirectoryUtils.h"

CVideoWriterAdministrator::~CVideoWriterAdministrator()
{
    CVideoWriterAdministrator::Release();
}

bool CVideoWriterAdministrator::CreateOutputFilters()
{
    if (!UDirectoryUtils::EstablishPath(mFilePath))
        return false;
    if (mContainer == SplitterTypeAvi)
    {
        auto* stage = new CAviVideoOutputFilter(mGraph);
        stage->SetVideoType(mVideoType);
        stage->SetAudioType(mAudioType);
        mOutputStage = stage;
    }
    else if (mContainer == SplitterTypeWindowsMedia)
        mOutputStage = new CWmvVideoOutputFilter(mGraph);
    else
        return false;
    ConfigOutputFilters();
    return mOutputStage->Create();
}

void CVideoWriterAdministrator::ConfigOutputFilters()
{
    auto* stage = static_cast<CVideoOutputFilter*>(mOutputStage);
    stage->SetFilePath(mFilePath);
    stage->SetUseOriginal(mUseOriginal);
    stage->SetSampleRate(mSampleRate);
    stage->SetBitsPerSample(mBitsPerSample);
    stage->SetChannelCount(mChannelCount);
    stage->SetBitrate(mAudioBitrate);
    stage->SetUseInputSize(mUseInputSize);
    stage->SetWidth(mWidth);
    stage->SetHeight(mHeight);
    stage->SetUseInputFrameRate(mUseInputFrameRate);
    stage->SetFrameRate(mFrameRate);
    stage->SetInputAspectRatio(mInputAspectRatio);
    stage->SetOutputAspectRatio(mOutputAspectRatio);
    stage->SetScaling(mScaling);
    stage->SetHasVideo(true);
    stage->SetHasAudio(true);
    stage->SetProfileName(mProfileName);
}

CVideoConverterAdministrator::~CVideoConverterAdministrator()
{
    CVideoConverterAdministrator::Release();
}

bool CVideoConverterAdministrator::Create()
{
    AdjustVideoInfo();
    if (IsSameFile(mInputFile, mFilePath))
        return false;
    return CDirectShowAdministrator::Create();
}

unsigned short CVideoConverterAdministrator::AdjustSize(unsigned short value, unsigned short step)
{
    if (step == 0 || value % step == 0)
        return value;
    return static_cast<unsigned short>((value / step + 1) * step);
}

void CVideoConverterAdministrator::AdjustVideoInfo()
{
    const double sourceRate = mUseInputFrameRate ? mInputFrameRate : mFrameRate;
    const unsigned short sourceWidth = mUseInputSize ? mInputWidth : mWidth;
    const unsigned short sourceHeight = mUseInputSize ? mInputHeight : mHeight;
    switch (mVideoType)
    {
        case VideoTypeDv:
            mFrameRate = sourceRate < 27.5 ? 25.0 : 29.97;
            if (mUseInputFrameRate && mFrameRate != mInputFrameRate)
                mUseInputFrameRate = false;
            mWidth = 720;
            mHeight = mFrameRate == 25.0 ? 576 : 480;
            break;
        case VideoTypeDivx:
            mWidth = AdjustSize(sourceWidth, 16);
            mHeight = AdjustSize(sourceHeight, 16);
            break;
        case VideoTypeIndeo44:
        case VideoTypeIndeo51:
            mWidth = AdjustSize(sourceWidth, 4);
            mHeight = AdjustSize(sourceHeight, 4);
            break;
        default:
            return;
    }
    // The scaler then makes the size the encoder needs.
    if (mUseInputSize && (mWidth != mInputWidth || mHeight != mInputHeight))
        mUseInputSize = false;
}

bool CVideoConverterAdministrator::CreateInputFilters()
{
    mInputStage = UFiltersUtils::CreateFileInputFilters(mGraph, mInputSplitterType);
    return TestFileInputFilters();
}

bool CVideoConverterAdministrator::TestFileInputFilters()
{
    // The video decoder is found by trying the container's.
    return BuildFileInput(mInputFile, true, mInputAudioType != 1, mInputAudioType);
}

void CVideoConverterAdministrator::ConfigOutputFilters()
{
    CVideoWriterAdministrator::ConfigOutputFilters();
    auto* stage = static_cast<CVideoOutputFilter*>(mOutputStage);
    stage->SetRegulateTimecode(mRegulateTimecode);
    stage->SetHasVideo(mInputVideoType != VideoTypeNone);
    stage->SetHasAudio(mInputAudioType != 1);
}

bool CVideoConverterAdministrator::Play()
{
    if (mGraph)
        mGraph->TurnOffReferenceClock();
    StartProgress();
    return CDirectShowAdministrator::Play();
}

char* CVideoConverterAdministrator::GetText()
{
    return ConvertingText(mInputFile, GetEstimateTime());
}

double CVideoConverterAdministrator::GetProgress()
{
    return WrittenFraction(mInputDuration);
}
