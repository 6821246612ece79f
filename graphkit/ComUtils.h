#pragma once

// Reference and seeking helpers shared by the wrappers: each holds one reference to every interface it
// keeps, and times cross the wrappers as seconds. Internal to graphkit.

#include "dshow/Interfaces.h"

#include <functional>

namespace graphkit
{
template <typename I>
void SafeRelease(I*& pointer)
{
    if (pointer)
        pointer->Release();
    pointer = nullptr;
}

// A wrapper (or stage) released and deleted, and the pointer cleared; null does nothing.
template <typename T>
void ReleaseAndDelete(T*& wrapper)
{
    if (!wrapper)
        return;
    wrapper->Release();
    delete wrapper;
    wrapper = nullptr;
}

// A wrapper made once and created; when its filter cannot be created it is deleted again. Null then.
template <typename T, typename TGraph>
T* MakeCreated(T*& wrapper, TGraph* graph, const char* name)
{
    if (!wrapper)
    {
        wrapper = new T(graph, name);
        if (!wrapper->Create())
        {
            delete wrapper;
            wrapper = nullptr;
        }
    }
    return wrapper;
}

// The object's interface (referenced), or null.
template <typename I>
I* QueryFor(IUnknown* object)
{
    I* result = nullptr;
    if (!object || FAILED(object->QueryInterface(IID_PPV_ARGS(&result))))
        return nullptr;
    return result;
}

// One of the seeking interface's readers (GetDuration, GetCurrentPosition) in seconds; false, and the
// output untouched, without the interface or when the reader fails.
inline bool ReadSeconds(IMediaSeeking* seeking, HRESULT (STDMETHODCALLTYPE IMediaSeeking::*read)(LONGLONG*),
                        double& seconds)
{
    LONGLONG value = 0;
    if (!seeking || FAILED((seeking->*read)(&value)))
        return false;
    seconds = static_cast<double>(value) * 1e-7;
    return true;
}

// Positions at the key frame at or before the time (truncated to reference time); the stop stays.
inline HRESULT SeekToKeyFrame(IMediaSeeking* seeking, double seconds)
{
    LONGLONG current = static_cast<LONGLONG>(seconds * 1e7);
    return seeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning | AM_SEEKING_SeekToKeyFrame,
                                 nullptr, AM_SEEKING_NoPositioning);
}
// Each media type the pin offers, in order and freed after its visit, until a visit returns true; true
// when one did.
inline bool AnyMediaType(IPin* pin, const std::function<bool(AM_MEDIA_TYPE& type)>& visit)
{
    IEnumMediaTypes* types = nullptr;
    if (!pin || FAILED(pin->EnumMediaTypes(&types)) || !types)
        return false;
    types->Reset();
    bool result = false;
    AM_MEDIA_TYPE* type = nullptr;
    while (!result && types->Next(1, &type, nullptr) == S_OK && type)
    {
        result = visit(*type);
        DeleteMediaType(type);
        type = nullptr;
    }
    types->Release();
    return result;
}

// Each device of the system device enumerator's category, in order, until a visit returns true; true when
// one did. A device that cannot tell its display name is passed over; friendlyName is null for one
// without a friendly name. The texts live for the visit only.
bool AnyDevice(
    REFCLSID category,
    const std::function<bool(IMoniker* device, LPCOLESTR displayName, LPCOLESTR friendlyName)>& visit);
} // namespace graphkit
