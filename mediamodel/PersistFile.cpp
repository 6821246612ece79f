#include "mediamodel/PersistFile.h"

#include "mediamodel/ModelCodes.h"

#include "corekit/PersistStorage.h"
#include "uikit/PersistUtils.h"
#include "winkit/FileUtils.h"

IMPLEMENT_MODEL_CLASS(CPersistFile, CPersistObject, PersistTypePersistFile)

CPersistFile::CPersistFile() = default;

CPersistFile::~CPersistFile() = default;

int CPersistFile::operator=(const CPersistFile& other)
{
    CPersistObject::operator=(other);
    mFilePath = other.mFilePath;
    return 0;
}

void CPersistFile::SaveSelf(CPersistStorage& storage) const
{
    CPersistObject::SaveSelf(storage);
    storage.Save(static_cast<const char*>(mFilePath));
}

void CPersistFile::LoadSelf(CPersistStorage& storage)
{
    CPersistObject::LoadSelf(storage);
    UPersistUtils::Load(storage, mFilePath);
}

IMPLEMENT_MODEL_TEXT_PROPERTY(CPersistFile, FilePath, mFilePath, NotifyPersistFileFilePath)

CString CPersistFile::GetFileNameOnly() const
{
    return UFileUtils::GetFileNameOnly(mFilePath);
}

CString CPersistFile::GetPathOnly() const
{
    return UFileUtils::GetPathOnly(mFilePath);
}

void CPersistFile::ReplaceExtension(const char* extension)
{
    // The result lives in the scratch ring: taken into a string before the setter runs listeners.
    const CString path = UFileUtils::ReplaceExtension(mFilePath, extension != nullptr ? extension : "");
    SetFilePath(path);
}
