#include "uikit/SkinLocation.h"

#include "uikit/SkinFolder.h"

CSkinLocation::CSkinLocation(const char* name)
    : mLeftValue(name, "Left"), mTopValue(name, "Top"), mWidthValue(name, "Width"),
      mHeightValue(name, "Height")
{
    if (CSkinFolder* folder = CSkinFolder::sSkinFolder)
    {
        mInSkinFile = true;
        UseCurrentFolder();
        folder->AddListener(this);
    }
}

void CSkinLocation::UseCurrentFolder()
{
    // The folder's profile is taken at each use, never kept: the folder may have gone since.
    if (!mInSkinFile || !CSkinFolder::sSkinFolder)
        return;
    CIniProfile* profile = CSkinFolder::sSkinFolder->GetIniFile();
    mLeftValue.SetIniFile(profile);
    mTopValue.SetIniFile(profile);
    mWidthValue.SetIniFile(profile);
    mHeightValue.SetIniFile(profile);
}

bool CSkinLocation::Load()
{
    if (!CSkinFolder::sSkinFolder)
        return false;
    UseCurrentFolder();
    mLeft = mLeftValue.GetValue(mLeft);
    mTop = mTopValue.GetValue(mTop);
    mWidth = mWidthValue.GetValue(mWidth);
    mHeight = mHeightValue.GetValue(mHeight);
    return true;
}

bool CSkinLocation::Save()
{
    if (!CSkinFolder::sSkinFolder)
        return false;
    UseCurrentFolder();
    mLeftValue.SetValue(mLeft);
    mTopValue.SetValue(mTop);
    mWidthValue.SetValue(mWidth);
    mHeightValue.SetValue(mHeight);
    return true;
}

bool CSkinLocation::ListenToMessage(LONG msg, const void* a, const void* b)
{
    if (msg == MessageSkinsLoad)
    {
        Load();
        return true;
    }
    if (msg == MessageSkinsSave)
    {
        Save();
        return true;
    }
    return CListener::ListenToMessage(msg, a, b);
}
