#include "graphkit/AudioWriterAdministrator.h"

#include "graphkit/AudioOutputFilter.h"
#include "graphkit/DirectShowGraph.h"
#include "graphkit/FileInputFilters.h"

#include "corekit/StringBuffer.h"
#include "uikit/DirectoryUtils.h"
#include "winkit/FileUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

CAudioWriterAdministrator::~CAudioWriterAdministrator()
{
    CAudioWriterAdministrator::Release();
}

bool CAudioWriterAdministrator::CreateOutputFilters()
{
    if (!UDirectoryUtils::EstablishPath(mFilePath))
        return false;
    switch (mContainer)
    {
        case SplitterTypeAvi:
        {
            auto* stage = new CAviAudioOutputFilter(mGraph);
            stage->SetAudioType(mAudioType);
            mOutputStage = stage;
            break;
        }
        case SplitterTypeMpeg1:
            mOutputStage = new CMp3OutputFilter(mGraph);
            break;
        case SplitterTypeWindowsMedia:
            mOutputStage = new CWmvAudioOutputFilter(mGraph);
            break;
        case SplitterTypeWav:
            mOutputStage = new CWavOutputFilter(mGraph);
            break;
        case SplitterTypeOgg:
            mOutputStage = new COggOutputFilter(mGraph);
            break;
        default:
            return false;
    }
    SetupOutputFilters();
    return mOutputStage->Create();
}

void CAudioWriterAdministrator::SetupOutputFilters()
{
    CAudioOutputFilter* stage = GetAudioOutputStage();
    stage->SetFilePath(mFilePath);
    stage->SetSampleRate(mSampleRate);
    stage->SetBitsPerSample(mBitsPerSample);
    stage->SetChannelCount(mChannelCount);
    stage->SetBitrate(mAudioBitrate);
    stage->SetProfileName(mProfileName);
}

CAudioOutputFilter* CAudioWriterAdministrator::GetAudioOutputStage() const
{
    // Every stage of a file writer is an audio writer stage.
    return static_cast<CAudioOutputFilter*>(mOutputStage);
}

bool CAudioWriterAdministrator::IsSameFile(const char* a, const char* b)
{
    struct stat first, second;
    if (::stat(a, &first) == 0 && ::stat(b, &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    std::error_code error;
    const std::filesystem::path one = std::filesystem::weakly_canonical(std::filesystem::absolute(a), error);
    if (error)
        return std::strcmp(a, b) == 0;
    const std::filesystem::path other =
        std::filesystem::weakly_canonical(std::filesystem::absolute(b), error);
    return error ? std::strcmp(a, b) == 0 : one == other;
}

char* CAudioWriterAdministrator::ConvertingText(const char* inputFile, const char* estimate)
{
    const char* name = UFileUtils::GetFileNameOnly(inputFile);
    const size_t needed = std::strlen("Converting ... ") + std::strlen(name) + std::strlen(estimate) + 1;
    char* text =
        UStringBuffer::Reserve(static_cast<unsigned short>(std::min<size_t>(needed, UStringBuffer::kSize)));
    std::snprintf(text, std::min<size_t>(needed, UStringBuffer::kSize), "Converting %s... %s", name,
                  estimate);
    return text;
}

double CAudioWriterAdministrator::WrittenFraction(double duration)
{
    double seconds = 0;
    if (duration == 0 || !mOutputStage || !mOutputStage->GetPosition(seconds))
        return 0;
    return seconds / duration;
}

bool CAudioWriterAdministrator::BuildFileInput(const CString& path, bool wantVideo, bool wantAudio,
                                               EAudioType audioType)
{
    // Every input stage of a file conversion is a file stage.
    auto* stage = static_cast<CFileInputFilters*>(mInputStage);
    if (!stage)
        return false;
    stage->SetWantVideo(wantVideo);
    stage->SetWantAudio(wantAudio);
    stage->SetAudioType(audioType);
    stage->SetFilePath(path);
    if (stage->Create())
        return true;
    ReleaseInputFilters();
    return false;
}

CAudioConverterAdministrator::~CAudioConverterAdministrator()
{
    CAudioConverterAdministrator::Release();
}

bool CAudioConverterAdministrator::Create()
{
    if (IsSameFile(mInputFile, mFilePath))
        return false;
    return CDirectShowAdministrator::Create();
}

bool CAudioConverterAdministrator::CreateInputFilters()
{
    mInputStage = UFiltersUtils::CreateFileInputFilters(mGraph, mInputSplitterType);
    return TestFileInputFilters();
}

bool CAudioConverterAdministrator::TestFileInputFilters()
{
    return BuildFileInput(mInputFile, false, true, mInputAudioType);
}

bool CAudioConverterAdministrator::Play()
{
    StartProgress();
    if (mGraph)
        mGraph->TurnOffReferenceClock();
    return CDirectShowAdministrator::Play();
}

char* CAudioConverterAdministrator::GetText()
{
    return ConvertingText(mInputFile, GetEstimateTime());
}

double CAudioConverterAdministrator::GetProgress()
{
    return WrittenFraction(mInputDuration);
}
