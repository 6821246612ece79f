#pragma once

// Gives a file the extension of a media info's container whenever the container changes. The base knows
// no container ("err"); the audio and video variants know theirs.

#include "mediamodel/MediaInfo.h"
#include "mediamodel/PersistFile.h"

#include "corekit/Listener.h"

class MEDIAMODEL_API CMediaFileNameMonitor : public CListener
{
public:
    CMediaFileNameMonitor() = default;
    // A copy watches what the other does.
    CMediaFileNameMonitor(const CMediaFileNameMonitor& other) = default;
    CMediaFileNameMonitor& operator=(const CMediaFileNameMonitor& other) = default;
    ~CMediaFileNameMonitor() override = default;

    bool ListenToMessage(LONG msg, const void* a, const void* b) override;
    // NotifyMediaInfoSplitterType, from any sender: Update.
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    // The extension of the watched media info's container; "err" for one it does not know or none.
    virtual CString GetExtension();

    // The media info is watched; the file only kept. Neither updates.
    void SetMediaInfo(CMediaInfo* mediaInfo);
    void SetFile(CPersistFile* file);
    // The file's path with the extension, unless there is no file or its path has no file name.
    void Update();

protected:
    CMediaInfo* mMediaInfo = nullptr;
    CPersistFile* mFile = nullptr;
};

class MEDIAMODEL_API CAudioFileNameMonitor : public CMediaFileNameMonitor
{
public:
    CString GetExtension() override;
};

class MEDIAMODEL_API CVideoFileNameMonitor : public CMediaFileNameMonitor
{
public:
    CString GetExtension() override;
};
