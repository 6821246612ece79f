#include "graphkit/SplitterFilter.h"

#include "dshow/filters/FilterIds.h"

namespace
{
// {D51BD5A0-7548-11CF-A520-0080C77EF58A}
constexpr CLSID kQuickTimeMovieParser = {
    0xD51BD5A0, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}};

CFilterPin* NewPin(CDirectShowFilter* filter, const char* name, bool input, const GUID& major)
{
    CFilterPin* pin = new CFilterPin(filter, name, input);
    pin->SetMediaType(major, GUID_NULL);
    return pin;
}
} // namespace

CSplitterFilter::CSplitterFilter(CDirectShowGraph* graph, const char* name)
    : CDirectShowFilter(graph, name), mInputPin(NewPin(this, "Input", true, GUID_NULL)),
      mVideoOutPin(NewPin(this, "Video Out", false, MEDIATYPE_Video)),
      mAudioOutPin(NewPin(this, "Audio Out", false, MEDIATYPE_Audio))
{
}

CSplitterFilter::~CSplitterFilter()
{
    CSplitterFilter::Release();
    delete mAudioOutPin;
    delete mVideoOutPin;
    delete mInputPin;
}

void CSplitterFilter::Release()
{
    mVideoOutPin->Release();
    mAudioOutPin->Release();
    mInputPin->Release();
    CDirectShowFilter::Release();
}

#define DEFINE_SPLITTER(Class, clsid)                                                                        \
    Class::Class(CDirectShowGraph* graph, const char* name) : CSplitterFilter(graph, name)                   \
    {                                                                                                        \
        mClassId = clsid;                                                                                    \
    }
DEFINE_SPLITTER(CAviSplitter, CLSID_AviSplitter)
DEFINE_SPLITTER(CMpeg1Splitter, CLSID_MPEG1Splitter)
DEFINE_SPLITTER(CMpeg2Splitter, CLSID_MMSPLITTER)
DEFINE_SPLITTER(CWavParser, CLSID_WAVEParser)
DEFINE_SPLITTER(CDvLiveSplitter, CLSID_DVSplitter)
DEFINE_SPLITTER(COggVorbisSplitter, CLSID_OggSplitter)
DEFINE_SPLITTER(CQuickTimeSplitter, kQuickTimeMovieParser)
#undef DEFINE_SPLITTER
