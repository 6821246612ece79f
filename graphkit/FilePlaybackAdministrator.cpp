#include "graphkit/FilePlaybackAdministrator.h"

#include "graphkit/DirectShowGraph.h"
#include "graphkit/FileInputFilters.h"
#include "graphkit/FilterPin.h"
#include "graphkit/RendererOutputFilter.h"

#include <cctype>
#include <cstring>
#include <iterator>
#include <string>

namespace
{
// The containers tried for a file, by its extension in lower case; the last row serves any other.
struct SExtensionOrder
{
    const char* extensions[10]; // ended by null when fewer
    LONG order[7];
};

const SExtensionOrder kOrders[] = {
    {{"wav", "aif", "aiff", "aifc", "au", "snd"}, {5, 4, 12, 2, 6, 1000, 1}},
    {{"wmv", "wma", "asf"}, {4, 12, 2, 5, 6, 1000, 1}},
    {{"avi", "ivf"}, {1, 4, 12, 2, 5, 6, 1000}},
    {{"mpg", "mpeg", "mp3", "mp2", "m1v", "m2v", "mpa", "mpe", "mpv2", "m3u"}, {2, 4, 12, 5, 6, 1000, 1}},
    {{"qt", "mov"}, {6, 4, 12, 2, 5, 1000, 1}},
    {{"ogg"}, {1000, 5, 6, 4, 12, 2, 1}},
    {{}, {4, 12, 2, 5, 6, 1000, 1}},
};

// The row of the extension, the last one for any other.
const SExtensionOrder& OrderOf(const std::string& extension)
{
    for (const SExtensionOrder& row : kOrders)
        for (const char* candidate : row.extensions)
            if (candidate && extension == candidate)
                return row;
    return kOrders[std::size(kOrders) - 1];
}

bool Resolves(CFilterPin* pin)
{
    return pin && pin->GetPin();
}
} // namespace

CFilePlaybackAdministrator::~CFilePlaybackAdministrator()
{
    CFilePlaybackAdministrator::Release();
}

CFileInputFilters* CFilePlaybackAdministrator::GetFileStage() const
{
    // Every input stage of this task is a file stage.
    return static_cast<CFileInputFilters*>(mInputStage);
}

double CFilePlaybackAdministrator::GetDuration()
{
    double seconds = 0;
    if (!mGraph || !mGraph->GetDuration(seconds))
        return 0;
    return seconds;
}

unsigned short CFilePlaybackAdministrator::GetWidth() const
{
    return mInputStage ? GetFileStage()->GetWidth() : 0;
}

unsigned short CFilePlaybackAdministrator::GetHeight() const
{
    return mInputStage ? GetFileStage()->GetHeight() : 0;
}

double CFilePlaybackAdministrator::GetFrameRate() const
{
    return mInputStage ? GetFileStage()->GetFrameRate() : 0;
}

double CFilePlaybackAdministrator::GetAspectRatio() const
{
    return mInputStage ? GetFileStage()->GetAspectRatio() : 0;
}

ULONG CFilePlaybackAdministrator::GetSampleRate() const
{
    return mInputStage ? GetFileStage()->GetSampleRate() : 0;
}

unsigned short CFilePlaybackAdministrator::GetChannelCount() const
{
    return mInputStage ? GetFileStage()->GetChannelCount() : 0;
}

unsigned short CFilePlaybackAdministrator::GetBitsPerSample() const
{
    return mInputStage ? GetFileStage()->GetBitsPerSample() : 0;
}

bool CFilePlaybackAdministrator::CreateInputFilters()
{
    const bool built =
        mSplitterType != SplitterTypeNone ? CreateFileInput(mSplitterType) : CreateBestFitFileInput();
    if (!built)
        return false;
    mHasVideo = Resolves(mInputStage->GetVideoPin());
    mHasAudio = Resolves(mInputStage->GetAudioPin());
    return true;
}

bool CFilePlaybackAdministrator::CreateOutputFilters()
{
    mOutputStage = new CRendererOutputFilter(mGraph);
    return mOutputStage->Create();
}

bool CFilePlaybackAdministrator::TestFileInputFilters()
{
    CFileInputFilters* stage = GetFileStage();
    if (!stage)
        return false;
    stage->SetWantVideo(mWantVideo);
    stage->SetWantAudio(mWantAudio);
    stage->SetFilePath(mFilePath);
    if (stage->Create())
    {
        mVideoType = stage->GetVideoType();
        mAudioType = stage->GetAudioType();
        return true;
    }
    stage->Release();
    delete stage;
    mInputStage = nullptr;
    return false;
}

CString CFilePlaybackAdministrator::GetFileExtension()
{
    const char* path = mFilePath;
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '/');
    if (!dot || (slash && dot < slash))
        return CString();
    return CString(dot + 1);
}

bool CFilePlaybackAdministrator::CreateFileInput(ESplitterType type)
{
    // An earlier attempt's stage is gone when it failed; a built one is replaced.
    ReleaseInputFilters();
    mInputStage = UFiltersUtils::CreateFileInputFilters(mGraph, type);
    return TestFileInputFilters();
}

bool CFilePlaybackAdministrator::CreateFileInput(CPointerList& types)
{
    for (int i = 0; i < types.GetItemCount(); ++i)
    {
        const auto type = static_cast<ESplitterType>(reinterpret_cast<LONG_PTR>(types.GetAt(i)));
        if (CreateFileInput(type))
        {
            mSplitterType = type;
            return true;
        }
    }
    return false;
}

bool CFilePlaybackAdministrator::CreateBestFitFileInput()
{
    std::string extension = static_cast<const char*>(GetFileExtension());
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    CPointerList types;
    for (LONG type : OrderOf(extension).order)
        types.Add(reinterpret_cast<void*>(static_cast<LONG_PTR>(type)));
    return CreateFileInput(types);
}

CFileAdjustedPlaybackAdministrator::~CFileAdjustedPlaybackAdministrator()
{
    CFileAdjustedPlaybackAdministrator::Release();
}

bool CFileAdjustedPlaybackAdministrator::CreateOutputFilters()
{
    auto* stage = new CAdjustedRendererOutputFilter(mGraph);
    stage->SetWidth(mShownWidth);
    stage->SetHeight(mShownHeight);
    stage->SetInputAspectRatio(mInputAspectRatio);
    stage->SetOutputAspectRatio(mOutputAspectRatio);
    stage->SetScaling(mScaling);
    mOutputStage = stage;
    return mOutputStage->Create();
}
