#pragma once

// A combo box of font sizes in points, from 8 to 72.

#include "uikit/Export.h"

#include "ui/afx/Controls.h"

class UIKIT_API CFontSizeCombo : public CComboBox
{
public:
    CFontSizeCombo() = default;

    // Stores the size and shows it: the item that reads exactly as the number is selected; without one
    // the selection is cleared and the number becomes the window text.
    void SetSize(int size);
    // The control's text read as a decimal number.
    int GetSize() const;

    // Owner-drawn: an item shows its text, the empty position the stored size.
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    void ShowSize();

    int mSize = 12;

    DECLARE_MESSAGE_MAP()
};
