#pragma once

#include "corekit/Export.h"

// What a progress dialog reads: a text, the fraction done and an optional child for a second line.
class COREKIT_API CProgressAction
{
public:
    CProgressAction() = default;
    CProgressAction(const CProgressAction&) = default;
    CProgressAction& operator=(const CProgressAction&) = default;
    virtual ~CProgressAction() = default;

    // The running step's text, in the scratch ring.
    virtual char* GetText();
    virtual double GetProgress();
    virtual CProgressAction* GetChildAction();

    bool HasDetail();
    // The child's text, null without a child.
    char* GetDetailText();
    double GetDetailProgress();
    char* GetDetail(double& progress);
};
