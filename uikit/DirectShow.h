#pragma once

// Keeps COM initialised on the UI thread while it lives. The first live guard is the process's: it
// initialises COM for its thread and, when that succeeded, uninitialises it again when it goes; any other
// guard, and every copy, does nothing.

#include "uikit/Export.h"

class UIKIT_API StDirectShow
{
public:
    StDirectShow();
    StDirectShow(const StDirectShow& other);
    StDirectShow& operator=(const StDirectShow& other);
    virtual ~StDirectShow();

    static StDirectShow* sDirectShow;

private:
    // COM was initialised by this guard and must be balanced.
    bool mInitialized = false;
};
