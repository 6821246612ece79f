#include "filters/sourcefilters/QuickTimeDecoderFilter.h"

#include "filters/sourcefilters/QuickTimePins.h"
#include "filters/sourcefilters/QuickTimeTrack.h"
#include "filters/sourcefilters/sourcefilters.h"

#include "com/TaskMemory.h"
#include "win32/Text.h"

#include <cstring>
#include <mutex>
#include <new>
#include <vector>

CUnknown* CALLBACK CQuickTimeDecoderFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    auto* filter = new (std::nothrow) CQuickTimeDecoderFilter(outer, result);
    if (!filter && result)
        *result = E_OUTOFMEMORY;
    return filter;
}

CQuickTimeDecoderFilter::CQuickTimeDecoderFilter(LPUNKNOWN outer, HRESULT* result)
    : CSeekingSourceFilter(nullptr, outer, CLSID_QuickTimeDecoderFilter, result)
{
}

CQuickTimeDecoderFilter::~CQuickTimeDecoderFilter()
{
    // The pins read the movie's tracks: they stop and go before the movie does.
    if (m_State != State_Stopped)
        CSource::Stop();
    while (!m_paStreams.empty())
        delete m_paStreams.back();
}

STDMETHODIMP CQuickTimeDecoderFilter::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IFileSourceFilter)
        return GetInterface(static_cast<IFileSourceFilter*>(this), object);
    return CSeekingSourceFilter::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CQuickTimeDecoderFilter::Load(LPCOLESTR fileName, const AM_MEDIA_TYPE*)
{
    if (!fileName)
        return E_POINTER;
    CAutoLock lock(&m_cStateLock);
    // The pins point into the movie: a second movie would leave them reading freed tracks.
    if (!m_paStreams.empty())
        return E_UNEXPECTED;
    mFileName = fileName;
    const int length = WideCharToMultiByte(CP_ACP, 0, fileName, -1, nullptr, 0, nullptr, nullptr);
    std::string path(size_t(length > 0 ? length : 1), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_ACP, 0, fileName, -1, path.data(), length, nullptr, nullptr);
    path.resize(std::strlen(path.c_str()));

    mMovie.Close();
    mMovie.SetFilePath(path.c_str());
    if (!mMovie.IsStarted())
        return VFW_E_CANNOT_LOAD_SOURCE_FILTER;
    if (!mMovie.Open())
        return VFW_E_INVALID_FILE_FORMAT;

    for (int i = 0; i < mMovie.GetTrackCount(); ++i)
    {
        CQuickTimeTrack* track = mMovie.GetTrack(i);
        HRESULT hr = S_OK;
        CSourceStream* pin = nullptr;
        if (track->GetType() == VideoMediaType)
            pin = new (std::nothrow)
                CQuickTimeVideoPin(&hr, this, &mMovie, static_cast<CQuickTimeVideoTrack*>(track));
        else if (track->GetType() == SoundMediaType)
            pin = new (std::nothrow)
                CQuickTimeAudioPin(&hr, this, &mMovie, static_cast<CQuickTimeAudioTrack*>(track));
        else
            continue;
        if (!pin)
            return E_OUTOFMEMORY;
        if (FAILED(hr))
        {
            delete pin;
            return hr;
        }
    }
    return S_OK;
}

STDMETHODIMP CQuickTimeDecoderFilter::GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* type)
{
    if (!fileName)
        return E_POINTER;
    *fileName = nullptr;
    CAutoLock lock(&m_cStateLock);
    const size_t bytes = (mFileName.size() + 1) * sizeof(WCHAR);
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!copy)
        return E_OUTOFMEMORY;
    std::memcpy(copy, mFileName.c_str(), bytes);
    *fileName = copy;
    if (type)
    {
        std::memset(type, 0, sizeof(*type));
        type->majortype = MEDIATYPE_Stream;
        type->subtype = GUID_NULL;
    }
    return S_OK;
}

template <typename TChange>
void CQuickTimeDecoderFilter::WithPinsLocked(TChange change)
{
    CAutoLock state(&m_cStateLock);
    std::vector<std::unique_lock<CCritSec>> locks;
    for (CSourceStream* stream : m_paStreams)
        locks.emplace_back(*static_cast<CQuickTimeTrackPin*>(stream)->TrackLock());
    change();
}

double CQuickTimeDecoderFilter::GetDuration()
{
    double duration = 0;
    WithPinsLocked([&] { duration = mMovie.GetDuration(); });
    return duration;
}

double CQuickTimeDecoderFilter::GetCurrentTime()
{
    double current = 0;
    WithPinsLocked([&] { current = mMovie.GetCurrentTime(); });
    return current;
}

double CQuickTimeDecoderFilter::GetStopTime()
{
    double stop = 0;
    WithPinsLocked([&] { stop = mMovie.GetStopTime(); });
    return stop;
}

bool CQuickTimeDecoderFilter::SetCurrentTime(double seconds)
{
    WithPinsLocked([&] { mMovie.SetCurrentTime(seconds); });
    return true;
}

bool CQuickTimeDecoderFilter::SetStopTime(double seconds)
{
    WithPinsLocked([&] { mMovie.SetStopTime(seconds); });
    return true;
}
