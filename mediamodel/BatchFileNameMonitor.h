#pragma once

// Gives every item of a batch an output file name: the name of its input file with the extension of the
// batch's container, when an item is added and when the container changes. The base knows no container
// ("err"); the audio and video variants know theirs.

#include "mediamodel/MediaBatch.h"

#include "corekit/Listener.h"

class MEDIAMODEL_API CBatchFileNameMonitor : public CListener
{
public:
    CBatchFileNameMonitor() = default;
    // A copy watches what the other does.
    CBatchFileNameMonitor(const CBatchFileNameMonitor& other) = default;
    CBatchFileNameMonitor& operator=(const CBatchFileNameMonitor& other) = default;
    ~CBatchFileNameMonitor() override = default;

    // The batch's members going away take the batch with them.
    bool ListenToMessage(LONG msg, const void* a, const void* b) override;
    // NotifyListItemAdded: UpdateFile of the added item; NotifyMediaInfoSplitterType: UpdateAll.
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    // The extension of the watched output type's container; "err" for one it does not know or none.
    virtual CString GetExtension();

    // Watches the batch's item list and output type; no update.
    void SetBatch(CMediaBatch* batch);
    // The item's output file: its input file's name (without the folder) with the extension.
    void UpdateFile(CAudioReader* item);
    void UpdateAll();

protected:
    CMediaBatch* mBatch = nullptr;
    CVideoType* mOutputType = nullptr;
    CPersistList* mItems = nullptr;
};

class MEDIAMODEL_API CAudioBatchFileNameMonitor : public CBatchFileNameMonitor
{
public:
    CString GetExtension() override;
};

class MEDIAMODEL_API CVideoBatchFileNameMonitor : public CBatchFileNameMonitor
{
public:
    CString GetExtension() override;
};
