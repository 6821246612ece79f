#include "mediamodel/MediaBatch.h"

#include "mediamodel/MediaTypes.h"
#include "mediamodel/ModelCodes.h"
#include "mediamodel/ModelList.h"

IMPLEMENT_MODEL_CLASS(CMediaBatch, CAudioWriter, PersistTypeMediaBatch)
IMPLEMENT_MODEL_CLASS(CAudioBatch, CMediaBatch, PersistTypeAudioBatch)
IMPLEMENT_MODEL_CLASS(CVideoBatch, CMediaBatch, PersistTypeVideoBatch)

CMediaBatch::CMediaBatch() = default;

CMediaBatch::~CMediaBatch() = default;

int CMediaBatch::operator=(const CMediaBatch& other)
{
    CAudioWriter::operator=(other);
    if (this != &other)
        mItems = other.mItems;
    return 0;
}

void CMediaBatch::SaveSelf(CPersistStorage& storage) const
{
    CAudioWriter::SaveSelf(storage);
    mItems.Save(storage);
}

void CMediaBatch::LoadSelf(CPersistStorage& storage)
{
    CAudioWriter::LoadSelf(storage);
    mItems.Load(storage);
    UModelList::KeepOnly(mItems, PersistTypeAudioReader);
}

bool CMediaBatch::AddFile(CAudioReader* item)
{
    return UModelList::Add(mItems, item);
}

void CMediaBatch::RemoveFile(CAudioReader* item)
{
    mItems.Remove(item);
}

CAudioReader* CMediaBatch::GetFile(int index) const
{
    return static_cast<CAudioReader*>(UModelList::GetAt(mItems, index, PersistTypeAudioReader));
}

CString CMediaBatch::GetItemOutputPath(const CAudioReader& item) const
{
    CString path = mOutputFile.GetFilePath();
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '/')
        path += '/';
    return path + item.GetOutputFile().GetFilePath();
}

CAudioBatch::CAudioBatch()
{
    mOutputType.SetSplitterType(SplitterTypeMpeg1);
}

CAudioBatch::~CAudioBatch() = default;

int CAudioBatch::operator=(const CAudioBatch& other)
{
    return CMediaBatch::operator=(other);
}

CVideoBatch::CVideoBatch() = default;

CVideoBatch::~CVideoBatch() = default;

int CVideoBatch::operator=(const CVideoBatch& other)
{
    return CMediaBatch::operator=(other);
}
