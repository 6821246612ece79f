#include "uikit/DirectShow.h"

#include "com/Apartment.h"

StDirectShow* StDirectShow::sDirectShow = nullptr;

StDirectShow::StDirectShow()
{
    if (sDirectShow)
        return;
    // A thread already in the multithreaded model refuses: then there is nothing to balance later.
    mInitialized = SUCCEEDED(::CoInitialize(nullptr));
    sDirectShow = this;
}

StDirectShow::StDirectShow(const StDirectShow&) {}

StDirectShow& StDirectShow::operator=(const StDirectShow&)
{
    return *this;
}

StDirectShow::~StDirectShow()
{
    if (sDirectShow != this)
        return;
    if (mInitialized)
        ::CoUninitialize();
    sDirectShow = nullptr;
}
