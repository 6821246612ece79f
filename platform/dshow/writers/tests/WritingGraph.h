#pragma once

// A writing graph for the tests: the test source pushing generated pictures (32-bit RGB, a pattern that
// moves) and sound (16-bit PCM, a tone), the filters under test by class or from a compressor category,
// connected pin to pin, run without a clock until the graph completes.

#include "dshow/Control.h"
#include "dshow/testing/TestSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// A test with a folder of its own for the files it writes, removed afterwards.
class CWritingTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Path(const std::string& name) const { return (mFolder / name).string(); }

    std::filesystem::path mFolder;
};

// Frames of a moving pattern, duration each from 0.
std::vector<STestSample> PatternFrames(LONG width, LONG height, int count, REFERENCE_TIME duration);
// A 440 Hz tone of the given length, in samples of a tenth of a second.
std::vector<STestSample> ToneSamples(DWORD rate, WORD channels, double seconds);
CMediaType PatternType(LONG width, LONG height, REFERENCE_TIME duration);
CMediaType ToneType(DWORD rate, WORD channels);

// A filter of the platform by class id, or a compressor of a category by friendly name; null when none.
IBaseFilter* CreateFilter(REFCLSID clsid);
IBaseFilter* CreateCompressor(REFCLSID category, const char16_t* friendlyName);
// A pin by direction and position; referenced.
IPin* PinOf(IBaseFilter* filter, PIN_DIRECTION direction, int index = 0);
std::u16string PinName(IPin* pin);

class CWritingGraph
{
public:
    CWritingGraph();
    ~CWritingGraph();
    CWritingGraph(const CWritingGraph&) = delete;
    CWritingGraph& operator=(const CWritingGraph&) = delete;

    // A stream of the source (its output pin, borrowed).
    CTestSourceStream* AddSource(LPCWSTR name, const CMediaType& type, std::vector<STestSample> samples);
    // The filter joins the graph (referenced by the graph and by this).
    HRESULT Add(IBaseFilter* filter, LPCWSTR name);
    // Output to input, the type negotiated.
    HRESULT Connect(IPin* output, IPin* input);
    HRESULT Connect(IPin* output, IBaseFilter* filter, int input = 0);
    // A file writer of that class writing to path, added to the graph.
    IBaseFilter* AddFileWriter(REFCLSID clsid, const std::string& path);

    // Runs without a clock until EC_COMPLETE (S_OK), an error event (its result) or the time-out.
    HRESULT Run(DWORD milliseconds);

    IGraphBuilder* Graph() { return mGraph; }
    IMediaControl* Control() { return mControl; }
    CTestSource* Source() { return mSource; }

private:
    IGraphBuilder* mGraph = nullptr;
    IMediaControl* mControl = nullptr;
    IMediaEventEx* mEvents = nullptr;
    CTestSource* mSource = nullptr;
    std::vector<IBaseFilter*> mFilters;
};
