#pragma once

// The WM ASF Writer (CLSID_WMAsfWriter): a Windows Media profile makes its input pins, one for each of the
// profile's streams ("Video Input 01", "Audio Input 01", ...). Each pin takes uncompressed pictures or PCM
// and encodes them as its stream says (the encoder, size, frame rate, sample rate, channels and bit
// rate), scaling pictures and converting sound as needed; FFmpeg's ASF muxer writes the file, which takes
// its name only when complete (CReplacingFile). A picture that falls on the frame of the one before it is
// dropped; gaps stay gaps.
//
// Interfaces: IConfigAsfWriter (by profile only), IFileSinkFilter2, IMediaSeeking (the time written).
// The index is always written: FFmpeg's muxer keeps one for every file it can seek in. Internal to the
// library.

#include "dshow/base/BaseFilter.h"
#include "dshow/base/BasePin.h"
#include "dshow/WriterInterfaces.h"
#include "dshow/writers/Completion.h"
#include "dshow/writers/Encoders.h"
#include "dshow/writers/FileSink.h"
#include "dshow/writers/MuxCore.h"
#include "dshow/writers/ReplacingFile.h"
#include "dshow/writers/WrittenSeeking.h"

#include <mutex>
#include <vector>

class CAsfWriter;

// One stream of the profile, as its pin encodes it.
struct SAsfStream
{
    bool video = false;
    CMediaType type; // the profile's compressed type
    DWORD bitrate = 0;
    LONGLONG keyFrameSpacing = 0; // 100-ns units
};

class CAsfInputPin : public CBaseInputPin
{
public:
    CAsfInputPin(CAsfWriter* writer, HRESULT* result, const std::u16string& name, SAsfStream stream);

    HRESULT CheckMediaType(const CMediaType* type) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;

    const SAsfStream& Stream() const { return mStream; }

private:
    friend class CAsfWriter;
    // Under the streaming lock.
    HRESULT Open();
    HRESULT Write(CPacketList& packets);
    HRESULT EndStream();

    CAsfWriter* mWriter;
    const SAsfStream mStream;
    std::mutex mStreamingLock;
    CVideoEncoder mVideo;
    CAudioEncoder mAudio;
    int mIndex = -1; // the file's stream
    int64_t mLastFrame = -1;
    bool mTimed = false;
    REFERENCE_TIME mOrigin = 0;
};

class CAsfWriter : public CBaseFilter,
                   public CFileSink,
                   public IConfigAsfWriter,
                   public CWrittenSeeking,
                   IMuxOutput
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);
    ~CAsfWriter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    int GetPinCount() override;
    CBasePin* GetPin(int index) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;

    // IConfigAsfWriter. The profile may change only while stopped and no pin is connected.
    STDMETHODIMP ConfigureFilterUsingProfileId(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentProfileId(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP ConfigureFilterUsingProfileGuid(REFGUID) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentProfileGuid(GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP ConfigureFilterUsingProfile(IWMProfile* profile) override;
    STDMETHODIMP GetCurrentProfile(IWMProfile** profile) override;
    STDMETHODIMP SetIndexMode(BOOL indexFile) override;
    STDMETHODIMP GetIndexMode(BOOL* indexFile) override;

private:
    friend class CAsfInputPin;
    CAsfWriter(LPUNKNOWN outer, HRESULT* result);

    void Fail(HRESULT hr);
    // The file is complete: it takes its name and the graph hears of it.
    HRESULT Finish();

    REFERENCE_TIME WrittenTime() override;
    std::vector<IPin*> UpstreamPins() override;
    HRESULT WriteBytes(LONGLONG position, const BYTE* data, LONG length) override;

    CCritSec mFilterLock;
    std::vector<CAsfInputPin*> mInputs;
    IWMProfile* mProfile = nullptr; // referenced
    BOOL mIndex = TRUE;

    CMuxCore mCore;
    CReplacingFile mFile; // under the core's lock while streaming
    std::mutex mFileLock;
    HRESULT mError = S_OK;
    CCompletion mCompletion{this};
};
