#include "uikit/PersistStorage.h"

#include "uikit/CrashGuard.h"
#include "uikit/DirectoryUtils.h"
#include "uikit/FilePrompter.h"
#include "uikit/PersistUtils.h"
#include "uikit/RegistryPersistStorage.h"

#include "corekit/PersistObject.h"

namespace
{
const char kSection[] = "Settings";

// One filter "*.<extension>", described as "<description>(*.<extension>)"; the chosen file, or "" when the
// user cancels.
CString PromptFile(const char* extension, const char* description, bool save)
{
    CFilePrompter prompter;
    const CString pattern = CString("*.") + (extension != nullptr ? extension : "");
    prompter.AddFilter(pattern, CString(description != nullptr ? description : "") + "(" + pattern + ")");
    if (!(save ? prompter.PromptSaveAs() : prompter.PromptOpen(false)))
        return CString();
    CString chosenExtension;
    return prompter.GetFile(0, chosenExtension);
}
} // namespace

bool UPersistStorage::Save(CPersistObject& object, CPersistStorage& storage)
{
    object.Save(storage);
    return true;
}

bool UPersistStorage::Load(CPersistObject& object, CPersistStorage& storage)
{
    object.Load(storage);
    return true;
}

bool UPersistStorage::PromptSave(CPersistObject& object, const char* extension, const char* description)
{
    const CString path = PromptFile(extension, description, true);
    if (path.IsEmpty())
        return false;
    CRegistryPersistStorage storage(kSection, path);
    object.Save(storage);
    return true;
}

bool UPersistStorage::PromptLoad(CPersistObject& object, const char* extension, const char* description)
{
    const CString path = PromptFile(extension, description, false);
    if (path.IsEmpty())
        return false;
    CRegistryPersistStorage storage(kSection, path);
    return UPersistUtils::LoadWhole(storage, object);
}

bool UPersistStorage::DefaultSave(CPersistObject& object, const char* fileName)
{
    const CString path = UDirectoryUtils::GetAppDirectory() + (fileName != nullptr ? fileName : "");
    CRegistryPersistStorage storage(kSection, path);
    object.Save(storage);
    return true;
}

bool UPersistStorage::DefaultLoad(CPersistObject& object, const char* fileName)
{
    // The guard's destructor clears the flag on every path, so a run that skipped its settings loads them
    // again next time.
    StCrashGuard guard;
    if (StCrashGuard::CrashedLastTime())
        return false;
    const CString path = UDirectoryUtils::GetAppDirectory() + (fileName != nullptr ? fileName : "");
    CRegistryPersistStorage storage(kSection, path);
    if (!storage.HasData())
        return false;
    return UPersistUtils::LoadWhole(storage, object);
}
