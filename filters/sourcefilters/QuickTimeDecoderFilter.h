#pragma once

// The QuickTime movie source: Load opens the movie and makes one output pin per video or sound track, in
// movie order ("Video Pin", "Audio Pin"); the pins deliver frames in the colour downstream takes and PCM.
// Seeking sets every track's position under the pins' locks.

#include "filters/common/SeekingSourceFilter.h"
#include "filters/sourcefilters/QuickTimeMovie.h"

#include <string>

class CQuickTimeDecoderFilter : public CSeekingSourceFilter, public IFileSourceFilter
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);
    ~CQuickTimeDecoderFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // Refused while the pins of a movie loaded before exist; a file that holds no movie the toolbox can
    // open fails, and so does every file when the toolbox is not installed.
    STDMETHODIMP Load(LPCOLESTR fileName, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* type) override;

    double GetDuration() override;
    double GetCurrentTime() override;
    double GetStopTime() override;
    bool SetCurrentTime(double seconds) override;
    bool SetStopTime(double seconds) override;

    using CSeekingSourceFilter::GetCurrentPosition;
    using CSeekingSourceFilter::GetDuration;

private:
    CQuickTimeDecoderFilter(LPUNKNOWN outer, HRESULT* result);

    // Runs the change with every pin's lock held, so no pin reads meanwhile.
    template <typename TChange>
    void WithPinsLocked(TChange change);

    CQuickTimeMovie mMovie;
    std::u16string mFileName;
};
