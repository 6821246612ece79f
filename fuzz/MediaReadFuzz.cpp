// Arbitrary bytes read as a media file, given to the async file source as a file in memory and tried with
// every splitter (and the ASF reader), as the playback stages try containers. Every stream goes through the
// AVI decompressor or the ACM wrapper (which take any codec of their kind) into a sink, and the graph runs
// without a clock to its end, an error, or a time limit. Seeds: the test media,
//     media_read_fuzz <scratch corpus> build/debug/test-media

#include "com/Apartment.h"
#include "com/ClassRegistry.h"
#include "dshow/base/BaseRenderer.h"
#include "dshow/base/WideText.h"
#include "dshow/dshow.h"
#include "dshow/filters/FilterIds.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace
{
const CLSID* const kSplitters[] = {&CLSID_AviSplitter, &CLSID_MPEG1Splitter, &CLSID_MMSPLITTER,
                                   &CLSID_WAVEParser,  &CLSID_DVSplitter,    &CLSID_OggSplitter,
                                   &CLSID_Ac3Splitter, &CLSID_WMAsfReader};

class CDropSink : public CBaseRenderer
{
public:
    static CDropSink* Create()
    {
        HRESULT hr = S_OK;
        auto* sink = new CDropSink(&hr);
        sink->AddRef();
        return sink;
    }
    HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }
    HRESULT DoRenderSample(IMediaSample*) override { return S_OK; }

private:
    explicit CDropSink(HRESULT* result) : CBaseRenderer(GUID_NULL, "drop sink", nullptr, result) {}
};

IBaseFilter* New(REFCLSID clsid)
{
    IBaseFilter* filter = nullptr;
    CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                     reinterpret_cast<void**>(&filter));
    return filter;
}

std::vector<IPin*> Pins(IBaseFilter* filter, PIN_DIRECTION direction)
{
    std::vector<IPin*> found;
    IEnumPins* pins = nullptr;
    if (FAILED(filter->EnumPins(&pins)))
        return found;
    IPin* pin = nullptr;
    while (pins->Next(1, &pin, nullptr) == S_OK)
    {
        PIN_DIRECTION its;
        pin->QueryDirection(&its);
        if (its == direction)
            found.push_back(pin);
        else
            pin->Release();
    }
    pins->Release();
    return found;
}

void Run(const char* path, const CLSID& splitterClass)
{
    IGraphBuilder* graph = nullptr;
    CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                     reinterpret_cast<void**>(&graph));
    IMediaFilter* media = nullptr;
    graph->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(&media));
    media->SetSyncSource(nullptr);
    media->Release();
    std::vector<IUnknown*> held;
    const std::u16string name = dshowbase::Widen(path);
    IBaseFilter* splitter = New(splitterClass);
    bool ready = splitter && SUCCEEDED(graph->AddFilter(splitter, u"Splitter"));
    if (ready && splitterClass == CLSID_WMAsfReader)
    {
        IFileSourceFilter* load = nullptr;
        splitter->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&load));
        ready = SUCCEEDED(load->Load(name.c_str(), nullptr));
        load->Release();
    }
    else if (ready)
    {
        IBaseFilter* source = nullptr;
        ready = SUCCEEDED(graph->AddSourceFilter(name.c_str(), u"File", &source));
        if (ready)
        {
            held.push_back(source);
            std::vector<IPin*> out = Pins(source, PINDIR_OUTPUT);
            std::vector<IPin*> in = Pins(splitter, PINDIR_INPUT);
            ready = !out.empty() && !in.empty() && SUCCEEDED(graph->ConnectDirect(out[0], in[0], nullptr));
            for (IPin* pin : out)
                pin->Release();
            for (IPin* pin : in)
                pin->Release();
        }
    }
    if (splitter)
        held.push_back(splitter);
    bool connected = false;
    if (ready)
        for (IPin* output : Pins(splitter, PINDIR_OUTPUT))
        {
            for (const CLSID* decoderClass : {&CLSID_AVIDec, &CLSID_ACMWrapper})
            {
                IBaseFilter* decoder = New(*decoderClass);
                graph->AddFilter(decoder, nullptr);
                std::vector<IPin*> in = Pins(decoder, PINDIR_INPUT);
                const bool takes = !in.empty() && SUCCEEDED(graph->ConnectDirect(output, in[0], nullptr));
                for (IPin* pin : in)
                    pin->Release();
                if (takes)
                {
                    CDropSink* sink = CDropSink::Create();
                    graph->AddFilter(sink, nullptr);
                    std::vector<IPin*> out = Pins(decoder, PINDIR_OUTPUT);
                    std::vector<IPin*> sinkIn = Pins(sink, PINDIR_INPUT);
                    connected =
                        (!out.empty() && SUCCEEDED(graph->ConnectDirect(out[0], sinkIn[0], nullptr))) ||
                        connected;
                    for (IPin* pin : out)
                        pin->Release();
                    for (IPin* pin : sinkIn)
                        pin->Release();
                    held.push_back(static_cast<IBaseFilter*>(sink));
                    held.push_back(decoder);
                    break;
                }
                graph->RemoveFilter(decoder);
                decoder->Release();
            }
            output->Release();
        }
    if (connected)
    {
        IMediaControl* control = nullptr;
        IMediaEventEx* events = nullptr;
        graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
        graph->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&events));
        LONG code = 0;
        if (SUCCEEDED(control->Run()))
            events->WaitForCompletion(5000, &code);
        control->Stop();
        events->Release();
        control->Release();
    }
    for (IUnknown* filter : held)
        filter->Release();
    graph->Release();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The file lives in memory; its path in /proc names it.
    const int file = memfd_create("media", MFD_CLOEXEC);
    if (file < 0)
        return 0;
    if (write(file, data, size) == ssize_t(size))
    {
        char path[64];
        std::snprintf(path, sizeof(path), "/proc/self/fd/%d", file);
        for (const CLSID* splitter : kSplitters)
            Run(path, *splitter);
    }
    close(file);
    return 0;
}
