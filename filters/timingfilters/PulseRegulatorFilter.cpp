#include "filters/timingfilters/PulseRegulatorFilter.h"

#include "filters/common/PropertyPages.h"
#include "filters/common/VideoTypes.h"

#include "filters/timingfilters/timingfilters.h"
#include "graphkit/DirectShowUtils.h"

#include "corekit/FieldRemover.h"

#include <cmath>
#include <cstring>
#include <new>

namespace
{
bool IsVideoFormat(const CMediaType* type)
{
    return type && (*type->FormatType() == FORMAT_VideoInfo || *type->FormatType() == FORMAT_VideoInfo2);
}
} // namespace

CPulseRegulatorOutputPin::CPulseRegulatorOutputPin(const char* objectName, CPulseRegulatorFilter* filter,
                                                   HRESULT* result, LPCWSTR name)
    : CTransInPlaceOutputPin(objectName, filter, result, name), mRegulator(filter)
{
}

HRESULT CPulseRegulatorOutputPin::GetMediaType(int position, CMediaType* type)
{
    HRESULT hr = CTransInPlaceOutputPin::GetMediaType(position, type);
    if (hr != S_OK || !mRegulator->GetRegulate())
        return hr;
    // The frames come out on the grid: the writer downstream records its rate.
    if (REFERENCE_TIME* frameTime = UVideoTypes::FrameTime(*type))
        *frameTime = REFERENCE_TIME(10000000.0 / mRegulator->GetGridRate() + 0.5);
    return hr;
}

HRESULT CPulseRegulatorOutputPin::CheckMediaType(const CMediaType* type)
{
    CMediaType offered;
    if (type && GetMediaType(0, &offered) == S_OK && offered == *type)
        return S_OK;
    return CTransInPlaceOutputPin::CheckMediaType(type);
}

CUnknown* CALLBACK CPulseRegulatorFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    auto* filter = new (std::nothrow) CPulseRegulatorFilter(outer, result);
    if (!filter && result)
        *result = E_OUTOFMEMORY;
    return filter;
}

CPulseRegulatorFilter::CPulseRegulatorFilter(LPUNKNOWN outer, HRESULT* result)
    : CAcceptAllInPlaceFilter(nullptr, outer, CLSID_PulseRegulatorFilter, result)
{
}

CPulseRegulatorFilter::~CPulseRegulatorFilter()
{
    ReleaseHeld();
}

BOOL CPulseRegulatorFilter::CreatePins()
{
    return CreatePinPair<CSampleHoldingInputPin, CPulseRegulatorOutputPin>(this, u"Input", u"Output");
}

STDMETHODIMP CPulseRegulatorFilter::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IPulseRegulator || iid == IID_IPulseRegulator2)
        return GetInterface(static_cast<IPulseRegulator*>(this), object);
    if (iid == IID_ISpecifyPropertyPages)
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), object);
    return CAcceptAllInPlaceFilter::NonDelegatingQueryInterface(iid, object);
}

HRESULT CPulseRegulatorFilter::CheckTransform(const CMediaType* input, const CMediaType* output)
{
    return IsVideoFormat(input) && IsVideoFormat(output) ? S_OK : E_FAIL;
}

HRESULT CPulseRegulatorFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    HRESULT hr = CAcceptAllInPlaceFilter::DecideBufferSize(allocator, request);
    if (FAILED(hr))
        return hr;
    ALLOCATOR_PROPERTIES wanted = *request, actual{};
    wanted.cBuffers += 1;
    hr = allocator->SetProperties(&wanted, &actual);
    if (SUCCEEDED(hr))
        *request = actual;
    return hr;
}

HRESULT CPulseRegulatorFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* type)
{
    HRESULT hr = CAcceptAllInPlaceFilter::SetMediaType(direction, type);
    if (FAILED(hr) || direction != PINDIR_OUTPUT)
        return hr;
    // An interlaced frame of two fields per sample has one field removed from its repeats. Read here, at
    // the connection, so that streaming needs no lock of the pins.
    mFields = SFields{};
    if (*type->FormatType() == FORMAT_VideoInfo2 && type->Format() &&
        type->FormatLength() >= sizeof(VIDEOINFOHEADER2))
    {
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER2*>(type->Format());
        if ((info->dwInterlaceFlags & AMINTERLACE_IsInterlaced) &&
            !(info->dwInterlaceFlags & AMINTERLACE_1FieldPerSample))
        {
            mFields.repair = true;
            mFields.keepSecondField = !(info->dwInterlaceFlags & AMINTERLACE_Field1First);
            mFields.width = info->bmiHeader.biWidth != 0 ? info->bmiHeader.biWidth : info->rcTarget.right;
            mFields.height = info->bmiHeader.biHeight != 0 ? info->bmiHeader.biHeight : info->rcTarget.bottom;
            mFields.color = UDirectShowUtils::GetColorFormat(type);
        }
    }
    return hr;
}

HRESULT CPulseRegulatorFilter::CompleteConnect(PIN_DIRECTION direction, IPin* receivePin)
{
    HRESULT hr = CAcceptAllInPlaceFilter::CompleteConnect(direction, receivePin);
    if (mFrameRate != 0 || !m_pInput || !m_pInput->IsConnected())
        return hr;
    AM_MEDIA_TYPE type{};
    if (SUCCEEDED(m_pInput->ConnectionMediaType(&type)))
    {
        const REFERENCE_TIME* frameTime = UVideoTypes::FrameTime(type);
        if (frameTime && *frameTime != 0)
            mFrameRate = 10000000.0 / double(*frameTime);
        FreeMediaType(type);
    }
    return hr;
}

void CPulseRegulatorFilter::GridTimes(LONGLONG frame, REFERENCE_TIME& start, REFERENCE_TIME& stop) const
{
    const double period = 1.0 / mFrameRate;
    start = REFERENCE_TIME(double(frame) * period * 10000000.0 + 0.5);
    stop = REFERENCE_TIME(double(frame + 1) * period * 10000000.0 + 0.5);
}

HRESULT CPulseRegulatorFilter::Receive(IMediaSample* sample)
{
    if (m_pInput->SampleProps()->dwStreamId != AM_STREAM_MEDIA)
        return CAcceptAllInPlaceFilter::Receive(sample);
    if (!sample)
        return E_FAIL;
    // A grid needs a rate: one not set (or none that makes a grid) becomes the default.
    if (mRegulate && !(mFrameRate > 0 && std::isfinite(mFrameRate)))
        mFrameRate = sDefaultRate;
    return mRegulate ? ReceiveRegulated(sample) : ReceiveRetimed(sample);
}

HRESULT CPulseRegulatorFilter::ReceiveRegulated(IMediaSample* sample)
{
    REFERENCE_TIME start = 0, stop = 0;
    const HRESULT timed = sample->GetTime(&start, &stop);
    if (FAILED(timed))
        start = stop = 0;
    else if (timed == VFW_S_NO_STOP_TIME)
        stop = 0;
    const REFERENCE_TIME end = stop != 0 ? stop : start + REFERENCE_TIME(10000000.0 / mFrameRate);
    // The first grid frame the sample no longer covers.
    const LONGLONG last = LONGLONG(double(end) * mFrameRate * 1e-7 + 0.5);
    const LONG size = sample->GetActualDataLength();
    if (mCopy && mCopySize != size)
    {
        mCopy.reset();
        mCopySize = 0;
    }
    if (last - mNextFrame >= 2 && !mCopy)
    {
        // Repeats are copies of this frame: without room for one the sample cannot be regulated.
        mCopy.reset(new (std::nothrow) BYTE[size_t(size > 0 ? size : 1)]);
        if (!mCopy)
        {
            mNextFrame = last;
            return E_OUTOFMEMORY;
        }
        mCopySize = size;
    }

    HRESULT hr = S_OK;
    for (LONGLONG frame = mNextFrame; frame < last; ++frame)
    {
        REFERENCE_TIME from = 0, to = 0;
        GridTimes(frame, from, to);
        if (frame == mNextFrame)
        {
            if (last - mNextFrame >= 2)
            {
                BYTE* data = nullptr;
                sample->GetPointer(&data);
                if (size > 0)
                    std::memcpy(mCopy.get(), data, size_t(size));
                if (mFields.repair)
                {
                    CFieldRemover remover;
                    remover.SetVideoFrame(mCopy.get(), mFields.color, mFields.width, mFields.height,
                                          mFields.keepSecondField);
                    remover.Process();
                }
            }
            sample->SetTime(&from, &to);
            sample->SetMediaTime(&from, &to);
            sample->SetDiscontinuity(FALSE);
            hr = m_pOutput->Deliver(sample);
        }
        else
        {
            IMediaSample* repeat = nullptr;
            if (m_pOutput->PeekAllocator())
                m_pOutput->PeekAllocator()->Commit();
            hr = InitializeOutputSample(sample, &repeat);
            if (SUCCEEDED(hr))
            {
                BYTE* data = nullptr;
                repeat->GetPointer(&data);
                const LONG room = repeat->GetSize();
                if (size > room)
                    hr = VFW_E_BUFFER_OVERFLOW;
                else
                {
                    if (size > 0)
                        std::memcpy(data, mCopy.get(), size_t(size));
                    repeat->SetActualDataLength(size);
                    repeat->SetTime(&from, &to);
                    repeat->SetMediaTime(&from, &to);
                    repeat->SetDiscontinuity(FALSE);
                    hr = m_pOutput->Deliver(repeat);
                }
                repeat->Release();
            }
        }
        if (FAILED(hr) || hr == S_FALSE)
            break;
    }
    mNextFrame = last;
    return hr;
}

HRESULT CPulseRegulatorFilter::ReceiveRetimed(IMediaSample* sample)
{
    if (!mHeld)
    {
        mHeld = sample;
        mHeld->AddRef();
        return S_OK;
    }
    REFERENCE_TIME start = 0, stop = 0, heldStart = 0, heldStop = 0;
    sample->GetTime(&start, &stop);
    mHeld->GetTime(&heldStart, &heldStop);
    mLastDuration = start - heldStart;
    mHeld->SetTime(&heldStart, &start);
    mHeld->SetMediaTime(&heldStart, &start);
    mHeld->SetDiscontinuity(FALSE);
    HRESULT hr = m_pOutput->Deliver(mHeld);
    mHeld->Release();
    mHeld = sample;
    mHeld->AddRef();
    return hr;
}

HRESULT CPulseRegulatorFilter::EndOfStream()
{
    if (mHeld)
    {
        REFERENCE_TIME start = 0, stop = 0;
        mHeld->GetTime(&start, &stop);
        stop = start + mLastDuration;
        mHeld->SetTime(&start, &stop);
        mHeld->SetMediaTime(&start, &stop);
        mHeld->SetDiscontinuity(FALSE);
        m_pOutput->Deliver(mHeld);
        ReleaseHeld();
    }
    return CAcceptAllInPlaceFilter::EndOfStream();
}

void CPulseRegulatorFilter::ReleaseHeld()
{
    if (mHeld)
        mHeld->Release();
    mHeld = nullptr;
    mLastDuration = 0;
}

HRESULT CPulseRegulatorFilter::StopStreaming()
{
    ReleaseHeld();
    mNextFrame = 0;
    mCopy.reset();
    mCopySize = 0;
    return S_OK;
}

STDMETHODIMP CPulseRegulatorFilter::SetFrameRate(double rate)
{
    mFrameRate = rate;
    return S_OK;
}

STDMETHODIMP CPulseRegulatorFilter::GetFrameRate(double* rate)
{
    if (!rate)
        return E_POINTER;
    *rate = mFrameRate;
    return S_OK;
}

STDMETHODIMP CPulseRegulatorFilter::SetRegulate(bool regulate)
{
    mRegulate = regulate;
    return S_OK;
}

STDMETHODIMP CPulseRegulatorFilter::GetPages(CAUUID* pages)
{
    return UPropertyPages::Name(pages, {CLSID_PulseRegulatorPropertyPage});
}
