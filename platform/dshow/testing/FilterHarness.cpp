#include "dshow/testing/FilterHarness.h"

#include "com/ClassRegistry.h"
#include "dshow/Events.h"

IPin* FindFilterPin(IBaseFilter* filter, PIN_DIRECTION direction, int index)
{
    IEnumPins* pins = nullptr;
    if (!filter || FAILED(filter->EnumPins(&pins)) || !pins)
        return nullptr;
    IPin* found = nullptr;
    IPin* pin = nullptr;
    ULONG fetched = 0;
    while (!found && pins->Next(1, &pin, &fetched) == S_OK && fetched == 1)
    {
        PIN_DIRECTION pinDirection;
        if (SUCCEEDED(pin->QueryDirection(&pinDirection)) && pinDirection == direction && index-- == 0)
            found = pin;
        else
            pin->Release();
    }
    pins->Release();
    return found;
}

CFilterHarness::CFilterHarness(IBaseFilter* filter, std::vector<GUID> sinkTypes)
    : mFilter(filter), mSource(CTestSource::Create()), mSink(CTestSink::Create(std::move(sinkTypes)))
{
    if (mFilter)
        mFilter->AddRef();
    if (SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                   reinterpret_cast<void**>(&mGraph))))
    {
        mGraph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&mControl));
        mGraph->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&mEvents));
    }
}

CFilterHarness::~CFilterHarness()
{
    if (mControl)
    {
        mControl->Stop();
        mControl->Release();
    }
    if (mEvents)
        mEvents->Release();
    if (mGraph)
        mGraph->Release();
    if (mFilter)
        mFilter->Release();
    mSink->Release();
    mSource->Release();
}

HRESULT CFilterHarness::Connect(const AM_MEDIA_TYPE* inputType, const AM_MEDIA_TYPE* outputType)
{
    if (!mGraph || !mFilter)
        return E_UNEXPECTED;
    HRESULT hr = mGraph->AddFilter(mSource, u"Test Source");
    if (SUCCEEDED(hr))
        hr = mGraph->AddFilter(mFilter, u"Filter Under Test");
    if (SUCCEEDED(hr))
        hr = mGraph->AddFilter(mSink, u"Test Sink");
    if (FAILED(hr))
        return hr;
    if (!mUseClock)
    {
        IMediaFilter* media = nullptr;
        if (SUCCEEDED(mGraph->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(&media))))
        {
            media->SetSyncSource(nullptr);
            media->Release();
        }
    }

    IPin* sourceOut = FindFilterPin(mSource, PINDIR_OUTPUT);
    IPin* filterIn = FindFilterPin(mFilter, PINDIR_INPUT);
    if (sourceOut && filterIn)
        hr = mGraph->ConnectDirect(sourceOut, filterIn, inputType);
    if (sourceOut)
        sourceOut->Release();
    if (filterIn)
        filterIn->Release();
    if (FAILED(hr))
        return hr;

    IPin* filterOut = FindFilterPin(mFilter, PINDIR_OUTPUT);
    IPin* sinkIn = FindFilterPin(mSink, PINDIR_INPUT);
    if (filterOut && sinkIn)
        hr = mGraph->ConnectDirect(filterOut, sinkIn, outputType);
    if (filterOut)
        filterOut->Release();
    if (sinkIn)
        sinkIn->Release();
    return hr;
}

HRESULT CFilterHarness::NextEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, DWORD milliseconds)
{
    if (!mEvents)
        return E_UNEXPECTED;
    HRESULT hr = mEvents->GetEvent(code, param1, param2, LONG(milliseconds));
    if (SUCCEEDED(hr))
        mEvents->FreeEventParams(*code, *param1, *param2);
    return hr;
}

HRESULT CFilterHarness::RunToCompletion(DWORD milliseconds)
{
    if (!mControl || !mEvents)
        return E_UNEXPECTED;
    HRESULT hr = mControl->Run();
    if (FAILED(hr))
        return hr;
    HRESULT result = VFW_E_TIMEOUT;
    for (;;)
    {
        LONG code;
        LONG_PTR param1, param2;
        if (FAILED(NextEvent(&code, &param1, &param2, milliseconds)))
            break;
        if (code == EC_COMPLETE)
        {
            result = S_OK;
            break;
        }
        if (code == EC_ERRORABORT || code == EC_USERABORT)
        {
            result = FAILED(HRESULT(param1)) ? HRESULT(param1) : E_FAIL;
            break;
        }
    }
    mControl->Stop();
    return result;
}
