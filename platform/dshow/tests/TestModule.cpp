// The tests' filter module: one filter class in a factory table with registration data, the module
// entry points of the base classes and DllRegisterServer through AMovieDllRegisterServer2.

#include "TestModule.h"
#include "dshow/base/FactoryTemplate.h"
#include "TestFilters.h"

namespace
{

class CModuleFilter : public CTransInPlaceFilter
{
public:
    static CUnknown* CALLBACK Create(LPUNKNOWN outer, HRESULT* result)
    {
        return new CModuleFilter(outer, result);
    }

    HRESULT CheckInputType(const CMediaType* type) override
    {
        return *type->Type() == MEDIATYPE_Video ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT Transform(IMediaSample* sample) override
    {
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        IncrementFrameNumber(data, sample->GetActualDataLength());
        return S_OK;
    }

private:
    CModuleFilter(LPUNKNOWN outer, HRESULT* result)
        : CTransInPlaceFilter("module filter", outer, CLSID_TestModuleFilter, result)
    {
    }
};

const AMOVIESETUP_MEDIATYPE kVideo = {&MEDIATYPE_Video, &GUID_NULL};
const AMOVIESETUP_PIN kPins[] = {
    {u"Input", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, u"Output", 1, &kVideo},
    {u"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, u"Input", 1, &kVideo},
};
const AMOVIESETUP_FILTER kFilter = {&CLSID_TestModuleFilter, u"Test Module Filter", MERIT_DO_NOT_USE, 2,
                                    kPins};

} // namespace

CFactoryTemplate g_Templates[] = {
    {u"Test Module Filter", &CLSID_TestModuleFilter, CModuleFilter::Create, nullptr, &kFilter},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

STDAPI DllRegisterServer()
{
    return AMovieDllRegisterServer2(TRUE);
}

STDAPI DllUnregisterServer()
{
    return AMovieDllRegisterServer2(FALSE);
}
