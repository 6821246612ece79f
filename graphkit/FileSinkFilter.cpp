#include "graphkit/FileSinkFilter.h"

#include "graphkit/ComUtils.h"

#include "dshow/base/WideText.h"

using graphkit::QueryFor;
using graphkit::SafeRelease;

CFileSinkFilter::CFileSinkFilter(CDirectShowGraph* graph, const char* name) : CSinkFilter(graph, name)
{
    mClassId = CLSID_OutsideFileSink;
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
