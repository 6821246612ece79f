#pragma once

// A dialog that keeps COM initialised on the creating thread while the dialog object lives.

#include "mediapanels/Export.h"

#include "ui/afx/Dialog.h"
#include "uikit/DirectShow.h"

class MEDIAPANELS_API CDirectShowDialog : public CDialog
{
public:
    CDirectShowDialog(unsigned int templateId, CWnd* parent = nullptr);

protected:
    StDirectShow mDirectShow;
};
