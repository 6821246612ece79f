#pragma once

// The double buffer: each sample is handed from the upstream streaming thread to a worker thread of the
// filter's own, which delivers it downstream, so that the upstream goes on while the downstream works.
// Two samples wait at most; a third waits upstream for a free slot. Samples leave in the order they came,
// the end of the stream after them; a delivery that fails is the answer to the next sample received.

#include "filters/timingfilters/InPlaceFilter.h"

#include "corekit/DataBuffer.h"
#include "winkit/ThreadBufferController.h"

#include <atomic>

// A slot of the double buffer: one sample, referenced from the moment it is set until it is released.
class CSampleDataBuffer : public CDataBuffer
{
public:
    CSampleDataBuffer() = default;
    CSampleDataBuffer(const CSampleDataBuffer&) = delete;
    CSampleDataBuffer& operator=(const CSampleDataBuffer&) = delete;
    ~CSampleDataBuffer() override;

    // data is the IMediaSample pointer (length sizeof a pointer); false while the slot holds a sample.
    bool SetData(const unsigned char* data, ULONG len) override;
    // The sample pointer.
    unsigned char* GetBuffer() override;
    // The sample's buffer size.
    ULONG GetBufferSize() override;
    // Releases the sample; the slot is free again.
    void ReleaseData() override;

    IMediaSample* GetSample() const { return mSample; }

private:
    IMediaSample* mSample = nullptr;
};

// The two slots and the worker that delivers their samples through the output pin.
class CSampleBufferController : public CThreadBufferController
{
public:
    CSampleBufferController() = default;
    ~CSampleBufferController() override;

    bool Create() override;
    void SetOutputPin(CBaseOutputPin* pin) { mOutputPin = pin; }
    // On the worker: delivers the slot's sample, unless a delivery failed before or the stream flushes.
    void WriteBufferInThread(CDataBuffer* buffer) override;

    // The samples waiting are released without being delivered.
    void Discard();
    // While flushing, samples are released instead of delivered.
    void SetFlushing(bool flushing) { mFlushing = flushing; }
    // The first delivery that did not succeed since the last clear; S_OK while there was none.
    HRESULT GetResult() const { return mResult; }
    void ClearResult() { mResult = S_OK; }

private:
    CBaseOutputPin* mOutputPin = nullptr;
    std::atomic<bool> mFlushing{false};
    std::atomic<HRESULT> mResult{S_OK};
};

class CDoubleBufferFilter : public CAcceptAllInPlaceFilter
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);
    ~CDoubleBufferFilter() override;

    // The worker starts with the stream.
    HRESULT StartStreaming() override;
    // Samples waiting are dropped, and the worker ends.
    HRESULT StopStreaming() override;
    // The sample waits for the worker; the result is that of the deliveries before it. After the end of a
    // stream (a running graph that seeks) the worker starts again.
    HRESULT Receive(IMediaSample* sample) override;
    // The samples waiting are delivered and the worker ends; then the end passes downstream.
    HRESULT EndOfStream() override;
    // Samples waiting when the flush begins, or on their way in, are dropped; a failure of the old
    // stream is forgotten at its end.
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;

    const CSampleBufferController& GetController() const { return mController; }

private:
    CDoubleBufferFilter(LPUNKNOWN outer, HRESULT* result);

    CSampleBufferController mController;
};
