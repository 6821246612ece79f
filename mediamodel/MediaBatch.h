#pragma once

// A batch: a job (output type and output file) and a list of items it owns, each an input file with its
// facts and an output file. The batch's output file names the output folder; each item's output file
// holds a bare file name.

#include "mediamodel/AudioReader.h"
#include "mediamodel/AudioWriter.h"

#include "corekit/PersistList.h"

class MEDIAMODEL_API CMediaBatch : public CAudioWriter
{
    DECLARE_MODEL_CLASS(CMediaBatch)

public:
    CMediaBatch();
    CMediaBatch(const CMediaBatch& other) = default;
    ~CMediaBatch() override;
    // The job's part, then copies of the other batch's items.
    int operator=(const CMediaBatch& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // Appends the item, which the batch owns from then on; false, and nothing done, for a null item or
    // one the batch holds already.
    bool AddFile(CAudioReader* item);
    // The item belongs to the caller again; it is not deleted.
    void RemoveFile(CAudioReader* item);
    int GetFileCount() const { return mItems.GetItemCount(); }
    // Null outside the list.
    CAudioReader* GetFile(int index) const;
    int GetFileIndex(const CAudioReader* item) const { return mItems.GetIndex(item); }
    CPersistList* GetFiles() { return &mItems; }
    const CPersistList* GetFiles() const { return &mItems; }

    // Where an item is written: the batch's folder, a '/' when the folder does not end in one, and the
    // item's file name.
    CString GetItemOutputPath(const CAudioReader& item) const;

protected:
    CPersistList mItems{true};
};

// A batch of audio files, written as MP3 at first.
class MEDIAMODEL_API CAudioBatch : public CMediaBatch
{
    DECLARE_MODEL_CLASS(CAudioBatch)

public:
    CAudioBatch();
    CAudioBatch(const CAudioBatch& other) = default;
    ~CAudioBatch() override;
    int operator=(const CAudioBatch& other);
};

// A batch of video files, written as AVI at first.
class MEDIAMODEL_API CVideoBatch : public CMediaBatch
{
    DECLARE_MODEL_CLASS(CVideoBatch)

public:
    CVideoBatch();
    CVideoBatch(const CVideoBatch& other) = default;
    ~CVideoBatch() override;
    int operator=(const CVideoBatch& other);
};
