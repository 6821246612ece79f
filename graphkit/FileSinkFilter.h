#pragma once

// File sinks: the filter is told its output file right after it is created. CFileSinkFilter is the file
// sink of the MP3 and OGG chains, CFileWriterFilter the system File Writer of the AVI and WAV chains,
// which replaces an existing file of that name only with a complete new one.

#include "graphkit/SinkFilter.h"

struct IFileSinkFilter;

class GRAPHKIT_API CFileSinkFilter : public CSinkFilter
{
public:
    CFileSinkFilter(CDirectShowGraph* graph, const char* name);
    ~CFileSinkFilter() override;

    void SetFilePath(const char* path) { mFilePath = path; }
    const CString& GetFilePath() const { return mFilePath; }

    // The filter, its IFileSinkFilter and the file name; true only when all three succeed. What was made
    // stays for the caller's Release.
    bool Create() override;
    void Release() override;

protected:
    CString mFilePath;
    IFileSinkFilter* mFileSink = nullptr;
};

// Create leaves an existing file at the path alone: the writer replaces it once the new file is
// complete, so a conversion that fails or is stopped leaves the old one as it was.
class GRAPHKIT_API CFileWriterFilter : public CFileSinkFilter
{
public:
    CFileWriterFilter(CDirectShowGraph* graph, const char* name);
};
