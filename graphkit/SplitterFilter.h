#pragma once

// The system splitters: one input pin that takes a file source's byte stream, and the video and audio
// outputs that appear once the input is connected. Each concrete splitter only names its class id;
// UFilterUtils::CreateSplitter makes them by container number (and the AC3 splitter, which has no class
// of its own).

#include "graphkit/DirectShowFilter.h"
#include "graphkit/FilterPin.h"

class GRAPHKIT_API CSplitterFilter : public CDirectShowFilter
{
public:
    CSplitterFilter(CDirectShowGraph* graph, const char* name);
    ~CSplitterFilter() override;

    // The outputs' and the input's pin references, then the filter.
    void Release() override;

    CFilterPin* GetInputPin() const { return mInputPin; }
    CFilterPin* GetVideoOutPin() const { return mVideoOutPin; }
    CFilterPin* GetAudioOutPin() const { return mAudioOutPin; }

protected:
    CFilterPin* mInputPin;
    CFilterPin* mVideoOutPin;
    CFilterPin* mAudioOutPin;
};

#define DECLARE_SPLITTER(Class)                                                                              \
    class GRAPHKIT_API Class : public CSplitterFilter                                                        \
    {                                                                                                        \
    public:                                                                                                  \
        Class(CDirectShowGraph* graph, const char* name);                                                    \
    }
DECLARE_SPLITTER(CAviSplitter);
DECLARE_SPLITTER(CMpeg1Splitter);
DECLARE_SPLITTER(CMpeg2Splitter);
DECLARE_SPLITTER(CWavParser);
DECLARE_SPLITTER(CDvLiveSplitter);
DECLARE_SPLITTER(COggVorbisSplitter);
// The QuickTime movie parser, which no graph of the system uses and this platform does not have.
DECLARE_SPLITTER(CQuickTimeSplitter);
#undef DECLARE_SPLITTER
