#include "dshow/writers/FileWriter.h"

#include "dshow/base/RefTime.h"
#include "dshow/base/WideText.h"
#include "dshow/Events.h"
#include "dshow/Guids.h"
#include "win32/Error.h"

#include <new>

using dshowbase::Narrow;

// --- Input pin ---

CFileWriterInputPin::CFileWriterInputPin(CFileWriter* filter, CCritSec* lock, HRESULT* result)
    : CBaseInputPin("file writer input", filter, lock, result, u"in"), mWriter(filter)
{
}

HRESULT CFileWriterInputPin::CheckMediaType(const CMediaType*)
{
    return S_OK;
}

HRESULT CFileWriterInputPin::Active()
{
    HRESULT hr = CBaseInputPin::Active();
    if (FAILED(hr))
        return hr;
    std::lock_guard<std::mutex> guard(mWriter->mReceiveLock);
    return mWriter->Open();
}

HRESULT CFileWriterInputPin::Inactive()
{
    HRESULT hr = CBaseInputPin::Inactive();
    std::lock_guard<std::mutex> guard(mWriter->mReceiveLock);
    mWriter->mFile.Abandon();
    return hr;
}

STDMETHODIMP CFileWriterInputPin::Receive(IMediaSample* sample)
{
    HRESULT hr = CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    std::lock_guard<std::mutex> guard(mWriter->mReceiveLock);
    return mWriter->Write(sample);
}

STDMETHODIMP CFileWriterInputPin::EndOfStream()
{
    HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;
    {
        std::lock_guard<std::mutex> guard(mWriter->mReceiveLock);
        hr = mWriter->Finish();
    }
    if (SUCCEEDED(hr))
        mWriter->mCompletion.Report(true);
    return hr;
}

// --- Filter ---

CFileWriter::CFileWriter(REFCLSID clsid, bool passTime, LPUNKNOWN outer, HRESULT* result)
    : CBaseFilter("file writer", outer, &mFilterLock, clsid, result), CFileSink(this, &mFilterLock),
      mInput(this, &mFilterLock, result), mPosition("file writer position", GetOwner(), result, &mInput),
      mPassTime(passTime)
{
}

CUnknown* CALLBACK CFileWriter::CreateFileWriter(LPUNKNOWN outer, HRESULT* result)
{
    auto* writer = new (std::nothrow) CFileWriter(CLSID_FileWriter, false, outer, result);
    if (!writer && result)
        *result = E_OUTOFMEMORY;
    return writer;
}

CUnknown* CALLBACK CFileWriter::CreateFileSink(LPUNKNOWN outer, HRESULT* result)
{
    auto* writer = new (std::nothrow) CFileWriter(CLSID_OutsideFileSink, true, outer, result);
    if (!writer && result)
        *result = E_OUTOFMEMORY;
    return writer;
}

CFileWriter::~CFileWriter() = default;

STDMETHODIMP CFileWriter::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IFileSinkFilter)
        return GetInterface(static_cast<IFileSinkFilter*>(this), object);
    if (iid == IID_IFileSinkFilter2)
        return GetInterface(static_cast<IFileSinkFilter2*>(this), object);
    if (iid == IID_IPassTime && mPassTime)
        return GetInterface(static_cast<IPassTime*>(this), object);
    if (iid == IID_IMediaSeeking || iid == IID_IMediaPosition)
        return mPosition.NonDelegatingQueryInterface(iid, object);
    return CBaseFilter::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CFileWriter::Stop()
{
    HRESULT hr = CBaseFilter::Stop();
    mCompletion.Reset();
    return hr;
}

STDMETHODIMP CFileWriter::Run(REFERENCE_TIME start)
{
    HRESULT hr = CBaseFilter::Run(start);
    if (SUCCEEDED(hr))
        mCompletion.Report(false);
    return hr;
}

STDMETHODIMP CFileWriter::GetPassTime(double* seconds)
{
    if (!seconds)
        return E_POINTER;
    bool byteStream = false;
    {
        CAutoLock lock(&mFilterLock);
        byteStream = mInput.IsConnected() && *mInput.CurrentMediaType().Type() == MEDIATYPE_Stream;
    }
    if (byteStream)
    {
        LONGLONG position = 0;
        HRESULT hr = mPosition.GetCurrentPosition(&position);
        if (FAILED(hr))
            return hr;
        *seconds = double(position) / UNITS;
        return S_OK;
    }
    std::lock_guard<std::mutex> guard(mReceiveLock);
    *seconds = double(mPassed) / UNITS;
    return S_OK;
}

HRESULT CFileWriter::Open()
{
    mError = S_OK;
    mFinished = false;
    mPassed = 0;
    if (Path().empty())
        return E_FAIL; // no file name set
    return mFile.Open(Path());
}

HRESULT CFileWriter::Write(IMediaSample* sample)
{
    if (FAILED(mError))
        return mError;
    if (!mFile.IsOpen() || mFinished)
        return VFW_E_WRONG_STATE;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    const AM_SAMPLE2_PROPERTIES* props = mInput.SampleProps();
    const bool timed = (props->dwSampleFlags & AM_SAMPLE_TIMEVALID) != 0;
    const bool byteStream = *mInput.CurrentMediaType().Type() == MEDIATYPE_Stream;
    HRESULT hr =
        mFile.WriteAt(byteStream && timed ? props->tStart : mFile.End(), data, sample->GetActualDataLength());
    if (FAILED(hr))
    {
        Fail(hr);
        return hr;
    }
    if (!byteStream && timed)
        mPassed = (props->dwSampleFlags & AM_SAMPLE_STOPVALID) ? props->tStop : props->tStart;
    return S_OK;
}

HRESULT CFileWriter::Finish()
{
    if (FAILED(mError))
        return mError;
    if (mFinished)
        return S_OK;
    if (!mFile.IsOpen())
        return VFW_E_WRONG_STATE;
    HRESULT hr = mFile.Finish();
    if (FAILED(hr))
    {
        Fail(hr);
        return hr;
    }
    mFinished = true;
    return S_OK;
}

void CFileWriter::Fail(HRESULT hr)
{
    if (FAILED(mError))
        return;
    mError = hr;
    mFile.Abandon();
    NotifyEvent(EC_ERRORABORT, hr, 0);
}
