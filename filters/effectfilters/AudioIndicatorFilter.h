#pragma once

// The audio indicator: PCM audio in, a level-bar picture out for every block that arrives, with the
// block's times. Two streaming threads meet here: the upstream's (Receive) queues the pictures and the
// output pin's own delivers them, waiting on an event while none is queued. At the end of the stream every
// queued picture still goes out before the output ends.

#include "corekit/AudioLevelPicture.h"
#include "dshow/base/AMEvent.h"
#include "dshow/base/Source.h"

class CAudioIndicatorFilter;

class CAudioIndicatorInputPin : public CBaseInputPin
{
public:
    CAudioIndicatorInputPin(CAudioIndicatorFilter* filter, HRESULT* result);

    // PCM audio only.
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;
    HRESULT Inactive() override;
    STDMETHODIMP QueryInternalConnections(IPin** pins, ULONG* count) override;

private:
    // The sample rate, channels and sample size of a WAVEFORMATEX type go to the level picture.
    void ApplyFormat(const AM_MEDIA_TYPE& type);

    CAudioIndicatorFilter* mFilter;
};

class CAudioIndicatorOutputPin : public CSourceStream
{
public:
    CAudioIndicatorOutputPin(CAudioIndicatorFilter* filter, HRESULT* result);

    // The screen-capture list of RGB types at the picture's size, two pictures a second.
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT OnThreadCreate() override;
    HRESULT OnThreadDestroy() override;
    // The next queued picture; S_FALSE once the input has ended and none is left.
    HRESULT FillBuffer(IMediaSample* sample) override;
    STDMETHODIMP Notify(IBaseFilter* self, Quality quality) override;

private:
    void ApplyFormat(const AM_MEDIA_TYPE& type);

    CAudioIndicatorFilter* mFilter;
};

class CAudioIndicatorFilter : public CSource
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);
    ~CAudioIndicatorFilter() override;

    // The input pin (made on first request), then the output pin.
    int GetPinCount() override;
    CBasePin* GetPin(int index) override;
    // "1" is the output pin.
    STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;
    // The output thread is woken so that it sees the end.
    STDMETHODIMP Stop() override;

private:
    friend class CAudioIndicatorInputPin;
    friend class CAudioIndicatorOutputPin;

    CAudioIndicatorFilter(LPUNKNOWN outer, HRESULT* result);
    // The input has ended (or the graph stops): no more pictures come.
    void EndInput();

    CCritSec mLevelLock;
    CAudioLevelPicture mPicture; // its queue and its flag under mLevelLock
    CAMEvent mChanged;           // a picture was queued or the input ended
    CAudioIndicatorInputPin* mInput = nullptr;
    CAudioIndicatorOutputPin* mOutput = nullptr;
};
