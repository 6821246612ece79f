#pragma once

// The screen capture's page: the capture type, the rectangle and the cursor, applied to the filter's
// settings.

#include "filters/sourcefilters/ScreenCaptureSettings.h"

#include "dshow/base/BasePropertyPage.h"

class CScreenCapturePropertyPage : public CBasePropertyPage
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    HRESULT OnConnect(IUnknown* object) override;
    HRESULT OnDisconnect() override;
    HRESULT OnApplyChanges() override;
    INT_PTR OnReceiveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // The type combo's rows, in order.
    static const int sModes[4];

private:
    CScreenCapturePropertyPage(LPUNKNOWN outer, HRESULT* result);

    // The values into the controls.
    void ShowValues();
    // Edit 1000 to 1003 changed: its number, when it converts and differs, is the value.
    void NumberChanged(int id);

    IScreenCaptureSettings* mSettings = nullptr;
    bool mShowing = false; // the controls are being filled, which changes nothing
    int mMode = 0;
    int mX = 0;
    int mY = 0;
    int mWidth = 320;
    int mHeight = 240;
    bool mWantCursor = true;
};
