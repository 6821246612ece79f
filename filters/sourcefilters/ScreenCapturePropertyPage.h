#pragma once

// The screen capture's page: the capture type, the rectangle and the cursor, applied to the filter's
// settings.

#include "filters/common/SettingsPropertyPage.h"

class CScreenCapturePropertyPage : public CSettingsPropertyPage
{
public:
    explicit CScreenCapturePropertyPage(LPUNKNOWN outer);

    // The type combo's rows, in order.
    static const int sModes[4];

protected:
    void ReadSettings() override;
    void WriteSettings() override;
    void FillControls() override;
    void ShowValues() override;
    // Edit 1000 to 1003 changed: its number, when it converts and differs, is the value.
    bool Command(int id, int code) override;

private:
    int mMode = 0;
    int mX = 0;
    int mY = 0;
    int mWidth = 320;
    int mHeight = 240;
    bool mWantCursor = true;
};
