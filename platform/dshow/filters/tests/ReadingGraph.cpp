#include "ReadingGraph.h"

#include "com/ClassRegistry.h"
#include "dshow/base/WideText.h"
#include "dshow/testing/FilterHarness.h"

IBaseFilter* NewFilter(const CLSID& clsid)
{
    IBaseFilter* filter = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                reinterpret_cast<void**>(&filter))))
        return nullptr;
    return filter;
}

IPin* PinOfKind(IBaseFilter* filter, PIN_DIRECTION direction, const GUID& major)
{
    IEnumPins* pins = nullptr;
    if (!filter || FAILED(filter->EnumPins(&pins)))
        return nullptr;
    IPin* found = nullptr;
    IPin* pin = nullptr;
    while (!found && pins->Next(1, &pin, nullptr) == S_OK)
    {
        PIN_DIRECTION pinDirection;
        pin->QueryDirection(&pinDirection);
        bool matches = pinDirection == direction && major == GUID_NULL;
        if (pinDirection == direction && !matches)
        {
            IEnumMediaTypes* types = nullptr;
            AM_MEDIA_TYPE* type = nullptr;
            if (SUCCEEDED(pin->EnumMediaTypes(&types)) && types->Next(1, &type, nullptr) == S_OK)
            {
                matches = type->majortype == major;
                DeleteMediaType(type);
            }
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

CReadingGraph::CReadingGraph()
{
    CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                     reinterpret_cast<void**>(&mGraph));
    if (!mGraph)
        return;
    mGraph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&mControl));
    mGraph->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&mEvents));
    mGraph->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&mSeeking));
    IMediaFilter* media = nullptr;
    if (SUCCEEDED(mGraph->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(&media))))
    {
        media->SetSyncSource(nullptr);
        media->Release();
    }
}

CReadingGraph::~CReadingGraph()
{
    if (mControl)
        mControl->Stop();
    for (SStreamPath& path : mPaths)
    {
        if (path.output)
            path.output->Release();
        if (path.decoder)
            path.decoder->Release();
        if (path.sink)
            path.sink->Release();
    }
    if (mSplitter)
        mSplitter->Release();
    if (mSource)
        mSource->Release();
    if (mSeeking)
        mSeeking->Release();
    if (mEvents)
        mEvents->Release();
    if (mControl)
        mControl->Release();
    if (mGraph)
        mGraph->Release();
}

HRESULT CReadingGraph::Open(const std::string& path, const CLSID* splitter, const CLSID* reader)
{
    if (!mGraph)
        return E_FAIL;
    const std::u16string name = dshowbase::Widen(path.c_str());
    if (reader)
    {
        mSource = NewFilter(*reader);
        if (!mSource)
            return REGDB_E_CLASSNOTREG;
        IFileSourceFilter* load = nullptr;
        HRESULT hr = mSource->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&load));
        if (FAILED(hr))
            return hr;
        hr = load->Load(name.c_str(), nullptr);
        load->Release();
        if (FAILED(hr))
            return hr;
        return mGraph->AddFilter(mSource, u"File");
    }
    HRESULT hr = mGraph->AddSourceFilter(name.c_str(), u"File", &mSource);
    if (FAILED(hr))
        return hr;
    mSplitter = NewFilter(*splitter);
    if (!mSplitter)
        return REGDB_E_CLASSNOTREG;
    hr = mGraph->AddFilter(mSplitter, u"Splitter");
    if (FAILED(hr))
        return hr;
    IPin* out = FindFilterPin(mSource, PINDIR_OUTPUT);
    IPin* in = FindFilterPin(mSplitter, PINDIR_INPUT);
    hr = out && in ? mGraph->ConnectDirect(out, in, nullptr) : E_FAIL;
    if (out)
        out->Release();
    if (in)
        in->Release();
    return hr;
}

HRESULT CReadingGraph::Connect(SDecoderChoice video, SDecoderChoice audio)
{
    for (const GUID* major : {&MEDIATYPE_Video, &MEDIATYPE_Audio})
    {
        IPin* output = PinOfKind(Splitter(), PINDIR_OUTPUT, *major);
        if (!output)
            continue;
        SStreamPath path;
        path.major = *major;
        path.output = output;
        const SDecoderChoice& choice = *major == MEDIATYPE_Video ? video : audio;
        IPin* from = output;
        from->AddRef();
        HRESULT hr = S_OK;
        if (choice.clsid)
        {
            path.decoder = NewFilter(*choice.clsid);
            if (!path.decoder)
                hr = REGDB_E_CLASSNOTREG;
            if (SUCCEEDED(hr) && choice.dmo)
            {
                IDMOWrapperFilter* wrapper = nullptr;
                hr = path.decoder->QueryInterface(IID_IDMOWrapperFilter, reinterpret_cast<void**>(&wrapper));
                if (SUCCEEDED(hr))
                {
                    hr = wrapper->Init(*choice.dmo, *choice.category);
                    wrapper->Release();
                }
            }
            if (SUCCEEDED(hr))
                hr = mGraph->AddFilter(path.decoder,
                                       *major == MEDIATYPE_Video ? u"Video Decoder" : u"Audio Decoder");
            IPin* in = SUCCEEDED(hr) ? FindFilterPin(path.decoder, PINDIR_INPUT) : nullptr;
            if (SUCCEEDED(hr))
                hr = in ? mGraph->ConnectDirect(from, in, nullptr) : E_FAIL;
            if (in)
                in->Release();
            from->Release();
            from = SUCCEEDED(hr) ? FindFilterPin(path.decoder, PINDIR_OUTPUT) : nullptr;
        }
        if (SUCCEEDED(hr) && from)
        {
            path.sink = CTestSink::Create({*major});
            hr = mGraph->AddFilter(path.sink, *major == MEDIATYPE_Video ? u"Video Sink" : u"Audio Sink");
            IPin* in = FindFilterPin(path.sink, PINDIR_INPUT);
            if (SUCCEEDED(hr))
                hr = mGraph->ConnectDirect(from, in, nullptr);
            in->Release();
        }
        if (from)
            from->Release();
        mPaths.push_back(path);
        if (FAILED(hr))
            return hr;
    }
    return mPaths.empty() ? VFW_E_NOT_FOUND : S_OK;
}

LONG CReadingGraph::RunToEnd(DWORD milliseconds)
{
    if (FAILED(mControl->Run()))
        return EC_ERRORABORT;
    LONG code = 0;
    const DWORD deadline = GetTickCount() + milliseconds;
    for (;;)
    {
        const LONG left = LONG(deadline - GetTickCount());
        if (left <= 0)
            return 0;
        LONG_PTR first = 0, second = 0;
        if (mEvents->GetEvent(&code, &first, &second, left) != S_OK)
            return 0;
        mEvents->FreeEventParams(code, first, second);
        if (code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT)
            return code;
    }
}

SStreamPath* CReadingGraph::Path(const GUID& major)
{
    for (SStreamPath& path : mPaths)
        if (path.major == major)
            return &path;
    return nullptr;
}
