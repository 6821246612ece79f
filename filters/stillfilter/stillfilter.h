#pragma once

// The still pictures module: the slide-show source, created by class identifier, and its settings.

#include "filters/stillfilter/StillPictures.h"

#include "com/Guid.h"

// {817983C2-9CD0-4BAE-8884-48991F78C3AA}
DEFINE_GUID(CLSID_StillPicturesFilter, 0x817983C2, 0x9CD0, 0x4BAE, 0x88, 0x84, 0x48, 0x99, 0x1F, 0x78, 0xC3,
            0xAA);
