#pragma once

// The base of every media task: one graph built from an input stage and an output stage by a fixed
// template of virtual steps, run, paused and stopped; the task's completion and state changes are
// broadcast to its owner. UI thread only: graph events arrive through the video window given before
// Create, so a task without one never learns that it completed.

#include "graphkit/Export.h"

#include "corekit/Broadcaster.h"
#include "corekit/Listener.h"

class CDirectShowGraph;
class CDirectShowWindow;
class CInputStage;
class COutputFilter;

class GRAPHKIT_API CDirectShowAdministrator : public CBroadcaster, public CListener
{
public:
    CDirectShowAdministrator() = default;
    ~CDirectShowAdministrator() override;
    // The graph and the stages are the task's own.
    CDirectShowAdministrator(const CDirectShowAdministrator&) = delete;
    CDirectShowAdministrator& operator=(const CDirectShowAdministrator&) = delete;

    // Builds the task from nothing: graph, input stage, output stage, connection; then the graph gets
    // the video window. On failure nothing stays built.
    virtual bool Create();
    // Stop, disconnect, output stage, input stage, graph. Safe on a task that holds nothing.
    virtual void Release();
    virtual bool CreateGraph();
    virtual bool CreateInputFilters() { return false; }
    virtual bool CreateOutputFilters() { return false; }
    virtual bool ConnectFilters();
    virtual void DisconnectFilters();
    virtual void ReleaseOutputFilters();
    virtual void ReleaseInputFilters();
    virtual void ReleaseGraph();
    virtual bool Play();
    // False without a graph or when it is stopped already; a stop rewinds the task to its start.
    virtual bool Stop();
    virtual bool Pause();

    bool IsPlaying();
    bool IsPaused();
    // True without a graph.
    bool IsStopped();

    CDirectShowGraph* GetGraph() const { return mGraph; }
    CInputStage* GetInputStage() const { return mInputStage; }
    COutputFilter* GetOutputStage() const { return mOutputStage; }
    // For the next Create; a built task keeps its window.
    void SetVideoWindow(CDirectShowWindow* window) { mVideoWindow = window; }

    // The graph's completion stops the task and is broadcast again with this task and its graph; its
    // state changes likewise.
    bool ListenToMessage(LONG msg, const void* a, const void* b) override;

protected:
    CDirectShowGraph* mGraph = nullptr;
    CDirectShowWindow* mVideoWindow = nullptr; // borrowed
    CInputStage* mInputStage = nullptr;
    COutputFilter* mOutputStage = nullptr;
};
