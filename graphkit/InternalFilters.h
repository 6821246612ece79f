#pragma once

// The wrappers whose filters need no settings: the renderers, the Color Space Converter as the writers'
// "RGB Converter", the audio indicator (the sound's level as a picture) and the two handlers of the
// Windows Media source. Create is the base's.

#include "graphkit/InOutFilter.h"
#include "graphkit/SinkFilter.h"

class GRAPHKIT_API CAudioRendererFilter : public CSinkFilter
{
public:
    CAudioRendererFilter(CDirectShowGraph* graph, const char* name);
};

class GRAPHKIT_API CVideoRendererFilter : public CSinkFilter
{
public:
    CVideoRendererFilter(CDirectShowGraph* graph, const char* name);
};

// "Video In", "Video Out".
class GRAPHKIT_API CRgbConverterFilter : public CInOutFilter
{
public:
    CRgbConverterFilter(CDirectShowGraph* graph, const char* name);
};

// "Audio In", "Video Out".
class GRAPHKIT_API CAudioIndicatorWrapper : public CInOutFilter
{
public:
    CAudioIndicatorWrapper(CDirectShowGraph* graph, const char* name);
};

// "In", "Out", any type.
class GRAPHKIT_API CAcmHandlerFilter : public CInOutFilter
{
public:
    CAcmHandlerFilter(CDirectShowGraph* graph, const char* name);
};

class GRAPHKIT_API CIcmHandlerFilter : public CInOutFilter
{
public:
    CIcmHandlerFilter(CDirectShowGraph* graph, const char* name);
};
