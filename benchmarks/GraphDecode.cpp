// A 20-second MJPEG 640x480 + PCM AVI decoded through our graph (file source, AVI splitter, MJPEG
// decompressor) into null sinks as fast as it goes, against `ffmpeg -i ... -f null -` on the same file.
// After Google Benchmark's own output: "<row> ratio <x>", our wall time over ffmpeg's.
//
// The clip is made by scripts/make-test-media into the folder FELDANA_TEST_MEDIA names (else test-media
// beside the program's folder):
//     scripts/make-test-media build/release/test-media && build/release/bin/graph_decode

#include "RatioReporter.h"

#include "com/Apartment.h"
#include "com/ClassRegistry.h"
#include "dshow/base/BaseRenderer.h"
#include "dshow/base/WideText.h"
#include "dshow/dshow.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
const char kClip[] = "avi-mjpeg-640x480-pcm-20s.avi";

// Takes whatever comes, at once, and keeps nothing.
class CNullSink : public CBaseRenderer
{
public:
    static CNullSink* Create()
    {
        HRESULT hr = S_OK;
        auto* sink = new CNullSink(&hr);
        sink->AddRef();
        return sink;
    }
    HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }
    HRESULT DoRenderSample(IMediaSample* sample) override
    {
        benchmark::DoNotOptimize(sample);
        return S_OK;
    }

private:
    explicit CNullSink(HRESULT* result) : CBaseRenderer(GUID_NULL, "null sink", nullptr, result) {}
};

IBaseFilter* New(REFCLSID clsid)
{
    IBaseFilter* filter = nullptr;
    CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                     reinterpret_cast<void**>(&filter));
    return filter;
}

// A pin by its name (the AVI splitter numbers its streams: "Stream 00" is the video, "Stream 01" the sound).
bool Link(IGraphBuilder* graph, IBaseFilter* from, LPCWSTR output, IBaseFilter* to, LPCWSTR input)
{
    IPin* out = nullptr;
    IPin* in = nullptr;
    from->FindPin(output, &out);
    to->FindPin(input, &in);
    const bool linked = out && in && SUCCEEDED(graph->ConnectDirect(out, in, nullptr));
    if (out)
        out->Release();
    if (in)
        in->Release();
    return linked;
}

// One whole decode: the graph is built, run to its end and released.
bool DecodeThroughGraph(const std::string& path)
{
    IGraphBuilder* graph = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                reinterpret_cast<void**>(&graph))))
        return false;
    IMediaFilter* media = nullptr;
    graph->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(&media));
    media->SetSyncSource(nullptr);
    media->Release();

    IBaseFilter* source = nullptr;
    graph->AddSourceFilter(dshowbase::Widen(path.c_str()).c_str(), u"File", &source);
    IBaseFilter* splitter = New(CLSID_AviSplitter);
    IBaseFilter* decoder = New(CLSID_MjpegDec);
    CNullSink* pictures = CNullSink::Create();
    CNullSink* sound = CNullSink::Create();
    bool ok = source && splitter && decoder;
    if (ok)
    {
        graph->AddFilter(splitter, u"Splitter");
        graph->AddFilter(decoder, u"Mjpeg Decoder");
        graph->AddFilter(pictures, u"Video");
        graph->AddFilter(sound, u"Audio");
        ok = Link(graph, source, u"Output", splitter, u"Input") &&
             Link(graph, splitter, u"Stream 00", decoder, u"In") &&
             Link(graph, decoder, u"Out", pictures, u"In") &&
             Link(graph, splitter, u"Stream 01", sound, u"In");
    }
    IMediaControl* control = nullptr;
    IMediaEventEx* events = nullptr;
    graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
    graph->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&events));
    LONG code = 0;
    ok = ok && SUCCEEDED(control->Run()) && events->WaitForCompletion(INFINITE, &code) == S_OK &&
         code == EC_COMPLETE;
    control->Stop();
    events->Release();
    control->Release();
    for (IUnknown* filter : std::initializer_list<IUnknown*>{source, splitter, decoder})
        if (filter)
            filter->Release();
    pictures->Release();
    sound->Release();
    graph->Release();
    return ok;
}

bool DecodeThroughFfmpeg(const std::string& path)
{
    const char* arguments[] = {"ffmpeg",     "-v", "error", "-nostdin", "-i",
                               path.c_str(), "-f", "null",  "-",        nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "ffmpeg", nullptr, nullptr, const_cast<char**>(arguments), environ) != 0)
        return false;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BenchmarkOurs(benchmark::State& state, std::string path)
{
    for (auto _ : state)
        if (!DecodeThroughGraph(path))
            state.SkipWithError("the graph did not decode the clip");
}

void BenchmarkFfmpeg(benchmark::State& state, std::string path)
{
    for (auto _ : state)
        if (!DecodeThroughFfmpeg(path))
            state.SkipWithError("ffmpeg did not decode the clip");
}

std::string ClipPath(const char* program)
{
    if (const char* folder = std::getenv("FELDANA_TEST_MEDIA"))
        return std::string(folder) + "/" + kClip;
    std::string self = program;
    const size_t slash = self.rfind('/');
    const std::string bin = slash == std::string::npos ? "." : self.substr(0, slash);
    return bin + "/../test-media/" + kClip;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string path = ClipPath(argv[0]);
    if (access(path.c_str(), R_OK) != 0)
    {
        std::fprintf(stderr, "graph_decode: %s is missing; make it with scripts/make-test-media\n",
                     path.c_str());
        return 1;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    CRatioProgram program;
    program.AddPair("MJPEG 640x480 + PCM AVI, 20 s", "graph_decode_mjpeg_pcm", "ffmpeg", BenchmarkOurs,
                    BenchmarkFfmpeg, path, benchmark::kMillisecond);
    const int result = program.Run(argc, argv);
    CoUninitialize();
    return result;
}
