#pragma once

// The pulse regulator: the frame-rate step of the export graphs. Regulated, it puts the frames on a fixed
// grid of the output rate, repeating a frame over the slots it spans and dropping frames whose slot is
// filled; its output type carries the grid's frame time. Otherwise it only re-times the stream, holding
// each sample until the next one gives its end.

#include "filters/timingfilters/InPlaceFilter.h"
#include "filters/timingfilters/PulseRegulator.h"

#include "com/OleCtl.h"
#include "corekit/ColorFormat.h"

#include <memory>

class CPulseRegulatorFilter;

// The in-place output pin, offering the input's type with the grid's frame time while regulating.
class CPulseRegulatorOutputPin : public CTransInPlaceOutputPin
{
public:
    CPulseRegulatorOutputPin(const char* objectName, CPulseRegulatorFilter* filter, HRESULT* result,
                             LPCWSTR name);

    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CheckMediaType(const CMediaType* type) override;

private:
    CPulseRegulatorFilter* mRegulator;
};

class CPulseRegulatorFilter : public CAcceptAllInPlaceFilter,
                              public IPulseRegulator,
                              public ISpecifyPropertyPages
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);
    ~CPulseRegulatorFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // Video in either video-info block, on both sides.
    HRESULT CheckTransform(const CMediaType* input, const CMediaType* output) override;
    // One buffer more than the in-place filter decides: one sample may be held.
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    // The output's interlacing decides the field repair of repeats.
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type) override;
    // While no rate is set, the input's frame time gives it.
    HRESULT CompleteConnect(PIN_DIRECTION direction, IPin* receivePin) override;
    HRESULT Receive(IMediaSample* sample) override;
    HRESULT EndOfStream() override;
    // Each run starts its grid at frame 0 with nothing held.
    HRESULT StopStreaming() override;

    STDMETHODIMP SetFrameRate(double rate) override;
    STDMETHODIMP GetFrameRate(double* rate) override;
    STDMETHODIMP SetRegulate(bool regulate) override;

    // The pulse regulator's page.
    STDMETHODIMP GetPages(CAUUID* pages) override;

    bool GetRegulate() const { return mRegulate; }
    // The rate the grid has: the one set or found, else the rate a regulated stream falls back to.
    double GetGridRate() const { return mFrameRate != 0 ? mFrameRate : sDefaultRate; }

    static constexpr double sDefaultRate = 30.0;

protected:
    BOOL CreatePins() override;

private:
    CPulseRegulatorFilter(LPUNKNOWN outer, HRESULT* result);

    HRESULT ReceiveRegulated(IMediaSample* sample);
    HRESULT ReceiveRetimed(IMediaSample* sample);
    // Frame k of the grid, in 100 ns units.
    void GridTimes(LONGLONG frame, REFERENCE_TIME& start, REFERENCE_TIME& stop) const;
    void ReleaseHeld();

    double mFrameRate = 0;
    bool mRegulate = true;
    IMediaSample* mHeld = nullptr;
    REFERENCE_TIME mLastDuration = 0;
    LONGLONG mNextFrame = 0;
    std::unique_ptr<BYTE[]> mCopy;
    LONG mCopySize = 0;
    // The field repair the output type asks for.
    struct SFields
    {
        bool repair = false;
        bool keepSecondField = false;
        int width = 0;
        int height = 0;
        EColorFormat color = ColorNone;
    } mFields;
};
