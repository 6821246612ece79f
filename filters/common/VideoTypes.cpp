#include "filters/common/VideoTypes.h"

HRESULT UVideoTypes::Begin(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (!type)
        return E_POINTER;
    type->ResetFormatBuffer();
    type->InitMediaType();
    type->SetType(&MEDIATYPE_Video);
    type->SetTemporalCompression(FALSE);
    return S_OK;
}

bool UVideoTypes::IsVideoInfo(const AM_MEDIA_TYPE& type)
{
    if (!type.pbFormat)
        return false;
    if (type.formattype == FORMAT_VideoInfo)
        return type.cbFormat >= sizeof(VIDEOINFOHEADER);
    if (type.formattype == FORMAT_VideoInfo2)
        return type.cbFormat >= sizeof(VIDEOINFOHEADER2);
    return false;
}

const BITMAPINFOHEADER* UVideoTypes::Bitmap(const AM_MEDIA_TYPE& type)
{
    if (!IsVideoInfo(type))
        return nullptr;
    if (type.formattype == FORMAT_VideoInfo2)
        return &reinterpret_cast<const VIDEOINFOHEADER2*>(type.pbFormat)->bmiHeader;
    return &reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader;
}

const RECT* UVideoTypes::Target(const AM_MEDIA_TYPE& type)
{
    if (!IsVideoInfo(type))
        return nullptr;
    if (type.formattype == FORMAT_VideoInfo2)
        return &reinterpret_cast<const VIDEOINFOHEADER2*>(type.pbFormat)->rcTarget;
    return &reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->rcTarget;
}

REFERENCE_TIME* UVideoTypes::FrameTime(AM_MEDIA_TYPE& type)
{
    if (!IsVideoInfo(type))
        return nullptr;
    if (type.formattype == FORMAT_VideoInfo2)
        return &reinterpret_cast<VIDEOINFOHEADER2*>(type.pbFormat)->AvgTimePerFrame;
    return &reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat)->AvgTimePerFrame;
}

bool UVideoTypes::TakeSampleType(IMediaSample* sample, CMediaType& pinType)
{
    AM_MEDIA_TYPE* changed = nullptr;
    if (!sample || sample->GetMediaType(&changed) != S_OK || !changed)
        return false;
    pinType.SetType(&changed->majortype);
    pinType.SetSubtype(&changed->subtype);
    pinType.SetFormatType(&changed->formattype);
    pinType.SetFormat(changed->pbFormat, changed->cbFormat);
    DeleteMediaType(changed);
    return true;
}
