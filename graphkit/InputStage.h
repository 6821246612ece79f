#pragma once

// The source half of an administrator's graph: a group of filter wrappers that reads a file or a device
// and ends in at most one video pin and one audio pin for the output stage. Create makes the wrappers,
// creates their filters in the graph and connects them, stopping at the first step that fails.

#include "graphkit/Export.h"

class CDirectShowGraph;
class CFilterPin;

class GRAPHKIT_API CInputStage
{
public:
    explicit CInputStage(CDirectShowGraph* graph) : mGraph(graph) {}
    virtual ~CInputStage() = default;
    CInputStage(const CInputStage&) = delete;
    CInputStage& operator=(const CInputStage&) = delete;

    virtual bool Create();
    // The wrapper objects only.
    virtual bool MakeFilters() { return false; }
    // Their filters in the graph; a stage releases itself when one fails.
    virtual bool CreateFilters() { return false; }
    // The filters go; the wrappers stay until the stage is destroyed.
    virtual void Release() {}
    // Borrowed; null when the stage delivers none.
    virtual CFilterPin* GetVideoPin() { return nullptr; }
    virtual CFilterPin* GetAudioPin() { return nullptr; }
    virtual bool ConnectFilters() { return false; }
    virtual void DisconnectFilters() {}
    // How far the stage has read, in seconds.
    virtual bool GetPosition(double& seconds)
    {
        (void)seconds;
        return false;
    }

    CDirectShowGraph* GetGraph() const { return mGraph; }

protected:
    CDirectShowGraph* mGraph; // borrowed
};
