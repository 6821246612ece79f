#include "mediamodel/AudioSource.h"

#include "mediamodel/ModelCodes.h"

#include "corekit/PersistStorage.h"
#include "uikit/PersistUtils.h"

IMPLEMENT_MODEL_CLASS(CAudioSource, CPersistObject, PersistTypeAudioSource)

CAudioSource::CAudioSource() = default;

CAudioSource::~CAudioSource() = default;

int CAudioSource::operator=(const CAudioSource& other)
{
    CPersistObject::operator=(other);
    mDevice = other.mDevice;
    mConnector = other.mConnector;
    return 0;
}

void CAudioSource::SaveSelf(CPersistStorage& storage) const
{
    CPersistObject::SaveSelf(storage);
    storage.Save(static_cast<const char*>(mDevice));
    storage.Save(static_cast<const char*>(mConnector));
}

void CAudioSource::LoadSelf(CPersistStorage& storage)
{
    CPersistObject::LoadSelf(storage);
    UPersistUtils::Load(storage, mDevice);
    UPersistUtils::Load(storage, mConnector);
}

IMPLEMENT_MODEL_TEXT_PROPERTY(CAudioSource, Device, mDevice, NotifyAudioSourceDevice)
IMPLEMENT_MODEL_TEXT_PROPERTY(CAudioSource, Connector, mConnector, NotifyAudioSourceConnector)
