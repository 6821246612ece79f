#pragma once

// Sources of files. CFileSourceFilter lets the graph manager choose and add the source for the file; the
// others create their filter by class id and load the file into it, and deliver video and audio on two
// output pins of their own: the Windows Media source by position (video first), the ASF reader and the
// QuickTime source by media type.

#include "graphkit/InputFilter.h"

struct IFileSourceFilter;

class GRAPHKIT_API CFileSourceFilter : public CInputFilter
{
public:
    CFileSourceFilter(CDirectShowGraph* graph, const char* name);

    void SetFilePath(const char* path) { mFilePath = path; }
    const CString& GetFilePath() const { return mFilePath; }

    // False while a filter is held (the first is kept) and without a graph manager; else the graph
    // manager's source for the file, added under the display name.
    bool Create() override;

protected:
    // The filter by class id, in the graph, with the file loaded through its IFileSourceFilter (kept in
    // fileSource); when a step fails, the wrapper's Release and false.
    bool CreateAndLoad(IFileSourceFilter*& fileSource);
    // The file source interface and the two pins' references.
    static void ReleaseLoaded(IFileSourceFilter*& fileSource, CFilterPin* video, CFilterPin* audio);

    CString mFilePath;
};

class GRAPHKIT_API CWmvFileSourceFilter : public CFileSourceFilter
{
public:
    CWmvFileSourceFilter(CDirectShowGraph* graph, const char* name);
    ~CWmvFileSourceFilter() override;

    // The filter by class id with the file loaded; on failure released again.
    bool Create() override;
    void Release() override;

    CFilterPin* GetVideoOutPin() const { return mVideoOutPin; }
    CFilterPin* GetAudioOutPin() const { return mAudioOutPin; }

protected:
    IFileSourceFilter* mFileSource = nullptr;
    // The output pins at positions 0 and 1, whatever they carry.
    CFilterPin* mVideoOutPin;
    CFilterPin* mAudioOutPin;
};

// The ASF reader: the first output pin with a video type, and the first with an audio type.
class GRAPHKIT_API CAsfReader : public CWmvFileSourceFilter
{
public:
    CAsfReader(CDirectShowGraph* graph, const char* name);
};

class GRAPHKIT_API CQuickTimeDecoder : public CFileSourceFilter
{
public:
    CQuickTimeDecoder(CDirectShowGraph* graph, const char* name);
    ~CQuickTimeDecoder() override;

    // The filter by class id with the movie loaded; on failure released again.
    bool Create() override;
    void Release() override;

    CFilterPin* GetVideoOutPin() const { return mVideoOutPin; }
    CFilterPin* GetAudioOutPin() const { return mAudioOutPin; }

protected:
    IFileSourceFilter* mFileSource = nullptr;
    // By media type.
    CFilterPin* mVideoOutPin;
    CFilterPin* mAudioOutPin;
};
