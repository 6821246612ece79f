#pragma once

// The media system registry with the Windows Media Format runtime's system profiles of versions 4, 7, 8
// and 9, each listed as a CWmProfile the registry owns. The runtime ("wmvcore.dll") is loaded when the
// registry is made; without it, or without its profile manager, there are no profiles and everything else
// works. UI thread only.

#include "graphkit/DirectShowSystem.h"

#include "winkit/Library.h"
#include "wmf/WmSdk.h"

// The runtime's library and its one function that the system calls.
class GRAPHKIT_API CWindowsMediaLibrary : public CLibrary
{
public:
    CWindowsMediaLibrary();

    // The base's one attempt, then the function's address; true when the address is known.
    bool LoadLibraryA() override;

    // Null until resolved.
    PFN_WMCreateProfileManager GetCreateProfileManager() const { return mCreateProfileManager; }

private:
    PFN_WMCreateProfileManager mCreateProfileManager = nullptr;
};

class GRAPHKIT_API CWindowsMediaSystem : public CDirectShowSystem
{
public:
    // The base's enumeration, then the profiles.
    CWindowsMediaSystem();
    // The profiles, then the library, then the base.
    ~CWindowsMediaSystem() override;

    void PopulateWmvProfiles();
    void PopulateWmvProfile(IWMProfileManager* manager, IWMProfileManager2* manager2, WMT_VERSION wmtVersion,
                            unsigned short version);
    void QueryProfiles(IWMProfileManager* manager, unsigned short version);
    // From the last profile to the first: out of the list and deleted.
    void ClearWmvProfiles();

private:
    CWindowsMediaLibrary mLibrary;
};
