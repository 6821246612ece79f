#pragma once

// The still-pictures source of a slide show. Create hands the filter the frame size and every slide of
// the handler, in order, and empties the handler's list: the filter holds the slides from then on.

#include "graphkit/InputFilter.h"
#include "graphkit/SlideShowHandler.h"

struct IStillPictures;

class GRAPHKIT_API CSlideShowFilter : public CInputFilter, public CSlideShowHandler
{
public:
    CSlideShowFilter(CDirectShowGraph* graph, const char* name);
    ~CSlideShowFilter() override;

    // On failure released again, the slides kept.
    bool Create() override;
    void Release() override;

    // "Video Out".
    CFilterPin* GetOutputPin() const { return mVideoOutPin; }

protected:
    IStillPictures* mStills = nullptr;
    CFilterPin* mVideoOutPin;
};
