#include "mediamodel/AudioWriter.h"

#include "mediamodel/ModelCodes.h"

IMPLEMENT_MODEL_CLASS(CAudioWriter, CPersistObject, PersistTypeAudioWriter)

CAudioWriter::CAudioWriter() = default;

CAudioWriter::~CAudioWriter() = default;

int CAudioWriter::operator=(const CAudioWriter& other)
{
    CPersistObject::operator=(other);
    mOutputType = other.mOutputType;
    mOutputFile = other.mOutputFile;
    return 0;
}

void CAudioWriter::Clean()
{
    CPersistObject::Clean();
    mOutputType.Clean();
    mOutputFile.Clean();
}

void CAudioWriter::SaveSelf(CPersistStorage& storage) const
{
    CPersistObject::SaveSelf(storage);
    mOutputType.Save(storage);
    mOutputFile.Save(storage);
}

void CAudioWriter::LoadSelf(CPersistStorage& storage)
{
    CPersistObject::LoadSelf(storage);
    mOutputType.Load(storage);
    mOutputFile.Load(storage);
}
