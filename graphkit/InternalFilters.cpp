#include "graphkit/InternalFilters.h"

#include "dshow/filters/FilterIds.h"
#include "filters/effectfilters/effectfilters.h"

CAudioRendererFilter::CAudioRendererFilter(CDirectShowGraph* graph, const char* name)
    : CSinkFilter(graph, name)
{
    mClassId = CLSID_DSoundRender;
}

CVideoRendererFilter::CVideoRendererFilter(CDirectShowGraph* graph, const char* name)
    : CSinkFilter(graph, name)
{
    mClassId = CLSID_VideoRenderer;
}

CRgbConverterFilter::CRgbConverterFilter(CDirectShowGraph* graph, const char* name)
    : CInOutFilter(graph, name)
{
    mClassId = CLSID_Colour;
    MakePins("Video In", "Video Out", MEDIATYPE_Video);
}

CAudioIndicatorWrapper::CAudioIndicatorWrapper(CDirectShowGraph* graph, const char* name)
    : CInOutFilter(graph, name)
{
    mClassId = CLSID_AudioIndicatorFilter;
    MakePins("Audio In", "Video Out", MEDIATYPE_Video);
}

CAcmHandlerFilter::CAcmHandlerFilter(CDirectShowGraph* graph, const char* name) : CInOutFilter(graph, name)
{
    mClassId = CLSID_AcmHandler;
    MakePins("In", "Out", GUID_NULL);
}

CIcmHandlerFilter::CIcmHandlerFilter(CDirectShowGraph* graph, const char* name) : CInOutFilter(graph, name)
{
    mClassId = CLSID_IcmHandler;
    MakePins("In", "Out", GUID_NULL);
}
