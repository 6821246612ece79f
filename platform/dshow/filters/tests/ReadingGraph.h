#pragma once

// A reading graph of the system filters for the tests: a source (the async file source and a splitter,
// or a reader that splits itself), a decoder per stream where one is named, and a test sink per stream,
// run without a clock until it completes.

#include "dshow/base/Streams.h"
#include "dshow/testing/TestSink.h"

#include <string>
#include <vector>

// A decoder by class, or a DMO through the DMO wrapper.
struct SDecoderChoice
{
    const CLSID* clsid = nullptr; // null: the stream goes to the sink as it is
    const GUID* dmo = nullptr;
    const GUID* category = nullptr;
};

struct SStreamPath
{
    GUID major;
    IPin* output = nullptr; // the source's or splitter's pin, referenced
    IBaseFilter* decoder = nullptr;
    CTestSink* sink = nullptr;
};

class CReadingGraph
{
public:
    CReadingGraph();
    ~CReadingGraph();
    CReadingGraph(const CReadingGraph&) = delete;
    CReadingGraph& operator=(const CReadingGraph&) = delete;

    // The async file source and the splitter, or the reader alone (splitter null).
    HRESULT Open(const std::string& path, const CLSID* splitter, const CLSID* reader = nullptr);
    // Connects every video and audio output through its decoder to a sink of its own.
    HRESULT Connect(SDecoderChoice video, SDecoderChoice audio);
    // Runs without a clock; the end event's code (EC_COMPLETE, EC_ERRORABORT, ...) or 0 on time-out.
    LONG RunToEnd(DWORD milliseconds);

    IGraphBuilder* Graph() { return mGraph; }
    IMediaControl* Control() { return mControl; }
    IMediaSeeking* Seeking() { return mSeeking; }
    IBaseFilter* Splitter() { return mSplitter ? mSplitter : mSource; }
    SStreamPath* Path(const GUID& major);
    std::vector<SStreamPath>& Paths() { return mPaths; }

private:
    IGraphBuilder* mGraph = nullptr;
    IMediaControl* mControl = nullptr;
    IMediaEventEx* mEvents = nullptr;
    IMediaSeeking* mSeeking = nullptr;
    IBaseFilter* mSource = nullptr;
    IBaseFilter* mSplitter = nullptr;
    std::vector<SStreamPath> mPaths;
};

// A new filter by class (referenced), or null.
IBaseFilter* NewFilter(const CLSID& clsid);
// The first pin of the direction whose first media type has the major type (any: GUID_NULL).
IPin* PinOfKind(IBaseFilter* filter, PIN_DIRECTION direction, const GUID& major);
