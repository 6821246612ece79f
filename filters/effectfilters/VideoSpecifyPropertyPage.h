#pragma once

// The video specify page: the video scaler's input rectangle, output rectangle and output frame size.

#include "filters/common/SettingsPropertyPage.h"

class CVideoSpecifyPropertyPage : public CSettingsPropertyPage
{
public:
    explicit CVideoSpecifyPropertyPage(LPUNKNOWN outer);

protected:
    void ReadSettings() override;
    void WriteSettings() override;
    void ShowValues() override;
    bool Command(int id, int code) override;

private:
    // Input x, y, width, height, output x, y, width, height, video width, height: the edits 1030 to 1039.
    int mValues[10] = {0, 0, 320, 240, 0, 0, 320, 240, 320, 240};
};
