#pragma once

// Alternates two icons on a push button twice a second, on a window timer of its own.

#include "uikit/Export.h"
#include "uikit/Timer.h"

#include "corekit/Listener.h"
#include "ui/afx/Controls.h"

class UIKIT_API CIconButtonFlasher : public CListener
{
public:
    // Listens to its timer from the start.
    CIconButtonFlasher();
    CIconButtonFlasher(const CIconButtonFlasher&) = delete;
    CIconButtonFlasher& operator=(const CIconButtonFlasher&) = delete;
    ~CIconButtonFlasher() override;

    // Loads both icons through the resource chain and shows the first.
    void SetIcons(unsigned int first, unsigned int second);
    // Borrowed; shows the first icon on it when that is loaded.
    void SetButton(CButton* button);
    // True flashes every 500 ms; false stops and shows the first icon.
    void Activate(bool on);
    // The second icon when the first shows, else the first.
    void Flash();

    bool ListenToMessage(LONG msg, const void* a, const void* b) override;

protected:
    // Sets the icon as the button's image and makes it current; nothing without a button.
    void Show(HICON icon);

    CTimer mTimer;
    CButton* mButton = nullptr;
    HICON mFirst = nullptr;
    HICON mSecond = nullptr;
    HICON mCurrent = nullptr;
};
