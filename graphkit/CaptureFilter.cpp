#include "graphkit/CaptureFilter.h"

#include "graphkit/ComUtils.h"
#include "graphkit/DirectShowGraph.h"
#include "graphkit/OwnedItems.h"

#include "com/ClassRegistry.h"
#include "com/Moniker.h"
#include "com/OleAuto.h"
#include "com/TaskMemory.h"
#include "corekit/StringBuffer.h"

#include <cstring>
#include <strings.h>

using graphkit::AnyDevice;
using graphkit::QueryFor;
using graphkit::SafeRelease;

namespace
{
// The pin's name and direction.
bool PinInfo(IPin* pin, CString& name, PIN_DIRECTION& direction)
{
    PIN_INFO info;
    if (FAILED(pin->QueryPinInfo(&info)))
        return false;
    if (info.pFilter)
        info.pFilter->Release();
    name = CString(static_cast<LPCWSTR>(info.achName));
    direction = info.dir;
    return true;
}

// Each pin of the filter, released after its visit.
template <typename F>
void ForEachPin(IBaseFilter* filter, F visit)
{
    IEnumPins* pins = nullptr;
    if (!filter || FAILED(filter->EnumPins(&pins)) || !pins)
        return;
    pins->Reset();
    IPin* pin = nullptr;
    while (pins->Next(1, &pin, nullptr) == S_OK && pin)
    {
        visit(pin);
        SafeRelease(pin);
    }
    pins->Release();
}
} // namespace

// --- CCaptureFilter ---

CCaptureFilter::CCaptureFilter(CDirectShowGraph* graph, const char* name) : CInputFilter(graph, name) {}

bool CCaptureFilter::Create()
{
    return CreateHardwareFilter();
}

bool CCaptureFilter::CreateHardwareFilter()
{
    if (!mFilter && mGraph && mGraph->GetGraph() && CreateHardwareFilterByCategory(mDeviceCategory) &&
        SUCCEEDED(mGraph->GetGraph()->AddFilter(mFilter, UStringBuffer::ToWide(mName))))
        return true;
    Release();
    return false;
}

bool CCaptureFilter::CreateHardwareFilterByCategory(GUID category)
{
    if (mFilter)
        return true;
    AnyDevice(category,
              [&](IMoniker* device, LPCOLESTR, LPCOLESTR friendlyName)
              {
                  if (friendlyName && SameName(mDeviceName, CString(friendlyName)) &&
                      FAILED(device->BindToObject(nullptr, nullptr, IID_PPV_ARGS(&mFilter))))
                      mFilter = nullptr;
                  return mFilter != nullptr;
              });
    return mFilter != nullptr;
}

bool CCaptureFilter::SameName(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    const char* slashA = std::strchr(a, '\\');
    const char* slashB = std::strchr(b, '\\');
    return strcasecmp(slashA ? slashA + 1 : a, slashB ? slashB + 1 : b) == 0;
}

// --- CVideoCapture, CAudioCapture ---

CVideoCapture::CVideoCapture(CDirectShowGraph* graph, const char* name) : CCaptureFilter(graph, name)
{
    mDeviceCategory = CLSID_VideoInputDeviceCategory;
}

CAudioCapture::CAudioCapture(CDirectShowGraph* graph, const char* name) : CCaptureFilter(graph, name)
{
    mDeviceCategory = CLSID_AudioInputDeviceCategory;
}

CAudioCapture::~CAudioCapture()
{
    CAudioCapture::Release();
}

bool CAudioCapture::Create()
{
    if (!CCaptureFilter::Create())
        return false;
    PopulateAudioConnectors();
    ActivateAudioConnector();
    return true;
}

void CAudioCapture::Release()
{
    ClearAudioConnectors();
    CCaptureFilter::Release();
}

void CAudioCapture::PopulateAudioConnectors()
{
    ClearAudioConnectors();
    ForEachPin(mFilter,
               [this](IPin* pin)
               {
                   CString name;
                   PIN_DIRECTION direction;
                   if (PinInfo(pin, name, direction) && direction == PINDIR_INPUT)
                   {
                       auto* connector = new CCaptureConnector;
                       connector->SetName(name);
                       AddAudioConnector(connector);
                   }
               });
}

void CAudioCapture::ClearAudioConnectors()
{
    graphkit::DeleteOwned<CCaptureConnector>(mConnectors);
}

void CAudioCapture::AddAudioConnector(CCaptureConnector* connector)
{
    mConnectors.Add(connector);
}

void CAudioCapture::RemoveAudioConnector(CCaptureConnector* connector)
{
    mConnectors.Remove(connector);
}

LONG CAudioCapture::GetAudioConnectorCount() const
{
    return mConnectors.GetItemCount();
}

CCaptureConnector* CAudioCapture::GetAudioConnector(LONG index) const
{
    return static_cast<CCaptureConnector*>(mConnectors.GetAt(int(index)));
}

CCaptureConnector* CAudioCapture::FindAudioConnector(const char* name) const
{
    for (int i = 0; i < mConnectors.GetItemCount(); ++i)
    {
        auto* connector = static_cast<CCaptureConnector*>(mConnectors.GetAt(i));
        if (SameName(connector->GetName(), name))
            return connector;
    }
    return nullptr;
}

void CAudioCapture::ActivateAudioConnector()
{
    if (mAudioConnector.IsEmpty() || !mFilter)
        return;
    ForEachPin(mFilter,
               [this](IPin* pin)
               {
                   CString name;
                   PIN_DIRECTION direction;
                   if (PinInfo(pin, name, direction) && direction == PINDIR_INPUT && name == mAudioConnector)
                       ActivateInputPin(pin);
               });
}

void CAudioCapture::ActivateInputPin(IPin* pin)
{
    IAMAudioInputMixer* mixer = QueryFor<IAMAudioInputMixer>(pin);
    if (!mixer)
        return;
    mixer->put_Enable(TRUE);
    mixer->put_MixLevel(AMF_AUTOMATICGAIN);
    mixer->Release();
}
