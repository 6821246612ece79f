#pragma once

// The current skin: a folder whose "skin.ini" holds the places of named items of the user interface.
// The first skin folder made is the process's; it tells every skin location to load or save itself.

#include "uikit/Export.h"
#include "uikit/IniProfile.h"

#include "corekit/Broadcaster.h"
#include "ui/afx/String.h"

enum ESkinMessage : LONG
{
    MessageSkinsLoad = 3950045,
    MessageSkinsSave = 3950046
};

class UIKIT_API CSkinFolder : public CBroadcaster
{
public:
    // The folder gets a trailing '/' when it lacks one, so its file is folder + "skin.ini".
    explicit CSkinFolder(const char* folder);
    ~CSkinFolder() override;
    CSkinFolder(const CSkinFolder&) = delete;
    CSkinFolder& operator=(const CSkinFolder&) = delete;

    // Nothing when it names the current folder; otherwise the skin of the new folder is loaded.
    void SetFolder(const char* folder);
    CString& GetFolder() { return mFolder; }
    CIniProfile* GetIniFile() { return &mProfile; }

    // The process's skin folder tells every location to load or save; nothing without one.
    static void LoadAll();
    static void SaveAll();

    static CSkinFolder* sSkinFolder;

protected:
    static CString AsFolder(const char* folder);

    CIniProfile mProfile;
    CString mFolder;
};
