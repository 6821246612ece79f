#include "uikit/CursorGuards.h"

StWaitCursor::StWaitCursor() : mPrevious(::SetCursor(::LoadCursor(nullptr, IDC_WAIT))) {}

StWaitCursor::~StWaitCursor()
{
    ::SetCursor(mPrevious);
}

StSelectCursor::StSelectCursor() : mPrevious(::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL))) {}

StSelectCursor::~StSelectCursor()
{
    ::SetCursor(mPrevious);
}
