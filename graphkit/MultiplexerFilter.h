#pragma once

// The container multiplexers of the writer chains: a video input, an audio input and the output that
// feeds the file writer. The AVI mux takes any type on both inputs, which it makes as they connect (so
// they are looked up again while unconnected), and must offer interleaving settings to count as made.

#include "graphkit/DirectShowFilter.h"
#include "graphkit/FilterPin.h"

class GRAPHKIT_API CMultiplexerFilter : public CDirectShowFilter
{
public:
    // "Video In" (video), "Audio In" (audio), "Output" (any).
    CMultiplexerFilter(CDirectShowGraph* graph, const char* name);
    ~CMultiplexerFilter() override;

    // The output's, the video input's and the audio input's pin references, then the filter.
    void Release() override;

    CFilterPin* GetVideoInPin() const { return mVideoInPin; }
    CFilterPin* GetAudioInPin() const { return mAudioInPin; }
    CFilterPin* GetOutputPin() const { return mOutputPin; }

protected:
    CFilterPin* mVideoInPin;
    CFilterPin* mAudioInPin;
    CFilterPin* mOutputPin;
};

class GRAPHKIT_API CAviMuxFilter : public CMultiplexerFilter
{
public:
    CAviMuxFilter(CDirectShowGraph* graph, const char* name);
    bool Create() override;
};

// The WAV and OGG muxes take any type on their audio input.
class GRAPHKIT_API CWavMuxFilter : public CMultiplexerFilter
{
public:
    CWavMuxFilter(CDirectShowGraph* graph, const char* name);
};

class GRAPHKIT_API CDvMuxFilter : public CMultiplexerFilter
{
public:
    CDvMuxFilter(CDirectShowGraph* graph, const char* name);
};

class GRAPHKIT_API COggMuxFilter : public CMultiplexerFilter
{
public:
    COggMuxFilter(CDirectShowGraph* graph, const char* name);
};
