#include "graphkit/SlideShowAdministrator.h"

#include "graphkit/EncoderOutputFilter.h"
#include "graphkit/RendererOutputFilter.h"
#include "graphkit/SlideShowInputFilters.h"

#include "corekit/StringBuffer.h"

#include <cstring>

CSlideShowInputFilters* USlideShowInput::Create(CDirectShowGraph* graph, CSlideShowHandler& slides,
                                                const CAudioFileHandler& soundTrack)
{
    auto* stage = new CSlideShowInputFilters(graph);
    // The slides move to the stage: the handler is left empty.
    slides.CopySlideShowInfoTo(&stage->GetSlideShow());
    soundTrack.CopyAudioInfoTo(stage);
    if (stage->Create())
        return stage;
    stage->Release();
    delete stage;
    return nullptr;
}

CSlideShowPlaybackAdministrator::~CSlideShowPlaybackAdministrator()
{
    CSlideShowPlaybackAdministrator::Release();
}

bool CSlideShowPlaybackAdministrator::CreateInputFilters()
{
    mInputStage = USlideShowInput::Create(mGraph, *this, *this);
    return mInputStage != nullptr;
}

bool CSlideShowPlaybackAdministrator::CreateOutputFilters()
{
    mOutputStage = new CRendererOutputFilter(mGraph);
    return mOutputStage->Create();
}

CSlideShowVideoWriterAdministrator::~CSlideShowVideoWriterAdministrator()
{
    CSlideShowVideoWriterAdministrator::Release();
}

bool CSlideShowVideoWriterAdministrator::CreateInputFilters()
{
    mInputStage = USlideShowInput::Create(mGraph, *this, *this);
    return mInputStage != nullptr;
}

void CSlideShowVideoWriterAdministrator::ConfigOutputFilters()
{
    CVideoWriterAdministrator::ConfigOutputFilters();
    auto* stage = static_cast<CEncoderOutputFilter*>(mOutputStage);
    stage->SetHasVideo(true);
    stage->SetHasAudio(!GetAudioFile().IsEmpty());
}

char* CSlideShowVideoWriterAdministrator::GetText()
{
    static const char kText[] = "Writing Slides...";
    char* text = UStringBuffer::Reserve(sizeof(kText));
    std::memcpy(text, kText, sizeof(kText));
    return text;
}

double CSlideShowVideoWriterAdministrator::GetProgress()
{
    return WrittenFraction(mInputDuration);
}
