#pragma once

// CDirectShowInterface: the listener base of every view that follows a graph. It follows the graph's
// seeker and state broadcasts and, while the graph has a seeker, ticks a fast timer; the views draw in
// the hooks. UDirectShowInterface: the start-up check for the runtime the system needs.

#include "graphkit/Export.h"

#include "corekit/Listener.h"
#include "uikit/Timer.h"

class CDirectShowGraph;

class GRAPHKIT_API CDirectShowInterface : public CListener
{
public:
    CDirectShowInterface();
    ~CDirectShowInterface() override;
    // A copy would follow the graph without being its listener.
    CDirectShowInterface(const CDirectShowInterface&) = delete;
    CDirectShowInterface& operator=(const CDirectShowInterface&) = delete;

    bool ListenToMessage(LONG msg, const void* a, const void* b) override;

    // The seek timer ticks every 10 ms while enabled.
    virtual void EnableSeeker(bool enable);
    // Hooks of the views: the graph's state changed, the seek timer ticked.
    virtual void ReflectState() {}
    virtual void ReflectSeeker() {}

    // Follows the graph (null: none).
    void SetGraph(CDirectShowGraph* graph);
    CDirectShowGraph* GetGraph() const { return mGraph; }
    bool IsSeekerEnabled() const { return mSeekTimer.IsActive(); }

protected:
    CDirectShowGraph* mGraph = nullptr; // borrowed
    CTimer mSeekTimer;
};

class GRAPHKIT_API UDirectShowInterface
{
public:
    // Without the streaming runtime, or with Windows Media needed and missing, the user is told, the
    // download page is opened and the result is false: the application ends.
    static bool CheckValidVersion(bool needWindowsMedia);
};
