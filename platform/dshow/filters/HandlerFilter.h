#pragma once

// The Windows Media source's two handlers (the ICM and ACM handlers): each passes the stream on its pin
// "In" unchanged to its pin "Out", where the decoders take it. Internal to the dshow library.

#include "dshow/base/TransInPlaceFilter.h"

class CHandlerFilter : public CTransInPlaceFilter
{
public:
    // The video (ICM) handler, or the audio (ACM) one.
    static CUnknown* Create(bool video, LPUNKNOWN outer, HRESULT* result);

    HRESULT CheckInputType(const CMediaType* type) override;
    HRESULT Transform(IMediaSample* sample) override;

protected:
    BOOL CreatePins() override;

private:
    CHandlerFilter(bool video, LPUNKNOWN outer, HRESULT* result);

    const bool mVideo;
};
