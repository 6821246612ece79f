#include "ui/afx/CmdTarget.h"

#include "ui/WinUser.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace
{
const AFX_MSGMAP_ENTRY sNoEntries[] = {{0, 0, 0, 0, nullptr}};
const AFX_MSGMAP sCmdTargetMap = {nullptr, &sNoEntries[0]};

inline bool Matches(const AFX_MSGMAP_ENTRY& entry, UINT message, UINT code, UINT id)
{
    return entry.nMessage == message && entry.nCode == code && id >= entry.nID && id <= entry.nLastID;
}
} // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    return &sCmdTargetMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
{
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry)
            if (Matches(*entry, message, code, id))
                return entry;
    return nullptr;
}

BOOL CCmdTarget::DispatchEntries(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam,
                                 LRESULT* result, void* extra)
{
    LRESULT scratch = 0;
    if (!result)
        result = &scratch;
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry)
            if (Matches(*entry, message, code, id) && entry->pfn(this, id, wParam, lParam, result, extra))
                return TRUE;
    return FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    UINT code = static_cast<UINT>(nCode);
    UINT message = WM_COMMAND;
    if (code != CN_UPDATE_COMMAND_UI && HIWORD(code) == WM_NOTIFY)
    {
        message = WM_NOTIFY;
        code = LOWORD(code);
        // Notification codes are negative numbers carried in 16 bits here; entries hold the full value.
        code = static_cast<UINT>(static_cast<int>(static_cast<SHORT>(code)));
    }
    if (pHandlerInfo)
    {
        // Only asked whether a handler exists.
        if (FindMessageEntry(GetMessageMap(), message, code, nID))
        {
            pHandlerInfo->pTarget = this;
            return TRUE;
        }
        return FALSE;
    }
    return DispatchEntries(message, code, nID, 0, 0, nullptr, pExtra);
}
