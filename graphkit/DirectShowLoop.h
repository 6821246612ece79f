#pragma once

// One administrator run over a list of items, one after the other: an item is started, its graph's
// completion tears the graph down and starts the next. The list and how an item is configured are the
// subclass's. UI thread only: items follow each other through the administrator's completion broadcast.

#include "graphkit/Export.h"

#include "corekit/Broadcaster.h"
#include "corekit/Listener.h"

class CDirectShowAdministrator;
class CDirectShowWindow;

enum ELoopMessage : LONG
{
    MessageLoopItemStarted = 439922, // a: the loop
    MessageLoopFinished = 439923,    // a: the loop; no item is left, or the loop was cancelled
};

class GRAPHKIT_API CDirectShowLoop : public CListener, public CBroadcaster
{
public:
    CDirectShowLoop() = default;
    // The administrator is the loop's own.
    CDirectShowLoop(const CDirectShowLoop&) = delete;
    CDirectShowLoop& operator=(const CDirectShowLoop&) = delete;
    ~CDirectShowLoop() override;

    // The administrator's completion: its graph released, the next item started.
    bool ListenToMessage(LONG msg, const void* a, const void* b) override;
    // The task every item runs through; null: none can.
    virtual CDirectShowAdministrator* CreateAdministrator() { return nullptr; }
    // Makes the administrator once, then starts the first item that can be; false when none could.
    virtual bool Start();
    // Stops and deletes the administrator and tells the end; FinishLoop is not called.
    virtual void Cancel();
    // Moves to the next item; false when none is left.
    virtual bool NextItem() { return false; }
    // Configures and starts the administrator for the current item; false when it cannot be started.
    virtual bool ProcessItem() { return false; }
    virtual void FailItem() {}
    virtual void FinishLoop() {}

    // Starts the next item that can be started, failing the others; at the end FinishLoop and
    // MessageLoopFinished, false.
    bool ProcessNext();

    // Receives the graph events of every item's graph.
    void SetVideoWindow(CDirectShowWindow* window);
    CDirectShowAdministrator* GetAdministrator() const { return mAdministrator; }

protected:
    CDirectShowAdministrator* mAdministrator = nullptr;
    CDirectShowWindow* mVideoWindow = nullptr; // borrowed
};
