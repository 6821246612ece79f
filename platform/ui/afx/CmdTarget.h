#pragma once

// CCmdTarget and message maps. A message map is a table of entries, each with a small function that
// unpacks the message's arguments and calls the handler by name, so a handler is found by the map of
// the most derived class first, then the maps of its bases.
//
// In the ON_ macros the handler is given by its bare name (ON_COMMAND(ID_FILE_OPEN, OnFileOpen)); it is
// called on the class that declared the map, with the usual virtual dispatch where the handler is virtual.

#include "ui/afx/Object.h"
#include "ui/Export.h"
#include "win32/Types.h"

class CCmdTarget;
class CCmdUI;

// Unpacks one message for one handler: target is the object whose map holds the entry, id the command
// or control id, extra the CCmdUI* of an update or the AFX_NOTIFY* of a notification. Returns TRUE
// when the message was handled (a handler of the _EX kind may decline).
typedef BOOL (*AFX_MSG_THUNK)(CCmdTarget* target, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result,
                              void* extra);

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage; // window message, WM_COMMAND, WM_NOTIFY, or a reflected message
    UINT nCode;    // notification code, CN_COMMAND or CN_UPDATE_COMMAND_UI
    UINT nID;      // first control or command id
    UINT nLastID;  // last id of a range (nID for a single id)
    AFX_MSG_THUNK pfn;
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The data a WM_NOTIFY handler receives through OnCmdMsg.
struct AFX_NOTIFY
{
    LRESULT* pResult;
    void* pNMHDR;
};

struct AFX_CMDHANDLERINFO
{
    CCmdTarget* pTarget;
};

// Command codes of OnCmdMsg besides the controls' notification codes; a WM_NOTIFY code travels as
// MAKELONG(code, WM_NOTIFY).
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
// Messages a parent reflects to the child control that sent them.
#define WM_REFLECT_BASE 0xBC00
// Marks message handlers.
#define afx_msg

#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                                        \
    {                                                                                                        \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                          \
    {                                                                                                        \
        using ThisClass [[maybe_unused]] = theClass;                                                         \
        typedef baseClass TheBaseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                    \
    {                                                                                                        \
        0, 0, 0, 0, nullptr                                                                                  \
    }                                                                                                        \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};            \
    return &messageMap;                                                                                      \
    }

// The parameter list of every entry's function.
#define AFX_THUNK_ARGS                                                                                       \
    [[maybe_unused]] CCmdTarget *afxTarget, [[maybe_unused]] UINT afxId, [[maybe_unused]] WPARAM wParam,     \
        [[maybe_unused]] LPARAM lParam, [[maybe_unused]] LRESULT *afxResult, [[maybe_unused]] void *afxExtra
#define AFX_THIS static_cast<ThisClass*>(afxTarget)

// Commands (menus, accelerators, buttons) and their update handlers.
#define ON_COMMAND(id, memberFxn)                                                                            \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id),                                                         \
     [](AFX_THUNK_ARGS) -> BOOL                                                                              \
     {                                                                                                       \
         AFX_THIS->memberFxn();                                                                              \
         return TRUE;                                                                                        \
     }},
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                              \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast),                                                     \
     [](AFX_THUNK_ARGS) -> BOOL                                                                              \
     {                                                                                                       \
         AFX_THIS->memberFxn(afxId);                                                                         \
         return TRUE;                                                                                        \
     }},
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                  \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id),                                               \
     [](AFX_THUNK_ARGS) -> BOOL                                                                              \
     {                                                                                                       \
         AFX_THIS->memberFxn(static_cast<CCmdUI*>(afxExtra));                                                \
         return TRUE;                                                                                        \
     }},

// Control notifications through WM_COMMAND.
#define ON_CONTROL(code, id, memberFxn)                                                                      \
    {WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id),                                                       \
     [](AFX_THUNK_ARGS) -> BOOL                                                                              \
     {                                                                                                       \
         AFX_THIS->memberFxn();                                                                              \
         return TRUE;                                                                                        \
     }},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)

// Notifications through WM_NOTIFY: handler (NMHDR* header, LRESULT* result); the _EX_RANGE kind
// BOOL handler (UINT id, NMHDR* header, LRESULT* result), FALSE letting the search go on.
#define ON_NOTIFY(code, id, memberFxn)                                                                       \
    {WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id),                                                        \
     [](AFX_THUNK_ARGS) -> BOOL                                                                              \
     {                                                                                                       \
         AFX_NOTIFY* afxNotify = static_cast<AFX_NOTIFY*>(afxExtra);                                         \
         AFX_THIS->memberFxn(static_cast<NMHDR*>(afxNotify->pNMHDR), afxNotify->pResult);                    \
         return TRUE;                                                                                        \
     }},
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                                         \
    {WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(idLast),                                                    \
     [](AFX_THUNK_ARGS) -> BOOL                                                                              \
     {                                                                                                       \
         AFX_NOTIFY* afxNotify = static_cast<AFX_NOTIFY*>(afxExtra);                                         \
         AFX_THIS->memberFxn(afxId, static_cast<NMHDR*>(afxNotify->pNMHDR), afxNotify->pResult);             \
         return TRUE;                                                                                        \
     }},
#define ON_NOTIFY_EX(code, id, memberFxn)                                                                    \
    {WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id),                                                        \
     [](AFX_THUNK_ARGS) -> BOOL                                                                              \
     {                                                                                                       \
         AFX_NOTIFY* afxNotify = static_cast<AFX_NOTIFY*>(afxExtra);                                         \
         return AFX_THIS->memberFxn(afxId, static_cast<NMHDR*>(afxNotify->pNMHDR), afxNotify->pResult);      \
     }},
#define ON_NOTIFY_EX_RANGE(code, id, idLast, memberFxn)                                                      \
    {WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(idLast),                                                    \
     [](AFX_THUNK_ARGS) -> BOOL                                                                              \
     {                                                                                                       \
         AFX_NOTIFY* afxNotify = static_cast<AFX_NOTIFY*>(afxExtra);                                         \
         return AFX_THIS->memberFxn(afxId, static_cast<NMHDR*>(afxNotify->pNMHDR), afxNotify->pResult);      \
     }},

// Notifications the parent reflects to the control that sent them; the parent's own handlers do not
// run for a reflected message that the control handled.
#define ON_CONTROL_REFLECT(code, memberFxn)                                                                  \
    {WM_COMMAND + WM_REFLECT_BASE, (UINT)(code), 0, 0,                                                       \
     [](AFX_THUNK_ARGS) -> BOOL                                                                              \
     {                                                                                                       \
         AFX_THIS->memberFxn();                                                                              \
         return TRUE;                                                                                        \
     }},
#define ON_CONTROL_REFLECT_EX(code, memberFxn)                                                               \
    {WM_COMMAND + WM_REFLECT_BASE, (UINT)(code), 0, 0,                                                       \
     [](AFX_THUNK_ARGS) -> BOOL { return AFX_THIS->memberFxn(); }},
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                                   \
    {WM_NOTIFY + WM_REFLECT_BASE, (UINT)(code), 0, 0,                                                        \
     [](AFX_THUNK_ARGS) -> BOOL                                                                              \
     {                                                                                                       \
         AFX_NOTIFY* afxNotify = static_cast<AFX_NOTIFY*>(afxExtra);                                         \
         AFX_THIS->memberFxn(static_cast<NMHDR*>(afxNotify->pNMHDR), afxNotify->pResult);                    \
         return TRUE;                                                                                        \
     }},
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                                                \
    {WM_NOTIFY + WM_REFLECT_BASE, (UINT)(code), 0, 0,                                                        \
     [](AFX_THUNK_ARGS) -> BOOL                                                                              \
     {                                                                                                       \
         AFX_NOTIFY* afxNotify = static_cast<AFX_NOTIFY*>(afxExtra);                                         \
         return AFX_THIS->memberFxn(static_cast<NMHDR*>(afxNotify->pNMHDR), afxNotify->pResult);             \
     }},

// Any message: LRESULT handler (WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn)                                                                       \
    {(UINT)(message), 0, 0, 0,                                                                               \
     [](AFX_THUNK_ARGS) -> BOOL                                                                              \
     {                                                                                                       \
         *afxResult = AFX_THIS->memberFxn(wParam, lParam);                                                   \
         return TRUE;                                                                                        \
     }},
#define ON_REGISTERED_MESSAGE(messageVariable, memberFxn) ON_MESSAGE(messageVariable, memberFxn)

class UI_API CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Looks the command up in this object's maps: nCode is a WM_COMMAND notification code,
    // CN_COMMAND, CN_UPDATE_COMMAND_UI (extra: the CCmdUI*) or MAKELONG(code, WM_NOTIFY) (extra: the
    // AFX_NOTIFY*). Derived classes route on to other targets.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor for as long as a long operation runs (nested calls count).
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

protected:
    // Finds the first entry for (message, code, id) along the maps from this class to CCmdTarget.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);
    // Calls the handlers of matching entries until one handles the message.
    BOOL DispatchEntries(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result,
                         void* extra);
};
