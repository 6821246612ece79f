#pragma once

// IMediaSeeking of a filter that writes: the current position is the stream time written so far (the
// progress of a conversion), the duration what the filter's inputs report from upstream (the written time
// while none does). Writing cannot seek. The owner gives its IUnknown (DECLARE_IUNKNOWN). Internal to the
// library.

#include "dshow/base/Seeking.h"
#include "dshow/Interfaces.h"

#include <vector>

class CWrittenSeeking : public CMediaTimeSeeking
{
public:
    STDMETHODIMP GetCapabilities(DWORD* capabilities) override;
    STDMETHODIMP GetDuration(LONGLONG* duration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) override;
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                              DWORD stopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;
    STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    STDMETHODIMP SetRate(double rate) override;
    STDMETHODIMP GetRate(double* rate) override;
    STDMETHODIMP GetPreroll(LONGLONG* preroll) override;

protected:
    ~CWrittenSeeking() = default;

    // The pins connected to these (referenced), for UpstreamPins.
    template <typename TPin>
    static std::vector<IPin*> ConnectedPeers(const std::vector<TPin*>& pins)
    {
        std::vector<IPin*> peers;
        for (TPin* pin : pins)
            if (IPin* connected = pin->GetConnected())
            {
                connected->AddRef();
                peers.push_back(connected);
            }
        return peers;
    }

    virtual REFERENCE_TIME WrittenTime() = 0;
    // The pins connected to the filter's inputs, referenced (the caller releases them).
    virtual std::vector<IPin*> UpstreamPins() = 0;
};
