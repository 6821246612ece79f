#pragma once

// A bitmap button with a checked state of its own and a bitmap for it.

#include "uikit/Export.h"

#include "ui/afx/Controls.h"
#include "ui/afx/GdiObject.h"

class UIKIT_API CBitmapCheckBox : public CBitmapButton
{
public:
    CBitmapCheckBox() = default;

    // Stores the state and repaints (without erasing).
    void SetCheck(int check);
    int GetCheck() const { return mChecked; }
    // Through the resource chain.
    BOOL LoadCheckedBitmap(const char* name);
    BOOL LoadCheckedBitmap(unsigned int id);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The checked bitmap when checked (else the normal one); the pressed one while pressed; the focused or
    // disabled one only when neither of the first two is loaded. Copied unscaled from its top-left corner
    // into the item rectangle.
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    int mChecked = 0;
    CBitmap mCheckedBitmap;
};
