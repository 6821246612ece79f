#include "graphkit/FileSinkFilter.h"

#include "graphkit/ComUtils.h"

#include "dshow/base/WideText.h"

using graphkit::QueryFor;
using graphkit::SafeRelease;

namespace
{
// The file sink of another maker, at the end of the MP3 and OGG chains.
// {9F4D0519-BAD1-488E-9EAF-CFB68BC446D2}
constexpr CLSID kOutsideFileSink = {
    0x9F4D0519, 0xBAD1, 0x488E, {0x9E, 0xAF, 0xCF, 0xB6, 0x8B, 0xC4, 0x46, 0xD2}};
} // namespace

CFileSinkFilter::CFileSinkFilter(CDirectShowGraph* graph, const char* name) : CSinkFilter(graph, name)
{
    mClassId = kOutsideFileSink;
}

CFileSinkFilter::~CFileSinkFilter()
{
    CFileSinkFilter::Release();
}

bool CFileSinkFilter::Create()
{
    if (!CDirectShowFilter::Create())
        return false;
    mFileSink = QueryFor<IFileSinkFilter>(mFilter);
    return mFileSink && SUCCEEDED(mFileSink->SetFileName(dshowbase::Widen(mFilePath).c_str(), nullptr));
}

void CFileSinkFilter::Release()
{
    SafeRelease(mFileSink);
    CSinkFilter::Release();
}

CFileWriterFilter::CFileWriterFilter(CDirectShowGraph* graph, const char* name) : CFileSinkFilter(graph, name)
{
    mClassId = CLSID_FileWriter;
}
