#include "WritingGraph.h"

#include "com/ClassRegistry.h"
#include "com/Moniker.h"
#include "com/OleAuto.h"
#include "dshow/dshow.h"
#include "dshow/Events.h"

#include <cmath>
#include <cstring>

void CWritingTest::SetUp()
{
    char folder[] = "/tmp/dshow-writing-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    mFolder = folder;
}

void CWritingTest::TearDown()
{
    std::filesystem::remove_all(mFolder);
}

std::u16string PinName(IPin* pin)
{
    PIN_INFO info;
    pin->QueryPinInfo(&info);
    if (info.pFilter)
        info.pFilter->Release();
    return info.achName;
}

std::vector<STestSample> PatternFrames(LONG width, LONG height, int count, REFERENCE_TIME duration)
{
    std::vector<STestSample> frames;
    for (int n = 0; n < count; ++n)
    {
        STestSample frame;
        frame.data.resize(size_t(width * height * 4));
        for (LONG y = 0; y < height; ++y)
            for (LONG x = 0; x < width; ++x)
            {
                BYTE* pixel = &frame.data[size_t((y * width + x) * 4)];
                pixel[0] = BYTE((x * 4 + n * 8) & 0xFF);
                pixel[1] = BYTE((y * 4) & 0xFF);
                pixel[2] = BYTE(((x + y) * 2 + n * 16) & 0xFF);
                pixel[3] = 0;
            }
        frame.start = n * duration;
        frame.stop = (n + 1) * duration;
        frames.push_back(std::move(frame));
    }
    return frames;
}

std::vector<STestSample> ToneSamples(DWORD rate, WORD channels, double seconds)
{
    std::vector<STestSample> samples;
    const DWORD total = DWORD(std::lround(rate * seconds));
    const DWORD chunk = rate / 10;
    for (DWORD first = 0; first < total; first += chunk)
    {
        const DWORD count = std::min(chunk, total - first);
        STestSample sample;
        sample.data.resize(size_t(count) * channels * 2);
        auto* pcm = reinterpret_cast<int16_t*>(sample.data.data());
        for (DWORD i = 0; i < count; ++i)
            for (WORD c = 0; c < channels; ++c)
                pcm[i * channels + c] = int16_t(8000 * std::sin(2 * M_PI * 440.0 * (first + i) / rate));
        sample.start = REFERENCE_TIME(first) * UNITS / rate;
        sample.stop = REFERENCE_TIME(first + count) * UNITS / rate;
        samples.push_back(std::move(sample));
    }
    return samples;
}

CMediaType PatternType(LONG width, LONG height, REFERENCE_TIME duration)
{
    CMediaType type = CTestSource::VideoType(width, height);
    reinterpret_cast<VIDEOINFOHEADER*>(type.Format())->AvgTimePerFrame = duration;
    return type;
}

CMediaType ToneType(DWORD rate, WORD channels)
{
    CMediaType type(&MEDIATYPE_Audio);
    type.SetSubtype(&MEDIASUBTYPE_PCM);
    type.SetFormatType(&FORMAT_WaveFormatEx);
    auto* wave = reinterpret_cast<WAVEFORMATEX*>(type.AllocFormatBuffer(sizeof(WAVEFORMATEX)));
    std::memset(wave, 0, sizeof *wave);
    wave->wFormatTag = WAVE_FORMAT_PCM;
    wave->nChannels = channels;
    wave->nSamplesPerSec = rate;
    wave->wBitsPerSample = 16;
    wave->nBlockAlign = WORD(channels * 2);
    wave->nAvgBytesPerSec = rate * wave->nBlockAlign;
    type.SetSampleSize(wave->nBlockAlign);
    return type;
}

IBaseFilter* CreateFilter(REFCLSID clsid)
{
    IBaseFilter* filter = nullptr;
    CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                     reinterpret_cast<void**>(&filter));
    return filter;
}

IBaseFilter* CreateCompressor(REFCLSID category, const char16_t* friendlyName)
{
    ICreateDevEnum* devices = nullptr;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(&devices))))
        return nullptr;
    IEnumMoniker* monikers = nullptr;
    devices->CreateClassEnumerator(category, &monikers, 0);
    devices->Release();
    IBaseFilter* filter = nullptr;
    IMoniker* moniker = nullptr;
    ULONG fetched = 0;
    while (!filter && monikers && monikers->Next(1, &moniker, &fetched) == S_OK && fetched == 1)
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

IPin* PinOf(IBaseFilter* filter, PIN_DIRECTION direction, int index)
{
    IEnumPins* pins = nullptr;
    if (FAILED(filter->EnumPins(&pins)))
        return nullptr;
    IPin* pin = nullptr;
    ULONG fetched = 0;
    while (pins->Next(1, &pin, &fetched) == S_OK && fetched == 1)
    {
        PIN_DIRECTION actual;
        pin->QueryDirection(&actual);
        if (actual == direction && index-- == 0)
            break;
        pin->Release();
        pin = nullptr;
    }
    pins->Release();
    return pin;
}

CWritingGraph::CWritingGraph()
{
    CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                     reinterpret_cast<void**>(&mGraph));
    mGraph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&mControl));
    mGraph->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&mEvents));
    IMediaFilter* media = nullptr;
    mGraph->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(&media));
    media->SetSyncSource(nullptr); // as fast as the filters go
    media->Release();
    mSource = CTestSource::Create();
    mGraph->AddFilter(mSource, u"Source");
}

CWritingGraph::~CWritingGraph()
{
    mControl->Stop();
    for (IBaseFilter* filter : mFilters)
    {
        mGraph->RemoveFilter(filter);
        filter->Release();
    }
    mGraph->RemoveFilter(mSource);
    mSource->Release();
    mEvents->Release();
    mControl->Release();
    mGraph->Release();
}

CTestSourceStream* CWritingGraph::AddSource(LPCWSTR name, const CMediaType& type,
                                            std::vector<STestSample> samples)
{
    return mSource->AddStream(name, {type}, std::move(samples));
}

HRESULT CWritingGraph::Add(IBaseFilter* filter, LPCWSTR name)
{
    if (!filter)
        return E_POINTER;
    HRESULT hr = mGraph->AddFilter(filter, name);
    if (SUCCEEDED(hr))
    {
        filter->AddRef();
        mFilters.push_back(filter);
    }
    return hr;
}

HRESULT CWritingGraph::Connect(IPin* output, IPin* input)
{
    if (!output || !input)
        return E_POINTER;
    return mGraph->Connect(output, input);
}

HRESULT CWritingGraph::Connect(IPin* output, IBaseFilter* filter, int input)
{
    IPin* pin = PinOf(filter, PINDIR_INPUT, input);
    HRESULT hr = Connect(output, pin);
    if (pin)
        pin->Release();
    return hr;
}

IBaseFilter* CWritingGraph::AddFileWriter(REFCLSID clsid, const std::string& path)
{
    IBaseFilter* writer = CreateFilter(clsid);
    if (!writer)
        return nullptr;
    IFileSinkFilter* sink = nullptr;
    writer->QueryInterface(IID_IFileSinkFilter, reinterpret_cast<void**>(&sink));
    sink->SetFileName(std::u16string(path.begin(), path.end()).c_str(), nullptr);
    sink->Release();
    Add(writer, u"File Writer");
    writer->Release();
    return writer;
}

HRESULT CWritingGraph::Run(DWORD milliseconds)
{
    HRESULT hr = mControl->Run();
    if (FAILED(hr))
        return hr;
    LONG code = 0;
    LONG_PTR first = 0, second = 0;
    hr = VFW_E_TIMEOUT;
    while (mEvents->GetEvent(&code, &first, &second, LONG(milliseconds)) == S_OK)
    {
        mEvents->FreeEventParams(code, first, second);
        if (code == EC_COMPLETE)
        {
            hr = S_OK;
            break;
        }
        if (code == EC_ERRORABORT || code == EC_STREAM_ERROR_STOPPED)
        {
            hr = HRESULT(first);
            break;
        }
    }
    mControl->Stop();
    return hr;
}
