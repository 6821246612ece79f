#pragma once

// The output pins of the QuickTime source, one per video or sound track, each reading its track on its
// own streaming thread under its own lock (which seeking takes too).

#include "filters/common/OutputColorSettings.h"

#include "dshow/base/Source.h"

class CQuickTimeMovie;
class CQuickTimeVideoTrack;
class CQuickTimeAudioTrack;
class CQuickTimeTrack;

// What the two pins share: the track, its lock and the thread hooks.
class CQuickTimeTrackPin : public CSourceStream
{
public:
    CQuickTimeTrackPin(const char* objectName, HRESULT* result, CSource* filter, LPCWSTR name,
                       CQuickTimeMovie* movie, CQuickTimeTrack* track);

    DECLARE_IUNKNOWN
    // IMediaSeeking is the filter's.
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // Opens the track when it is not open; closes it when the thread ends.
    HRESULT OnThreadCreate() override;
    HRESULT OnThreadDestroy() override;
    // A late stream skips ahead by the lateness.
    STDMETHODIMP Notify(IBaseFilter* self, Quality quality) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

    // Held while the track is read or its position set.
    CCritSec* TrackLock() { return &mLock; }
    CQuickTimeTrack* GetTrack() const { return mTrack; }

protected:
    // The track's next piece into the sample (its length set) with a type the sample carries taken first;
    // S_FALSE when the track has no more. With the lock held.
    HRESULT ReadTrack(IMediaSample* sample, double& start, double& end, bool& continuous);
    virtual void TakeSampleType(const AM_MEDIA_TYPE&) {}

    CCritSec mLock;
    CQuickTimeMovie* mMovie;
    CQuickTimeTrack* mTrack;
};

class CQuickTimeVideoPin : public CQuickTimeTrackPin, public IOutputColorSettings
{
public:
    CQuickTimeVideoPin(HRESULT* result, CSource* filter, CQuickTimeMovie* movie, CQuickTimeVideoTrack* track);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // The QuickTime preference list of colours at the track's size.
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    HRESULT FillBuffer(IMediaSample* sample) override;

    STDMETHODIMP SetOutputColor(EColorFormat color) override;
    STDMETHODIMP GetOutputColor(EColorFormat* color) override;

private:
    // A new colour for the track.
    void TakeSampleType(const AM_MEDIA_TYPE& type) override;

    CQuickTimeVideoTrack* mVideo;
    EColorFormat mOutputColor = ColorNone;
};

class CQuickTimeAudioPin : public CQuickTimeTrackPin
{
public:
    CQuickTimeAudioPin(HRESULT* result, CSource* filter, CQuickTimeMovie* movie, CQuickTimeAudioTrack* track);

    // PCM of the track's channels, size and rate; nothing else.
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT FillBuffer(IMediaSample* sample) override;

private:
    CQuickTimeAudioTrack* mAudio;
};
