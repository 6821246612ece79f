#include "corekit/VideoOverlay.h"

#define COREKIT_OVERLAY_SETTER(name, type, member)                                                           \
    void CVideoOverlay::name(type value)                                                                     \
    {                                                                                                        \
        if (value != member)                                                                                 \
        {                                                                                                    \
            member = value;                                                                                  \
            mInitialized = false;                                                                            \
        }                                                                                                    \
    }
COREKIT_OVERLAY_SETTER(SetOverlayColor, EColorFormat, mOverlayColor)
COREKIT_OVERLAY_SETTER(SetOverlayWidth, unsigned short, mOverlayWidth)
COREKIT_OVERLAY_SETTER(SetOverlayHeight, unsigned short, mOverlayHeight)
COREKIT_OVERLAY_SETTER(SetOverlayImageWidth, unsigned short, mOverlayImageWidth)
COREKIT_OVERLAY_SETTER(SetOverlayImageHeight, unsigned short, mOverlayImageHeight)
#undef COREKIT_OVERLAY_SETTER
