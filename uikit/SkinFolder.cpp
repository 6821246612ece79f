#include "uikit/SkinFolder.h"

CSkinFolder* CSkinFolder::sSkinFolder = nullptr;

CString CSkinFolder::AsFolder(const char* folder)
{
    CString path = folder ? folder : "";
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '/')
        path += '/';
    return path;
}

CSkinFolder::CSkinFolder(const char* folder) : mFolder(AsFolder(folder))
{
    mProfile.SetIniFile(mFolder + "skin.ini");
    if (!sSkinFolder)
        sSkinFolder = this;
}

CSkinFolder::~CSkinFolder()
{
    if (sSkinFolder == this)
        sSkinFolder = nullptr;
}

void CSkinFolder::SetFolder(const char* folder)
{
    CString path = AsFolder(folder);
    if (path == mFolder)
        return;
    mFolder = path;
    mProfile.SetIniFile(mFolder + "skin.ini");
    Broadcast(MessageSkinsLoad, nullptr, nullptr);
}

void CSkinFolder::LoadAll()
{
    if (sSkinFolder)
        sSkinFolder->Broadcast(MessageSkinsLoad, nullptr, nullptr);
}

void CSkinFolder::SaveAll()
{
    if (sSkinFolder)
        sSkinFolder->Broadcast(MessageSkinsSave, nullptr, nullptr);
}
