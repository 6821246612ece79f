#pragma once

// The sink half of an administrator's graph: takes the input stage's video and audio pins and renders or
// writes them. Create makes the wrappers, then creates their filters in the graph.

#include "graphkit/Export.h"

class CDirectShowGraph;
class CFilterPin;

class GRAPHKIT_API COutputFilter
{
public:
    explicit COutputFilter(CDirectShowGraph* graph) : mGraph(graph) {}
    virtual ~COutputFilter() = default;
    COutputFilter(const COutputFilter&) = delete;
    COutputFilter& operator=(const COutputFilter&) = delete;

    virtual bool Create() { return MakeFilters() && CreateFilters(); }
    virtual bool MakeFilters() { return true; }
    virtual bool CreateFilters() { return true; }
    virtual void Release() {}
    // Either pin may be null.
    virtual bool Connect(CFilterPin* video, CFilterPin* audio)
    {
        (void)video;
        (void)audio;
        return false;
    }
    virtual void Disconnect() {}
    // How much of the stream the stage has written, in seconds.
    virtual bool GetPosition(double& seconds)
    {
        (void)seconds;
        return false;
    }

    CDirectShowGraph* GetGraph() const { return mGraph; }

protected:
    CDirectShowGraph* mGraph; // borrowed
};
