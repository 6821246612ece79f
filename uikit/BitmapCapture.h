#pragma once

#include "uikit/Export.h"

#include "corekit/VideoConverter.h"
#include "ui/afx/GdiObject.h"

// Turns one raw video frame of any colour format into a 32-bit bitmap of the same size.
class UIKIT_API CBitmapCapture : public CVideoConverter
{
public:
    // The whole source frame goes to the whole output, which is 32-bit RGB with alpha (106).
    void Initialize() override;

    // A new bitmap holding the frame; null when it cannot be converted or made. The caller owns it.
    CBitmap* MakeBitmap(unsigned char* frame, EColorFormat format, unsigned short width,
                        unsigned short height);
};
