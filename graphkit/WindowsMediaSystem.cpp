#include "graphkit/WindowsMediaSystem.h"

#include "graphkit/ComUtils.h"
#include "graphkit/OwnedItems.h"
#include "graphkit/WmProfile.h"

#include "win32/Module.h"

using graphkit::QueryFor;
using graphkit::SafeRelease;

CWindowsMediaLibrary::CWindowsMediaLibrary() : CLibrary("wmvcore.dll") {}

bool CWindowsMediaLibrary::LoadLibraryA()
{
    const bool loaded = CLibrary::LoadLibraryA();
    if (loaded && !mCreateProfileManager)
        mCreateProfileManager =
            reinterpret_cast<PFN_WMCreateProfileManager>(GetProcAddress(mModule, "WMCreateProfileManager"));
    return mCreateProfileManager != nullptr;
}

CWindowsMediaSystem::CWindowsMediaSystem()
{
    PopulateWmvProfiles();
}

CWindowsMediaSystem::~CWindowsMediaSystem()
{
    ClearWmvProfiles();
}

void CWindowsMediaSystem::PopulateWmvProfiles()
{
    IWMProfileManager* manager = nullptr;
    if (!mLibrary.LoadLibraryA() || FAILED(mLibrary.GetCreateProfileManager()(&manager)) || !manager)
        return;
    IWMProfileManager2* manager2 = QueryFor<IWMProfileManager2>(manager);
    if (manager2)
    {
        PopulateWmvProfile(manager, manager2, WMT_VER_4_0, 4);
        PopulateWmvProfile(manager, manager2, WMT_VER_7_0, 7);
        PopulateWmvProfile(manager, manager2, WMT_VER_8_0, 8);
        PopulateWmvProfile(manager, manager2, WMT_VER_9_0, 9);
    }
    // The profiles keep references of their own to the manager.
    SafeRelease(manager2);
    SafeRelease(manager);
}

void CWindowsMediaSystem::PopulateWmvProfile(IWMProfileManager* manager, IWMProfileManager2* manager2,
                                             WMT_VERSION wmtVersion, unsigned short version)
{
    if (!manager || !manager2)
        return;
    manager2->SetSystemProfileVersion(wmtVersion);
    WMT_VERSION current;
    manager2->GetSystemProfileVersion(&current);
    QueryProfiles(manager, version);
}

void CWindowsMediaSystem::QueryProfiles(IWMProfileManager* manager, unsigned short version)
{
    DWORD count = 0;
    if (FAILED(manager->GetSystemProfileCount(&count)))
        return;
    for (DWORD i = 0; i < count; ++i)
    {
        IWMProfile* profile = nullptr;
        if (FAILED(manager->LoadSystemProfile(i, &profile)) || !profile)
            continue;
        mProfiles.Add(new CWmProfile(manager, profile, version));
    }
}

void CWindowsMediaSystem::ClearWmvProfiles()
{
    graphkit::DeleteOwned<CWmProfile>(mProfiles);
}
