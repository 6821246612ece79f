#pragma once

// One filter inside a CDirectShowGraph: made by class id, as a DMO behind the DMO wrapper, or bound from
// the video or audio compressor category by a text in the compressor's display name; added to the graph
// under a display name of its own. The base of every filter wrapper; subclasses set the class id, the
// kind and the match texts in their constructors and own their CFilterPin members. UI thread only.

#include "graphkit/Export.h"

#include "dshow/dshow.h"
#include "ui/afx/String.h"

class CDirectShowGraph;

// IPassTime, asked of an output filter (the stream time that has passed through it), is the platform's
// (dshow/WriterInterfaces.h): no filter of this system has it, the other makers' WAV mux and file sink do.

class GRAPHKIT_API CDirectShowFilter
{
public:
    CDirectShowFilter(CDirectShowGraph* graph, const char* name);
    virtual ~CDirectShowFilter();
    // A copy would release the same interfaces twice.
    CDirectShowFilter(const CDirectShowFilter&) = delete;
    CDirectShowFilter& operator=(const CDirectShowFilter&) = delete;

    // Makes the filter and adds it to the graph. On a created wrapper it releases the filter and fails,
    // so that the next call makes it anew.
    virtual bool Create();
    // Removes the filter from the graph and lets it go.
    virtual void Release();

    bool CreateFilter();
    bool CreateDmo();
    bool CreateVcm();
    bool CreateAcm();

    // Both release first.
    void SetGraph(CDirectShowGraph* graph);
    void SetName(const char* name);

    CDirectShowGraph* GetGraph() const { return mGraph; }
    // No reference added; null until created.
    IBaseFilter* GetFilter() const { return mFilter; }
    const CString& GetName() const { return mName; }

    // Through the filter's own IMediaSeeking, in seconds.
    bool SetPosition(double seconds);
    bool GetPosition(double& seconds);
    bool GetDuration(double& seconds);
    bool GetPassTime(double& seconds);

protected:
    CDirectShowGraph* mGraph; // borrowed
    IBaseFilter* mFilter = nullptr;
    IMediaSeeking* mSeeking = nullptr;
    IPassTime* mPassTime = nullptr;
    CString mName;
    // Searched in compressor display names (the compressor kinds only).
    CString mMatchText1;
    CString mMatchText2;
    CLSID mClassId = GUID_NULL; // of the filter, or of the DMO
    GUID mDmoCategory = GUID_NULL;
    // How Create makes the object, tested in this order.
    bool mIsDmo = false;
    bool mIsVideoCompressor = false;
    bool mIsAudioCompressor = false;

private:
    bool CreateCompressor(REFCLSID category);
    IMediaSeeking* Seeking();
};
