#pragma once

// One named rectangle of the skin: section <name> of the skin folder's "skin.ini", keys "Left", "Top",
// "Width" and "Height". A location made while a skin folder exists listens to it and keeps its values in
// that folder's file, whichever folder that is at each load or save; one made before any skin folder
// keeps the registry as its store and hears no folder.

#include "uikit/Export.h"
#include "uikit/Registry.h"

#include "corekit/Listener.h"
#include "win32/Types.h"

class UIKIT_API CSkinLocation : public CListener
{
public:
    explicit CSkinLocation(const char* name);
    ~CSkinLocation() override = default;

    bool ListenToMessage(LONG msg, const void* a, const void* b) override;

    // False without a skin folder; a missing key keeps the current value.
    virtual bool Load();
    // False without a skin folder.
    virtual bool Save();

    void SetLeft(ULONG left) { mLeft = left; }
    void SetTop(ULONG top) { mTop = top; }
    void SetWidth(ULONG width) { mWidth = width; }
    void SetHeight(ULONG height) { mHeight = height; }
    ULONG GetLeft() const { return mLeft; }
    ULONG GetTop() const { return mTop; }
    ULONG GetWidth() const { return mWidth; }
    ULONG GetHeight() const { return mHeight; }

protected:
    // Points the four values at the current skin folder's file (when this location uses one).
    void UseCurrentFolder();

    CRegistry mLeftValue;
    CRegistry mTopValue;
    CRegistry mWidthValue;
    CRegistry mHeightValue;
    ULONG mLeft = 0;
    ULONG mTop = 0;
    ULONG mWidth = 0;
    ULONG mHeight = 0;
    bool mInSkinFile = false;
};
