#pragma once

// When a filter that ends a graph reports EC_COMPLETE: once its stream has ended and the graph runs, and
// once a run. An end that came while paused is reported at Run. Internal to the library.

#include "dshow/base/BaseFilter.h"
#include "dshow/Events.h"

#include <mutex>

class CCompletion
{
public:
    explicit CCompletion(CBaseFilter* filter) : mFilter(filter) {}

    // The stream has ended (ended) or the filter has started running (false).
    void Report(bool ended)
    {
        std::lock_guard<std::mutex> guard(mLock);
        mEnded = mEnded || ended;
        if (mFilter->State() == State_Running && mEnded && !mSent)
        {
            mSent = true;
            mFilter->NotifyEvent(EC_COMPLETE, S_OK, 0);
        }
    }
    // A new run starts when the filter stops.
    void Reset()
    {
        std::lock_guard<std::mutex> guard(mLock);
        mEnded = false;
        mSent = false;
    }

private:
    CBaseFilter* mFilter;
    std::mutex mLock;
    bool mEnded = false;
    bool mSent = false;
};
