#pragma once

// Push sources. CSource is a filter of output pins only; each CSourceStream pin adds itself to its
// filter's pin list and delivers on a streaming thread of its own, which starts when the filter pauses
// (sources deliver while paused, so that renderers get their first sample) and ends when it stops.
//
// The thread calls FillBuffer for each sample the allocator hands out and delivers it: S_OK delivers,
// S_FALSE ends the stream (end of stream downstream), an error ends it with EC_ERRORABORT. A delivery the
// downstream refuses (it stopped or flushes) ends the loop until the next command; so does an allocator
// that was decommitted (the filter is stopping).

#include "dshow/base/AMThread.h"
#include "dshow/base/BaseFilter.h"
#include "dshow/base/BasePin.h"

#include <vector>

class CSourceStream;

class CSource : public CBaseFilter
{
public:
    CSource(const char* name, LPUNKNOWN outer, CLSID clsid, HRESULT* result = nullptr);
    ~CSource() override;

    int GetPinCount() override;
    CBasePin* GetPin(int index) override;
    // By the pin's identifier (its name).
    STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;

    // The pin list; the pins belong to the filter (deleted with it).
    HRESULT AddPin(CSourceStream* pin);
    HRESULT RemovePin(CSourceStream* pin);
    int FindPinNumber(IPin* pin);

    CCritSec m_cStateLock;

protected:
    std::vector<CSourceStream*> m_paStreams;
};

class CSourceStream : public CAMThread, public CBaseOutputPin
{
public:
    CSourceStream(const char* objectName, HRESULT* result, CSource* filter, LPCWSTR pinName);
    ~CSourceStream() override;

    // Fills the sample and sets its times; S_FALSE at the end of the stream.
    virtual HRESULT FillBuffer(IMediaSample* sample) = 0;

    // One type (GetMediaType(CMediaType*)) or a list of them (GetMediaType(int, CMediaType*)).
    HRESULT GetMediaType(int position, CMediaType* type) override;
    virtual HRESULT GetMediaType(CMediaType* type);
    // Accepts what GetMediaType offers.
    HRESULT CheckMediaType(const CMediaType* type) override;

    // Thread hooks: when it starts, when it ends, and when a run of deliveries begins.
    virtual HRESULT OnThreadCreate() { return NOERROR; }
    virtual HRESULT OnThreadDestroy() { return NOERROR; }
    virtual HRESULT OnThreadStartPlay() { return NOERROR; }

    // Starts the thread (after committing the allocator) and stops it.
    HRESULT Active() override;
    HRESULT Inactive() override;

    STDMETHODIMP QueryId(LPWSTR* id) override;

protected:
    enum Command
    {
        CMD_INIT,
        CMD_PAUSE,
        CMD_RUN,
        CMD_STOP,
        CMD_EXIT
    };
    HRESULT Init() { return HRESULT(CallWorker(CMD_INIT)); }
    HRESULT Exit() { return HRESULT(CallWorker(CMD_EXIT)); }
    HRESULT Run() { return HRESULT(CallWorker(CMD_RUN)); }
    HRESULT Pause() { return HRESULT(CallWorker(CMD_PAUSE)); }
    HRESULT Stop() { return HRESULT(CallWorker(CMD_STOP)); }
    using CBaseOutputPin::Run;

    Command GetRequest() { return Command(CAMThread::GetRequest()); }
    BOOL CheckRequest(Command* command);

    DWORD ThreadProc() override;
    // Delivers until a command arrives or the stream ends.
    virtual HRESULT DoBufferProcessingLoop();

    CSource* m_pFilter;

private:
    bool mExitRequested = false; // the worker's own
};
