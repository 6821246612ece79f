#pragma once

// Cursors for as long as an object lives: the wait cursor around long operations, the four-way move
// cursor while a region is chosen. Each keeps the cursor it replaced and puts it back when it goes;
// copies keep the same one.

#include "uikit/Export.h"

#include "ui/WinUser.h"

class UIKIT_API StWaitCursor
{
public:
    StWaitCursor();
    virtual ~StWaitCursor();

protected:
    HCURSOR mPrevious;
};

class UIKIT_API StSelectCursor
{
public:
    StSelectCursor();
    virtual ~StSelectCursor();

protected:
    HCURSOR mPrevious;
};
