#pragma once

// The motion detector: a colour converter whose converter is a virtual camera that follows the motion in
// the picture. The area where the picture moved lately can be read while the stream runs.

#include "filters/effectfilters/ColorConverterFilter.h"
#include "filters/effectfilters/MotionDetectorSettings.h"

#include "dshow/base/CritSec.h"

class CMotionVideoConverter;

class CMotionDetectorFilter : public CColorConverterFilter, public IMotionDetectorSettings
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);
    ~CMotionDetectorFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    void CreateConverter() override;
    // One frame under the motion lock, so that the area is never read while a frame changes it.
    HRESULT Transform(IMediaSample* input, IMediaSample* output) override;

    STDMETHODIMP SetSensitivity(unsigned char sensitivity) override;
    STDMETHODIMP SetMotionDuration(double seconds) override;
    STDMETHODIMP GetSensitivity(unsigned char* sensitivity) override;
    STDMETHODIMP GetMotionDuration(double* seconds) override;
    STDMETHODIMP GetReserved(short* reserved) override;
    STDMETHODIMP GetMotionArea(WORD* left, WORD* right, WORD* top, WORD* bottom) override;

    // The colour, scaling and video size pages, and the motion detection page.
    STDMETHODIMP GetPages(CAUUID* pages) override;

private:
    explicit CMotionDetectorFilter(LPUNKNOWN outer);
    CMotionVideoConverter* MotionConverter() const;

    CCritSec mMotionLock;
};
