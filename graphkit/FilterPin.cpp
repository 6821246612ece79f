#include "graphkit/FilterPin.h"

#include "graphkit/ComUtils.h"
#include "graphkit/DirectShowFilter.h"
#include "graphkit/DirectShowGraph.h"

#include "com/TaskMemory.h"

#include <cstring>
#include <functional>

using graphkit::SafeRelease;

namespace
{
// The filter's first pin, in enumeration order, that the test takes (referenced); the others are
// released.
IPin* FirstPin(IBaseFilter* filter, const std::function<bool(IPin*)>& takes)
{
    IEnumPins* pins = nullptr;
    if (!filter || FAILED(filter->EnumPins(&pins)) || !pins)
        return nullptr;
    pins->Reset();
    IPin* found = nullptr;
    IPin* pin = nullptr;
    while (!found && pins->Next(1, &pin, nullptr) == S_OK && pin)
    {
        if (takes(pin))
            found = pin;
        else
            SafeRelease(pin);
        pin = nullptr;
    }
    pins->Release();
    return found;
}

bool HasDirection(IPin* pin, PIN_DIRECTION wanted)
{
    PIN_DIRECTION direction = PINDIR_INPUT;
    return SUCCEEDED(pin->QueryDirection(&direction)) && direction == wanted;
}

bool Connected(IPin* pin)
{
    IPin* peer = nullptr;
    HRESULT hr = pin->ConnectedTo(&peer);
    SafeRelease(peer);
    return hr != VFW_E_NOT_CONNECTED;
}

bool SubTypeIs(const AM_MEDIA_TYPE& type, const GUID& wanted)
{
    return type.subtype == wanted;
}

bool FormatTypeIs(const AM_MEDIA_TYPE& type, const GUID& wanted)
{
    return type.formattype == wanted;
}

PIN_DIRECTION DirectionOf(bool input)
{
    return input ? PINDIR_INPUT : PINDIR_OUTPUT;
}
} // namespace

CFilterPin::CFilterPin(CDirectShowFilter* filter, const char* name, bool input)
    : mFilter(filter), mName(name), mInput(input)
{
}

CFilterPin::~CFilterPin()
{
    Release();
}

void CFilterPin::SetMediaType(const GUID& major, const GUID& sub)
{
    Release();
    mMajorType = major;
    mSubType = sub;
}

void CFilterPin::SearchTag(const char* text, bool byName)
{
    mName = text;
    mFindByName = byName;
}

CDirectShowGraph* CFilterPin::GetGraph() const
{
    return mFilter ? mFilter->GetGraph() : nullptr;
}

IPin* CFilterPin::GetPin()
{
    if (mPin)
    {
        if (!mDynamic || mConnectedPin)
            return mPin;
        Release();
    }
    IBaseFilter* filter = mFilter ? mFilter->GetFilter() : nullptr;
    if (!filter)
        return nullptr;
    PIN_DIRECTION direction = DirectionOf(mInput);
    if (mFindByName)
        mPin = FindPinByName(filter, direction, mName);
    else if (mIndex == -1)
        mPin = FindPinByMediaType(filter, direction, mMajorType, mSubType);
    else
        mPin = FindPinByIndex(filter, direction, mIndex);
    return mPin;
}

bool CFilterPin::Connect(CFilterPin* other, const AM_MEDIA_TYPE* type)
{
    CDirectShowGraph* graph = GetGraph();
    if (!graph || !other)
        return false;
    Disconnect();
    other->Disconnect();
    if (!graph->ConnectPins(this, other, type))
        return false;
    mConnectedPin = other;
    other->mConnectedPin = this;
    return true;
}

void CFilterPin::Disconnect()
{
    CDirectShowGraph* graph = GetGraph();
    if (!graph || !mConnectedPin)
        return;
    CFilterPin* peer = mConnectedPin;
    if (peer->mConnectedPin)
    {
        graph->DisconnectPin(peer);
        peer->mConnectedPin = nullptr;
    }
    graph->DisconnectPin(this);
    mConnectedPin = nullptr;
}

void CFilterPin::Release()
{
    Disconnect();
    SafeRelease(mPin);
}

bool CFilterPin::HasType(bool (*matches)(const AM_MEDIA_TYPE& type, const GUID& wanted), const GUID& wanted)
{
    IPin* pin = GetPin();
    if (!pin)
        return false;
    if (mConnectedPin)
    {
        AM_MEDIA_TYPE connection = {};
        if (FAILED(pin->ConnectionMediaType(&connection)))
            return false;
        bool result = matches(connection, wanted);
        FreeMediaType(connection);
        return result;
    }
    return graphkit::AnyMediaType(pin, [&](AM_MEDIA_TYPE& type) { return matches(type, wanted); });
}

bool CFilterPin::HasSubType(const GUID& subtype)
{
    return HasType(&SubTypeIs, subtype);
}

bool CFilterPin::HasFormatType(const GUID& formatType)
{
    return HasType(&FormatTypeIs, formatType);
}

IPin* CFilterPin::FindPinByName(IBaseFilter* filter, PIN_DIRECTION direction, const char* text)
{
    const char* wanted = text ? text : "";
    return FirstPin(filter,
                    [&](IPin* pin)
                    {
                        bool found = false;
                        PIN_INFO info = {};
                        if (SUCCEEDED(pin->QueryPinInfo(&info)))
                        {
                            SafeRelease(info.pFilter);
                            found = info.dir == direction &&
                                    std::strstr(CString(static_cast<LPCWSTR>(info.achName)), wanted);
                        }
                        // The identifier is matched whatever the pin's direction.
                        LPWSTR id = nullptr;
                        if (!found && SUCCEEDED(pin->QueryId(&id)) && id)
                            found = std::strstr(CString(static_cast<LPCWSTR>(id)), wanted);
                        CoTaskMemFree(id);
                        return found;
                    });
}

IPin* CFilterPin::FindPinByIndex(IBaseFilter* filter, PIN_DIRECTION direction, int index)
{
    if (index < 0)
        return nullptr;
    int count = 0;
    return FirstPin(filter, [&](IPin* pin) { return HasDirection(pin, direction) && count++ == index; });
}

IPin* CFilterPin::FindPinByMediaType(IBaseFilter* filter, PIN_DIRECTION direction, const GUID& major,
                                     const GUID& sub)
{
    return FirstPin(filter, [&](IPin* pin)
                    { return HasDirection(pin, direction) && PinAcceptsMediaType(pin, major, sub); });
}

bool CFilterPin::PinAcceptsMediaType(IPin* pin, const GUID& major, const GUID& sub)
{
    if (!pin)
        return false;
    if (major == GUID_NULL && sub == GUID_NULL)
        return !Connected(pin);
    bool connected = false;
    bool found = graphkit::AnyMediaType(pin,
                                        [&](AM_MEDIA_TYPE& type)
                                        {
                                            // A pin connected meanwhile takes no other type.
                                            if (Connected(pin))
                                            {
                                                connected = true;
                                                return true;
                                            }
                                            if (pin->QueryAccept(&type) != S_OK)
                                                return false;
                                            if (major == GUID_NULL)
                                                return type.subtype == sub;
                                            return type.majortype == major &&
                                                   (type.subtype == sub || sub == GUID_NULL);
                                        });
    return found && !connected;
}
