#include "mediamodel/AudioReader.h"

#include "mediamodel/ModelCodes.h"

IMPLEMENT_MODEL_CLASS(CAudioReader, CPersistObject, PersistTypeAudioReader)

CAudioReader::CAudioReader() = default;

CAudioReader::~CAudioReader() = default;

int CAudioReader::operator=(const CAudioReader& other)
{
    CPersistObject::operator=(other);
    mInputFile = other.mInputFile;
    mVideoInput = other.mVideoInput;
    mOutputFile = other.mOutputFile;
    return 0;
}

void CAudioReader::Clean()
{
    CPersistObject::Clean();
    mInputFile.Clean();
    mVideoInput.Clean();
    mOutputFile.Clean();
}

void CAudioReader::SaveSelf(CPersistStorage& storage) const
{
    CPersistObject::SaveSelf(storage);
    mInputFile.Save(storage);
    mVideoInput.Save(storage);
    mOutputFile.Save(storage);
}

void CAudioReader::LoadSelf(CPersistStorage& storage)
{
    CPersistObject::LoadSelf(storage);
    mInputFile.Load(storage);
    mVideoInput.Load(storage);
    mOutputFile.Load(storage);
}
