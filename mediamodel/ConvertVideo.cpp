#include "mediamodel/ConvertVideo.h"

#include "mediamodel/ModelCodes.h"

IMPLEMENT_MODEL_CLASS(CConvertVideo, CAudioWriter, PersistTypeConvertVideo)

CConvertVideo::CConvertVideo() = default;

CConvertVideo::~CConvertVideo() = default;

int CConvertVideo::operator=(const CConvertVideo& other)
{
    CAudioWriter::operator=(other);
    mInputFile = other.mInputFile;
    mVideoInput = other.mVideoInput;
    return 0;
}

void CConvertVideo::Clean()
{
    CAudioWriter::Clean();
    mInputFile.Clean();
    mVideoInput.Clean();
}

void CConvertVideo::SaveSelf(CPersistStorage& storage) const
{
    CAudioWriter::SaveSelf(storage);
    mInputFile.Save(storage);
    mVideoInput.Save(storage);
}

void CConvertVideo::LoadSelf(CPersistStorage& storage)
{
    CAudioWriter::LoadSelf(storage);
    mInputFile.Load(storage);
    mVideoInput.Load(storage);
}
