#pragma once

// Keeps an output file's extension in line with its output type's container. The main program's output
// monitor derives from it.

#include "mediamodel/PersistFile.h"
#include "mediamodel/VideoInput.h"
#include "mediamodel/VideoType.h"

#include "corekit/Listener.h"

class MEDIAMODEL_API CVideoWriterMonitor2 : public CListener
{
public:
    CVideoWriterMonitor2() = default;
    // A copy watches what the other does.
    CVideoWriterMonitor2(const CVideoWriterMonitor2& other) = default;
    CVideoWriterMonitor2& operator=(const CVideoWriterMonitor2& other) = default;
    ~CVideoWriterMonitor2() override = default;

    bool ListenToMessage(LONG msg, const void* a, const void* b) override;
    // NotifyMediaInfoSplitterType from the watched output type: UpdateFile. The load of the watched codec
    // or video output and the watched codec's video type are taken (true) and change nothing.
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    // Watches the output type, its video codec and its video output, then updates.
    virtual void SetMedia(CVideoType* outputType);

    // Kept, not watched: the input whose size ShouldUseNewSize looks at.
    void SetVideoInput(CVideoInput* videoInput);
    // Watched; no update.
    void SetFile(CPersistFile* file);
    void SetVideoCodec(CVideoCodec* codec);
    void SetVideoOutput(CVideoOutput* output);

    // Hooks for the derived monitors; nothing here.
    void UpdateVideoOutputPerType() {}
    void UpdateVideoOutputPerWidth() {}
    void UpdateVideoOutputPerHeight() {}
    void UpdateVideoOutputPerFrameRate() {}
    void UpdateVideoOutputPerKeepSize() {}
    void UpdateVideoOutputPerKeepFrameRate() {}

    // The extension of the watched output type's container: "avi", "mp3", "wmv", "wav" or "mov"; "" for
    // any other container or without an output type.
    CString GetFileExtension();
    void Update();
    // The output file takes the extension; an empty one removes the file's.
    void UpdateFile();
    // Whether the output must take the video output's size rather than the input's: always without an
    // input, output or type or with keep size off; for Windows Media when the input's size is not a
    // multiple of 16, for containers 7 and 8 when it is not a multiple of 4; never for the others.
    bool ShouldUseNewSize();

protected:
    CVideoInput* mVideoInput = nullptr;
    CVideoType* mOutputType = nullptr;
    CPersistFile* mFile = nullptr;
    CVideoCodec* mVideoCodec = nullptr;
    CVideoOutput* mVideoOutput = nullptr;
};
