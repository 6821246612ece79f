// A 20-second MJPEG 640x480 + PCM AVI converted through our graph (file source, AVI splitter, MJPEG
// decompressor, the MPEG-4 compressor of the compressor category, AVI Mux, File Writer) to an MPEG-4 +
// PCM AVI, against `ffmpeg -i ... -c:v mpeg4 -c:a pcm_s16le` with the same settings (the compressor's
// default quality and key-frame rate). Each conversion runs in a process of its own, ours as this program
// started again with "--convert IN OUT", so that both count their start and their peak resident memory is
// theirs alone. After Google Benchmark's output: "<row> ratio <x>" (our wall time over ffmpeg's) and
// "<row> memory ratio <x>" (our peak resident memory over ffmpeg's).
//
// The clip is made by scripts/make-test-media into the folder FELDANA_TEST_MEDIA names (else test-media
// beside the program's folder):
//     scripts/make-test-media build/release/test-media && build/release/bin/graph_convert

#include "RatioReporter.h"

#include "com/Apartment.h"
#include "com/ClassRegistry.h"
#include "com/Moniker.h"
#include "com/OleAuto.h"
#include "dshow/base/WideText.h"
#include "dshow/dshow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
const char kClip[] = "avi-mjpeg-640x480-pcm-20s.avi";
const char kRow[] = "MJPEG 640x480 + PCM AVI, 20 s, to MPEG-4 + PCM AVI";
// The compressor's defaults: quality 0.75 (quantiser 2 + 0.25 x 29) and a key frame every 15 pictures.
const char kQuantiser[] = "9.25";
const char kKeyFrames[] = "15";

std::string gProgram;
std::string gOutput;
long gPeakOurs = 0;   // KiB
long gPeakTheirs = 0; // KiB

IBaseFilter* New(REFCLSID clsid)
{
    IBaseFilter* filter = nullptr;
    CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                     reinterpret_cast<void**>(&filter));
    return filter;
}

// The compressor of the category whose friendly name that is, as the system finds its encoders.
IBaseFilter* Compressor(const char16_t* friendlyName)
{
    ICreateDevEnum* devices = nullptr;
    CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                     reinterpret_cast<void**>(&devices));
    IEnumMoniker* monikers = nullptr;
    devices->CreateClassEnumerator(CLSID_VideoCompressorCategory, &monikers, 0);
    devices->Release();
    IBaseFilter* filter = nullptr;
    IMoniker* moniker = nullptr;
    while (!filter && monikers && monikers->Next(1, &moniker, nullptr) == S_OK)
    {
        IPropertyBag* bag = nullptr;
        VARIANT name;
        VariantInit(&name);
        if (SUCCEEDED(
                moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag))) &&
            SUCCEEDED(bag->Read(u"FriendlyName", &name, nullptr)) &&
            std::u16string(name.bstrVal) == friendlyName)
            moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&filter));
        VariantClear(&name);
        if (bag)
            bag->Release();
        moniker->Release();
    }
    if (monikers)
        monikers->Release();
    return filter;
}

// The first free pin of the direction that offers (or, with GUID_NULL, takes) the major type; referenced.
IPin* PinOf(IBaseFilter* filter, PIN_DIRECTION direction, const GUID& major)
{
    IEnumPins* pins = nullptr;
    filter->EnumPins(&pins);
    IPin* pin = nullptr;
    IPin* found = nullptr;
    while (!found && pins->Next(1, &pin, nullptr) == S_OK)
    {
        PIN_DIRECTION its;
        pin->QueryDirection(&its);
        IPin* peer = nullptr;
        bool matches = its == direction && FAILED(pin->ConnectedTo(&peer));
        if (peer)
            peer->Release();
        if (matches && major != GUID_NULL)
        {
            IEnumMediaTypes* types = nullptr;
            AM_MEDIA_TYPE* type = nullptr;
            matches = SUCCEEDED(pin->EnumMediaTypes(&types)) && types->Next(1, &type, nullptr) == S_OK &&
                      type->majortype == major;
            if (type)
                DeleteMediaType(type);
            if (types)
                types->Release();
        }
        if (matches)
            found = pin;
        else
            pin->Release();
    }
    pins->Release();
    return found;
}

bool Link(IGraphBuilder* graph, IBaseFilter* from, IBaseFilter* to, const GUID& major)
{
    IPin* out = PinOf(from, PINDIR_OUTPUT, major);
    IPin* in = PinOf(to, PINDIR_INPUT, GUID_NULL);
    const bool linked = out && in && SUCCEEDED(graph->Connect(out, in));
    if (out)
        out->Release();
    if (in)
        in->Release();
    return linked;
}

// One whole conversion: the graph is built, run to its end without a clock and released.
bool ConvertThroughGraph(const char* input, const char* output)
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
    graph->AddSourceFilter(dshowbase::Widen(input).c_str(), u"File", &source);
    IBaseFilter* splitter = New(CLSID_AviSplitter);
    IBaseFilter* decoder = New(CLSID_MjpegDec);
    IBaseFilter* encoder = Compressor(u"DivX MPEG-4 Codec");
    IBaseFilter* mux = New(CLSID_AviDest);
    IBaseFilter* writer = New(CLSID_FileWriter);
    bool ok = source && splitter && decoder && encoder && mux && writer;
    if (ok)
    {
        IFileSinkFilter* sink = nullptr;
        writer->QueryInterface(IID_IFileSinkFilter, reinterpret_cast<void**>(&sink));
        sink->SetFileName(dshowbase::Widen(output).c_str(), nullptr);
        sink->Release();
        graph->AddFilter(splitter, u"AVI Splitter");
        graph->AddFilter(decoder, u"Mjpeg Decoder");
        graph->AddFilter(encoder, u"Divx Encoder");
        graph->AddFilter(mux, u"Avi Mux");
        graph->AddFilter(writer, u"File Writer");
        ok = Link(graph, source, splitter, GUID_NULL) && Link(graph, splitter, decoder, MEDIATYPE_Video) &&
             Link(graph, decoder, encoder, GUID_NULL) && Link(graph, encoder, mux, GUID_NULL) &&
             Link(graph, splitter, mux, MEDIATYPE_Audio) && Link(graph, mux, writer, GUID_NULL);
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
    for (IBaseFilter* filter : {source, splitter, decoder, encoder, mux, writer})
        if (filter)
            filter->Release();
    graph->Release();
    return ok;
}

// Runs the program; its peak resident memory (KiB) goes into peak.
bool Run(const std::vector<std::string>& arguments, long& peak)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    struct rusage usage = {};
    if (wait4(child, &status, 0, &usage) != child)
        return false;
    peak = std::max(peak, long(usage.ru_maxrss));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BenchmarkOurs(benchmark::State& state, std::string path)
{
    for (auto _ : state)
        if (!Run({gProgram, "--convert", path, gOutput}, gPeakOurs))
            state.SkipWithError("the graph did not convert the clip");
}

void BenchmarkFfmpeg(benchmark::State& state, std::string path)
{
    for (auto _ : state)
        if (!Run({"ffmpeg", "-v", "error", "-nostdin", "-y", "-i", path, "-c:v", "mpeg4", "-q:v", kQuantiser,
                  "-g", kKeyFrames, "-c:a", "pcm_s16le", gOutput},
                 gPeakTheirs))
            state.SkipWithError("ffmpeg did not convert the clip");
}

std::string ClipPath(const std::string& program)
{
    if (const char* folder = std::getenv("FELDANA_TEST_MEDIA"))
        return std::string(folder) + "/" + kClip;
    const size_t slash = program.rfind('/');
    const std::string bin = slash == std::string::npos ? "." : program.substr(0, slash);
    return bin + "/../test-media/" + kClip;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--convert") == 0)
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        const bool converted = ConvertThroughGraph(argv[2], argv[3]);
        CoUninitialize();
        return converted ? 0 : 1;
    }
    gProgram = argv[0];
    const std::string path = ClipPath(gProgram);
    if (access(path.c_str(), R_OK) != 0)
    {
        std::fprintf(stderr, "graph_convert: %s is missing; make it with scripts/make-test-media\n",
                     path.c_str());
        return 1;
    }
    char folder[] = "/tmp/graph-convert-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    gOutput = std::string(folder) + "/converted.avi";
    CRatioProgram program;
    program.AddPair(kRow, "graph_convert_mjpeg_to_mpeg4", "ffmpeg", BenchmarkOurs, BenchmarkFfmpeg, path,
                    benchmark::kMillisecond);
    const int result = program.Run(argc, argv);
    if (gPeakOurs > 0 && gPeakTheirs > 0)
        std::printf("%s memory ratio %.3f (%ld KiB against %ld KiB)\n", kRow, double(gPeakOurs) / gPeakTheirs,
                    gPeakOurs, gPeakTheirs);
    else
        std::printf("%s memory ratio not measured\n", kRow);
    unlink(gOutput.c_str());
    rmdir(folder);
    return result;
}
