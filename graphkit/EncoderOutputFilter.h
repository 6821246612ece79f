#pragma once

// The chain the file writers share: encoders, a multiplexer and a writer, each present or not; and the
// file the writer writes.

#include "graphkit/OutputFilter.h"

#include "ui/afx/String.h"

class CAudioEncoderFilter;
class CFileSinkFilter;
class CFilterPin;
class CMultiplexerFilter;
class CVideoEncoderFilter;

class GRAPHKIT_API CEncoderOutputFilter : public COutputFilter
{
public:
    explicit CEncoderOutputFilter(CDirectShowGraph* graph) : COutputFilter(graph) {}
    ~CEncoderOutputFilter() override;

    // Video encoder, audio encoder, multiplexer and writer, those present; false at the first failure.
    bool CreateFilters() override;
    void Release() override;
    void Disconnect() override;

    // The encoders' inputs; null without the encoder.
    CFilterPin* GetVideoEncoderPin();
    CFilterPin* GetAudioEncoderPin();

    void SetHasVideo(bool hasVideo) { mHasVideo = hasVideo; }
    void SetHasAudio(bool hasAudio) { mHasAudio = hasAudio; }

    // Borrowed; null when the stage has none.
    CVideoEncoderFilter* GetVideoEncoder() const { return mVideoEncoder; }
    CAudioEncoderFilter* GetAudioEncoder() const { return mAudioEncoder; }
    CMultiplexerFilter* GetMultiplexer() const { return mMultiplexer; }
    CFileSinkFilter* GetWriter() const { return mWriter; }

protected:
    CVideoEncoderFilter* mVideoEncoder = nullptr;
    CAudioEncoderFilter* mAudioEncoder = nullptr;
    CMultiplexerFilter* mMultiplexer = nullptr;
    CFileSinkFilter* mWriter = nullptr;
    // Whether the graph carries video and audio; only the Windows Media writers go by them.
    bool mHasVideo = false;
    bool mHasAudio = false;
};

class GRAPHKIT_API CFileOutputFilter : public CEncoderOutputFilter
{
public:
    explicit CFileOutputFilter(CDirectShowGraph* graph) : CEncoderOutputFilter(graph) {}

    void SetFilePath(const char* path) { mFilePath = path; }
    const CString& GetFilePath() const { return mFilePath; }

    // The writer is told the file first.
    bool CreateFilters() override;

protected:
    CString mFilePath;
};
