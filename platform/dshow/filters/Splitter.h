#pragma once

// The system's splitters and readers on FFmpeg's demuxers, one filter configured per container.
//
// CDemuxFilter holds an open container and an output pin per video or audio stream in it. Each output
// pin delivers from a queue of its own on a thread of its own; one demuxing thread fills the queues. The
// demuxer waits only while every stream has packets waiting, so a stream whose downstream is blocked
// (a paused renderer) never stalls another; a cap on the bytes waiting bounds memory. Samples carry the
// packets' own memory (no copy), with times in 100-ns units from the start of the segment.
//
// Seeking (IMediaSeeking on the first connected output pin; the others follow it) flushes downstream,
// moves the demuxer to the key frames before the position and starts a new segment there on every pin.
//
// CSplitterFilter reads its bytes through the upstream IAsyncReader (its input pin "Input"), and its
// output pins appear once that is connected; CFileReaderFilter (IFileSourceFilter) reads a file itself.
// Internal to the dshow library.

#include "dshow/base/BaseFilter.h"
#include "dshow/base/BasePin.h"
#include "dshow/base/Seeking.h"
#include "dshow/filters/Demuxer.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// How a splitter names its output pins.
enum class EPinNames
{
    Numbered, // "Stream 00", "Stream 01", ... by the stream's place in the file
    Kinds,    // "Video", "Audio" (a second one of a kind: "Video 2")
};

struct SContainerConfig
{
    const CLSID* clsid;
    const char16_t* name;       // the filter's name
    const char* const* formats; // FFmpeg's demuxers that read it, null-terminated
    EPinNames pinNames;
};

class CDemuxFilter;

class CDemuxOutputPin : public CBaseOutputPin, public CMediaTimeSeeking
{
public:
    CDemuxOutputPin(CDemuxFilter* filter, CCritSec* lock, HRESULT* result, LPCWSTR name, int stream,
                    const CMediaType& type);
    ~CDemuxOutputPin() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    // Samples come from an allocator of the pin's own that lends each packet's memory.
    HRESULT DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    STDMETHODIMP Notify(IBaseFilter*, Quality) override { return E_NOTIMPL; }

    // IMediaSeeking, in media time; the filter's.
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

    int StreamIndex() const { return mStream; }

private:
    friend class CDemuxFilter;

    // The delivering thread (the filter's queue lock guards the queue fields).
    void Deliverer();
    HRESULT DeliverPacket(AVPacket* packet);

    CDemuxFilter* mFilter;
    const int mStream;
    CMediaType mType;
    AVRational mTimeBase;
    REFERENCE_TIME mFrameDuration = 0; // for video packets without a duration

    // Under the filter's queue lock.
    std::deque<AVPacket*> mQueue;
    size_t mQueuedBytes = 0;
    bool mActive = false; // delivering in this run
    bool mEnded = false;  // no more packets will come
    bool mDiscontinuity = true;
    std::thread mThread;
};

class CDemuxFilter : public CBaseFilter
{
public:
    ~CDemuxFilter() override;

    int GetPinCount() override;
    CBasePin* GetPin(int index) override;

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;

    // The pins' seeking.
    HRESULT SetPositions(CDemuxOutputPin* pin, LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                         DWORD stopFlags);
    REFERENCE_TIME Duration();
    REFERENCE_TIME StopPosition();
    REFERENCE_TIME StartPosition();

    const SContainerConfig& Config() const { return mConfig; }

protected:
    CDemuxFilter(const SContainerConfig& config, LPUNKNOWN outer, HRESULT* result);

    // Opens the container and makes the output pins; a failure leaves none.
    HRESULT OpenContainer(CByteReader* reader);
    // Disconnects and retires the output pins, and closes the container.
    void CloseContainer();
    // A filter's input pin, listed before the outputs.
    virtual CBasePin* InputPin() { return nullptr; }

    CCritSec mLock; // the filter lock

private:
    friend class CDemuxOutputPin;

    void StartStreaming();
    void StopStreaming();
    void Demuxer();
    // With the queue lock held: whether the demuxer may read on.
    bool MayRead() const;
    CDemuxOutputPin* SeekingPin();

    const SContainerConfig mConfig;
    CDemuxer mDemuxer;
    std::vector<CDemuxOutputPin*> mOutputs;
    std::vector<CDemuxOutputPin*> mRetired; // pins of an earlier container, kept until the filter goes
    std::vector<CDemuxOutputPin*> mByStream;

    CCritSec mSeekLock;
    REFERENCE_TIME mStart = 0; // the segment's start, media time
    REFERENCE_TIME mStop = 0;  // 0: the end
    bool mStreaming = false;

    std::mutex mQueueLock;
    std::condition_variable mQueueChanged;
    size_t mQueuedBytes = 0;
    bool mAbort = false;
    std::thread mDemuxThread;
};

class CSplitterFilter;

class CSplitterInputPin : public CBasePin
{
public:
    CSplitterInputPin(CSplitterFilter* filter, CCritSec* lock, HRESULT* result);
    ~CSplitterInputPin() override;

    HRESULT CheckConnect(IPin* pin) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    HRESULT BreakConnect() override;

    // The input is pulled, never pushed.
    STDMETHODIMP EndOfStream() override { return E_UNEXPECTED; }
    STDMETHODIMP BeginFlush() override { return E_UNEXPECTED; }
    STDMETHODIMP EndFlush() override { return E_UNEXPECTED; }
    STDMETHODIMP Notify(IBaseFilter*, Quality) override { return E_NOTIMPL; }

private:
    class CReaderBytes;

    CSplitterFilter* mSplitter;
    std::unique_ptr<CReaderBytes> mBytes;
};

class CSplitterFilter : public CDemuxFilter
{
public:
    static CUnknown* Create(const SContainerConfig& config, LPUNKNOWN outer, HRESULT* result);
    ~CSplitterFilter() override;

protected:
    CBasePin* InputPin() override { return mInput; }

private:
    friend class CSplitterInputPin;
    CSplitterFilter(const SContainerConfig& config, LPUNKNOWN outer, HRESULT* result);

    CSplitterInputPin* mInput = nullptr;
};

class CFileReaderFilter : public CDemuxFilter, public IFileSourceFilter
{
public:
    static CUnknown* Create(const SContainerConfig& config, LPUNKNOWN outer, HRESULT* result);
    ~CFileReaderFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // Opens the file and its container; the output pins appear then. A second Load is refused.
    STDMETHODIMP Load(LPCOLESTR fileName, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* type) override;

private:
    CFileReaderFilter(const SContainerConfig& config, LPUNKNOWN outer, HRESULT* result);

    CMediaFile mFile;
    std::u16string mFileName;
};
