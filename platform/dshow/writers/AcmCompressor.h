#pragma once

// An audio compressor of the compressor category, as a codec behind the ACM behaves: PCM in ("Input"), the
// codec's packets out ("Output"). Unconnected, the output pin lists every format the codec offers (rate,
// channels, bits and bit rate), which is what the media system registry reads; once the input is
// connected it lists those at the input's rate (and channels, except for PCM, which converts them), each
// made by the opened encoder so that the type carries the codec's own block size and data. Internal to
// the library.

#include "dshow/base/TransformFilter.h"
#include "dshow/writers/Compressors.h"
#include "dshow/writers/Encoders.h"

#include <vector>

class CAcmCompressor;

class CAcmOutputPin : public CTransformOutputPin
{
public:
    CAcmOutputPin(const char* name, CAcmCompressor* filter, HRESULT* result, LPCWSTR pinName);

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;

private:
    CAcmCompressor* mCompressor;
};

class CAcmCompressor : public CTransformFilter
{
public:
    static CAcmCompressor* Create(const SAudioCodec* codec, HRESULT* result);

    HRESULT CheckInputType(const CMediaType* type) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type) override;
    HRESULT CompleteConnect(PIN_DIRECTION direction, IPin* receivePin) override;
    HRESULT BreakConnect(PIN_DIRECTION direction) override;
    HRESULT StartStreaming() override;
    HRESULT StopStreaming() override;
    HRESULT Receive(IMediaSample* sample) override;
    HRESULT EndOfStream() override;
    HRESULT EndFlush() override;

    // The formats of an unconnected output pin.
    const std::vector<CMediaType>& Formats();

private:
    friend class CAcmOutputPin;
    CAcmCompressor(const SAudioCodec* codec);
    BOOL CreatePins() override;

    SAudioEncoding Encoding(const SAudioCandidate& candidate) const;
    // The candidate whose format the type is, or -1.
    int CandidateOf(const CMediaType& type, const std::vector<CMediaType>& types) const;
    HRESULT Deliver(CPacketList& packets);

    const SAudioCodec* mCodec;
    const std::vector<SAudioCandidate> mCandidates;
    std::vector<CMediaType> mFormats; // made on first use
    bool mFormatsMade = false;
    // Once the input is connected: its formats and the candidates they are of.
    std::vector<CMediaType> mConnectedTypes;
    std::vector<int> mConnectedCandidates;
    int mChosen = -1;

    CAudioEncoder mEncoder; // under the streaming lock while streaming
    bool mTimed = false;
    REFERENCE_TIME mOrigin = 0; // the stream time of the first sample of a run
};
