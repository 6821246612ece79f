#include "dshow/filters/HandlerFilter.h"

#include "dshow/filters/FilterIds.h"

#include <new>

CUnknown* CHandlerFilter::Create(bool video, LPUNKNOWN outer, HRESULT* result)
{
    auto* filter = new (std::nothrow) CHandlerFilter(video, outer, result);
    if (!filter && result)
        *result = E_OUTOFMEMORY;
    return filter;
}

CHandlerFilter::CHandlerFilter(bool video, LPUNKNOWN outer, HRESULT* result)
    : CTransInPlaceFilter(video ? "ICM handler" : "ACM handler", outer,
                          video ? CLSID_IcmHandler : CLSID_AcmHandler, result, false),
      mVideo(video)
{
}

BOOL CHandlerFilter::CreatePins()
{
    return CreatePinPair<CTransInPlaceInputPin, CTransInPlaceOutputPin>(this, u"In", u"Out");
}

HRESULT CHandlerFilter::CheckInputType(const CMediaType* type)
{
    return *type->Type() == (mVideo ? MEDIATYPE_Video : MEDIATYPE_Audio) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CHandlerFilter::Transform(IMediaSample*)
{
    return S_OK;
}
