#include "mediamodel/ImageReader.h"

#include "mediamodel/ModelCodes.h"

IMPLEMENT_MODEL_CLASS(CImageReader, CPersistObject, PersistTypeImageReader)

CImageReader::CImageReader() = default;

CImageReader::~CImageReader() = default;

int CImageReader::operator=(const CImageReader& other)
{
    CPersistObject::operator=(other);
    mInputFile = other.mInputFile;
    mImageInfo = other.mImageInfo;
    return 0;
}

void CImageReader::Clean()
{
    CPersistObject::Clean();
    mInputFile.Clean();
    mImageInfo.Clean();
}

void CImageReader::SaveSelf(CPersistStorage& storage) const
{
    CPersistObject::SaveSelf(storage);
    mInputFile.Save(storage);
    mImageInfo.Save(storage);
}

void CImageReader::LoadSelf(CPersistStorage& storage)
{
    CPersistObject::LoadSelf(storage);
    mInputFile.Load(storage);
    mImageInfo.Load(storage);
}
