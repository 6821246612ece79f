// Menus: menu bars and popups built from menu templates or by hand, shown as Qt menus.

#include "ui/Resources.h"
#include "ui/TestHook.h"
#include "ui/user/MessageQueue.h"
#include "ui/user/UiLibrary.h"
#include "ui/user/Window.h"
#include "win32/Error.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <mutex>
#include <set>

namespace ui
{
namespace
{

struct SMenu;

// One item of a menu. A non-null popup makes it a submenu entry, in which case id stays 0;
// otherwise id is the command. The flags keep the state bits, such as grayed or checked, in the
// Win32 layout.
struct SMenuEntry
{
    UINT flags = 0; // MF_* without MF_BYPOSITION
    UINT id = 0;
    HMENU popup = nullptr;
    // Stays empty for separators, bitmaps and owner-drawn items; MakeEntry copies the text of the
    // others.
    std::string text;
};

// The record behind an HMENU. The handle is the record's address, so it must be looked up through
// MenuOf before use.
struct SMenu
{
    bool bar = false;
    std::vector<SMenuEntry> items;
    UINT defaultItem = (UINT)-1;
};

// The menus by handle. Built when the library loads.
struct SMenuTable
{
    // Membership here is what makes a handle valid: NewMenu adds it, DestroyMenu takes it out.
    std::set<HMENU> menus;
};
SMenuTable* sMenuTable = nullptr;

// Turns a handle into its record, or null. The set is asked before the cast, so a destroyed or
// foreign handle is refused without reading the memory it points to.
SMenu* MenuOf(HMENU menu)
{
    if (menu == nullptr || sMenuTable->menus.count(menu) == 0)
        return nullptr;
    return reinterpret_cast<SMenu*>(menu);
}

// Allocates the record and registers it. It lives until DestroyMenu is called on it or on a menu
// that holds it as a popup.
HMENU NewMenu(bool bar)
{
    auto* m = new SMenu;
    m->bar = bar;
    HMENU handle = reinterpret_cast<HMENU>(m);
    sMenuTable->menus.insert(handle);
    return handle;
}

// Finds an item by position, or by command in the menu and its popups.
bool Locate(HMENU menu, UINT item, UINT flags, SMenu** owner, size_t* index)
{
    SMenu* m = MenuOf(menu);
    if (m == nullptr)
        return false;
    // A position counts in this menu alone and includes separators; the search does not go down
    // into popups.
    if (flags & MF_BYPOSITION)
    {
        if (item >= m->items.size())
            return false;
        *owner = m;
        *index = item;
        return true;
    }
    // The menu's own commands are tried before any popup, so a command present in both is found
    // here first. Separators are passed over because they usually carry id 0 and would answer a
    // search for command 0.
    for (size_t i = 0; i < m->items.size(); ++i)
    {
        SMenuEntry& e = m->items[i];
        if (e.popup == nullptr && !(e.flags & MF_SEPARATOR) && e.id == item)
        {
            *owner = m;
            *index = i;
            return true;
        }
    }
    // Second pass, depth first through the popups in item order. On a hit inside one, owner is the
    // popup that holds the item, not the menu asked for. Both outputs stay untouched when nothing
    // is found.
    for (size_t i = 0; i < m->items.size(); ++i)
    {
        SMenuEntry& e = m->items[i];
        if (e.popup && Locate(e.popup, item, flags, owner, index))
            return true;
        if (e.popup && (UINT_PTR)e.popup == item)
        {
            *owner = m;
            *index = i;
            return true;
        }
    }
    return false;
}

// Sets an item's flags of mask to those in flags; returns its previous ones, or -1 without the item.
UINT ExchangeItemFlags(HMENU menu, UINT item, UINT flags, UINT mask)
{
    SMenu* owner = nullptr;
    size_t index = 0;
    if (!Locate(menu, item, flags, &owner, &index))
        return (UINT)-1;
    SMenuEntry& e = owner->items[index];
    UINT old = e.flags & mask;
    // Bits outside the mask survive, and the mask also keeps MF_BYPOSITION, meant for Locate, out
    // of the item. For example, an item with MF_CHECKED and MF_GRAYED (0x9), given flags 0 and
    // mask 0x3, returns 0x1 and keeps 0x8.
    e.flags = (e.flags & ~mask) | (flags & mask);
    return old;
}

// Shared by append, insert and modify, so items are stored alike whichever way they arrive. The
// second argument is a popup handle under MF_POPUP and a command id otherwise; callers check the
// handle where they need to.
SMenuEntry MakeEntry(UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    SMenuEntry e;
    // These bits say how to find or change an item and are not part of its state.
    e.flags = flags & ~(UINT)(MF_BYPOSITION | MF_APPEND | MF_INSERT | MF_CHANGE | MF_DELETE | MF_REMOVE);
    if (flags & MF_POPUP)
        e.popup = reinterpret_cast<HMENU>(idOrPopup);
    else
        e.id = (UINT)idOrPopup;
    // For bitmap and owner-drawn items the pointer holds a handle or the program's own data, and
    // an integer resource is a small number, so none of these may be read as a string.
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text && !IS_INTRESOURCE(text))
        e.text = text;
    return e;
}

// Builds a menu from the items of a template, from start up to its level's MF_END item.
size_t BuildFromTemplate(HMENU menu, const SMenuItem* items, size_t count, size_t start, bool topLevel)
{
    size_t i = start;
    while (i < count)
    {
        const SMenuItem& item = items[i];
        // Read before descending, since a popup's own MF_END closes the level it stands in, not
        // the level of its children.
        bool last = (item.flags & MF_END) != 0;
        UINT flags = item.flags & ~(UINT)MF_END;
        if (flags & MF_POPUP)
        {
            HMENU popup = CreatePopupMenu();
            // Take File (popup), Open, Exit (end), Help (popup, end), About (end). File at 0
            // recurses from 1 and gets 3 back; Help at 3 recurses from 4 and gets 5, the count, so
            // the top level stops.
            i = BuildFromTemplate(popup, items, count, i + 1, false);
            AppendMenu(menu, flags, (UINT_PTR)popup, item.text);
        }
        else
        {
            AppendMenu(menu, flags, item.id, item.text);
            ++i;
        }
        // The top level ignores MF_END and runs to the end of the array.
        if (last && !topLevel)
            break;
    }
    return i;
}

// Declared early because the calls go in a circle: filling a menu adds entries, these connect
// popups, and a popup fills itself when it opens.
void FillQMenu(QMenu* q, HMENU menu, HWND owner, bool system);

// Leaves the submenu empty until it is about to open, then fills it from the menu record. Changes
// made to the items before that moment are therefore picked up without further work.
void ConnectPopup(QMenu* q, HMENU menu, HWND owner, int position, bool system)
{
    QObject::connect(q, &QMenu::aboutToShow, q,
                     [q, menu, owner, position, system]()
                     {
                         // Sent, not posted: the owner's handler must have finished enabling,
                         // checking or adding items before the entries are built. The handle is
                         // looked up again in the fill, so a menu destroyed by the handler gives
                         // an empty popup.
                         if (IsLiveWindow(owner))
                             SendMessage(owner, WM_INITMENUPOPUP, (WPARAM)menu,
                                         MAKELPARAM(position, system ? 1 : 0));
                         FillQMenu(q, menu, owner, system);
                     });
}

// Makes Qt actions for one level of a menu, for a menu bar as well as a popup. Deeper levels are
// made by ConnectPopup when they open. An invalid handle adds nothing.
void AddEntries(QWidget* target, HMENU menu, HWND owner, bool system)
{
    SMenu* m = MenuOf(menu);
    if (m == nullptr)
        return;
    // Counts separators too, so that the position sent with WM_INITMENUPOPUP is the index
    // GetSubMenu expects.
    int position = 0;
    for (const SMenuEntry& e : m->items)
    {
        if (e.flags & MF_SEPARATOR)
        {
            auto* separator = new QAction(target);
            separator->setSeparator(true);
            target->addAction(separator);
            ++position;
            continue;
        }
        QString text = FromText(e.text.c_str());
        if (e.popup)
        {
            auto* sub = new QMenu(text, target);
            ConnectPopup(sub, e.popup, owner, position, system);
            sub->menuAction()->setEnabled(!(e.flags & (MF_GRAYED | MF_DISABLED)));
            target->addAction(sub->menuAction());
        }
        else
        {
            auto* action = new QAction(text, target);
            // Qt has a single disabled state, so grayed and disabled items look the same.
            action->setEnabled(!(e.flags & (MF_GRAYED | MF_DISABLED)));
            // Qt shows a check mark only on a checkable action. The mark belongs to the item's
            // flags; a click changes the Qt action but not MF_CHECKED, which is up to the program.
            if (e.flags & MF_CHECKED)
            {
                action->setCheckable(true);
                action->setChecked(true);
            }
            // TrackPopupMenu reads the chosen command back from here.
            action->setData(QVariant::fromValue<uint>(e.id));
            UINT id = e.id;
            // Posts the command, so it runs from the queue after the click has been handled. A
            // system menu sends the id as WM_SYSCOMMAND; otherwise the id fills the low word of
            // WM_COMMAND and the high word is 0, which marks a menu as the source.
            QObject::connect(action, &QAction::triggered, target,
                             [owner, id, system]()
                             {
                                 if (IsLiveWindow(owner))
                                     PostMessage(owner, system ? WM_SYSCOMMAND : WM_COMMAND,
                                                 system ? id : MAKEWPARAM(id, 0), 0);
                             });
            target->addAction(action);
        }
        ++position;
    }
}

void FillQMenu(QMenu* q, HMENU menu, HWND owner, bool system)
{
    // The list is a copy, so actions can be removed while walking it. Deletion is deferred because
    // an event still being handled may refer to an action.
    for (QAction* a : q->actions())
    {
        q->removeAction(a);
        a->deleteLater();
    }
    AddEntries(q, menu, owner, system);
}

// Flattens the menu for the prompt responder: a popup is replaced by its contents, in place. Open
// (10), a popup holding Copy (20) and a separator become the texts Open, Copy and empty, with ids
// 10, 20 and 0. Both lists must grow together.
void Collect(HMENU menu, SPromptRequest& request)
{
    SMenu* m = MenuOf(menu);
    if (!m)
        return;
    for (const SMenuEntry& e : m->items)
    {
        if (e.popup)
        {
            Collect(e.popup, request);
            continue;
        }
        request.items.push_back((e.flags & MF_SEPARATOR) ? std::string() : e.text);
        request.itemIds.push_back((e.flags & MF_SEPARATOR) ? 0 : e.id);
    }
}

} // namespace

// Rebuilds the bar's top level from the menu. With a null or destroyed menu the old entries go and
// the bar stays empty.
void FillMenuBar(HMENU menu, QMenuBar* bar, HWND owner)
{
    for (QAction* a : bar->actions())
    {
        bar->removeAction(a);
        a->deleteLater();
    }
    AddEntries(bar, menu, owner, false);
}

} // namespace ui

using namespace ui;

HMENU CreateMenu()
{
    return NewMenu(true);
}

HMENU CreatePopupMenu()
{
    return NewMenu(false);
}

// Destroys the menu with the popups below it. FALSE means the handle was not valid, which also
// covers a second call.
BOOL DestroyMenu(HMENU menu)
{
    SMenu* m = MenuOf(menu);
    if (m == nullptr)
        return FALSE;
    // Unregistered before the popups are visited, so a menu reachable twice, or from its own
    // popup, is refused the second time and not deleted again.
    sMenuTable->menus.erase(menu);
    for (SMenuEntry& e : m->items)
        if (e.popup)
            DestroyMenu(e.popup);
    delete m;
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    return MenuOf(menu) ? TRUE : FALSE;
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name)
{
    // A name missing in the given module is looked up once more with a null instance before the
    // load fails.
    const SMenuTemplate* t = FindMenuTemplate(instance, name, nullptr);
    if (t == nullptr && instance != nullptr)
        t = FindMenuTemplate(nullptr, name, nullptr);
    if (t == nullptr)
    {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HMENU menu = CreateMenu();
    BuildFromTemplate(menu, t->items, t->itemCount, 0, true);
    return menu;
}

// A child window has no menu here and gives null.
HMENU GetMenu(HWND hwnd)
{
    CWindow* w = FindWindowObject(hwnd);
    return (w && !w->IsChild()) ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    CWindow* w = FindWindowObject(hwnd);
    // A null menu is accepted and takes the window's menu away; a non-null one must be valid. The
    // previous menu is not destroyed and stays with the caller.
    if (!w || w->IsChild() || (menu && !MenuOf(menu)))
        return FALSE;
    w->menu = menu;
    UpdateMenuBar(w);
    SendSizeAndMove(w);
    return TRUE;
}

// Functions such as AppendMenu or EnableMenuItem change only the record. Popups catch up when they
// open, but the entries on the bar itself need this call.
BOOL DrawMenuBar(HWND hwnd)
{
    CWindow* w = FindWindowObject(hwnd);
    if (!w || w->IsChild())
        return FALSE;
    UpdateMenuBar(w);
    return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    CWindow* w = FindWindowObject(hwnd);
    if (!w)
        return nullptr;
    // Reverting destroys the window's copy and returns null; the next plain call builds a fresh
    // one.
    if (revert)
    {
        if (w->systemMenu)
            DestroyMenu(w->systemMenu);
        w->systemMenu = nullptr;
        return nullptr;
    }
    // Built on first request and kept by the window, so changes the program makes to it last until
    // a revert. TrackPopupMenu recognises it by this handle and then sends WM_SYSCOMMAND.
    if (w->systemMenu == nullptr)
    {
        HMENU m = CreatePopupMenu();
        AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
        AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
        AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
        AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
        AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
        AppendMenu(m, MF_SEPARATOR, 0, nullptr);
        AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
        w->systemMenu = m;
    }
    return w->systemMenu;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    SMenu* m = MenuOf(menu);
    if (!m || position < 0 || (size_t)position >= m->items.size())
        return nullptr;
    return m->items[(size_t)position].popup;
}

int GetMenuItemCount(HMENU menu)
{
    SMenu* m = MenuOf(menu);
    if (!m)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    return (int)m->items.size();
}

// Returns -1 for a popup as well as for a bad handle or position. A separator gives the id it was
// added with.
UINT GetMenuItemID(HMENU menu, int position)
{
    SMenu* m = MenuOf(menu);
    if (!m || position < 0 || (size_t)position >= m->items.size() || m->items[(size_t)position].popup)
        return (UINT)-1;
    return m->items[(size_t)position].id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    SMenu* owner = nullptr;
    size_t index = 0;
    if (!Locate(menu, item, flags, &owner, &index))
        return (UINT)-1;
    const SMenuEntry& e = owner->items[index];
    UINT state = e.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP | MF_HILITE |
                            MF_MENUBARBREAK | MF_MENUBREAK | MF_OWNERDRAW | MF_BITMAP);
    if (e.popup)
    {
        SMenu* sub = MenuOf(e.popup);
        // For a popup the low byte holds the flags and the bits above it the item count. A grayed
        // popup with three items gives 0x10 | 0x11 | 0x300 = 0x311; a popup already destroyed
        // counts as 0 items.
        state = MF_POPUP | (state & 0xFF) | ((UINT)(sub ? sub->items.size() : 0) << 8);
    }
    return state;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags)
{
    SMenu* owner = nullptr;
    size_t index = 0;
    if (!Locate(menu, item, flags, &owner, &index))
        return 0;
    const std::string& text = owner->items[index].text;
    // Without a buffer the call measures: it returns the length without the terminating zero.
    if (buffer == nullptr || size <= 0)
        return (int)text.size();
    return CopyText(text, buffer, size);
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    SMenu* m = MenuOf(menu);
    if (!m)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The popup must exist when it is added. From then on it belongs to this menu, since
    // DestroyMenu takes it along.
    if ((flags & MF_POPUP) && !MenuOf(reinterpret_cast<HMENU>(idOrPopup)))
        return FALSE;
    m->items.push_back(MakeEntry(flags, idOrPopup, text));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    SMenu* m = MenuOf(menu);
    if (!m)
        return FALSE;
    if ((flags & MF_POPUP) && !MenuOf(reinterpret_cast<HMENU>(idOrPopup)))
        return FALSE;
    SMenu* owner = m;
    size_t index = m->items.size();
    if (flags & MF_BYPOSITION)
    {
        // -1 or a position past the end appends: with three items, 3 and 5 both insert at index 3.
        if (position == (UINT)-1 || position > m->items.size())
            index = m->items.size();
        else
            index = position;
    }
    else if (!Locate(menu, position, flags, &owner, &index))
    {
        // By command, the new item goes before the one found, even inside a popup. An unknown
        // command appends to the menu itself.
        owner = m;
        index = m->items.size();
    }
    owner->items.insert(owner->items.begin() + (ptrdiff_t)index, MakeEntry(flags, idOrPopup, text));
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    SMenu* owner = nullptr;
    size_t index = 0;
    if (!Locate(menu, position, flags, &owner, &index))
        return FALSE;
    // Replaces the whole item. Earlier check marks, state and text are lost unless passed again.
    owner->items[index] = MakeEntry(flags, idOrPopup, text);
    return TRUE;
}

// Takes the item out but leaves its popup alive, to be reused or destroyed by the caller;
// DeleteMenu destroys it too.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    SMenu* owner = nullptr;
    size_t index = 0;
    if (!Locate(menu, position, flags, &owner, &index))
        return FALSE;
    owner->items.erase(owner->items.begin() + (ptrdiff_t)index);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    SMenu* owner = nullptr;
    size_t index = 0;
    if (!Locate(menu, position, flags, &owner, &index))
        return FALSE;
    // Read before the erase, which ends the entry's life.
    HMENU popup = owner->items[index].popup;
    owner->items.erase(owner->items.begin() + (ptrdiff_t)index);
    if (popup)
        DestroyMenu(popup);
    return TRUE;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    return ExchangeItemFlags(menu, item, flags, MF_GRAYED | MF_DISABLED);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    return ExchangeItemFlags(menu, item, flags, MF_CHECKED);
}

// Works on this menu's own items; popups are skipped. With the range 100 to 102 and check 101,
// item 101 gets the mark, 100 and 102 lose it and 103 is left alone. If check is not found the
// range is still cleared, and the result is FALSE.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    SMenu* m = MenuOf(menu);
    if (!m)
        return FALSE;
    bool found = false;
    for (size_t i = 0; i < m->items.size(); ++i)
    {
        SMenuEntry& e = m->items[i];
        UINT key = (flags & MF_BYPOSITION) ? (UINT)i : e.id;
        if (key < first || key > last || e.popup)
            continue;
        if (key == check)
        {
            e.flags |= MF_CHECKED;
            found = true;
        }
        else
            e.flags &= ~(UINT)MF_CHECKED;
    }
    return found ? TRUE : FALSE;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition)
{
    SMenu* m = MenuOf(menu);
    if (!m)
        return FALSE;
    m->defaultItem = item;
    // Goes through all items so that an earlier default loses its mark. A value matching no item
    // clears the mark and still returns TRUE.
    for (size_t i = 0; i < m->items.size(); ++i)
    {
        bool match = byPosition ? i == item : m->items[i].id == item;
        if (match)
            m->items[i].flags |= MF_DEFAULT;
        else
            m->items[i].flags &= ~(UINT)MF_DEFAULT;
    }
    return TRUE;
}

// Shows the menu and waits for the choice, or asks the prompt responder. The command is then
// posted to the owner or, with TPM_RETURNCMD, returned.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, LPCRECT)
{
    SMenu* m = MenuOf(menu);
    if (!m || !IsLiveWindow(owner))
        return FALSE;
    CWindow* w = FindWindowObject(owner);
    bool system = w && menu == w->systemMenu;
    if (!(flags & TPM_NONOTIFY))
    {
        // Lets the owner update the items before they are collected or drawn. Its handler may
        // destroy the owner, hence the second check.
        SendMessage(owner, WM_INITMENUPOPUP, (WPARAM)menu, MAKELPARAM(0, system ? 1 : 0));
        if (!IsLiveWindow(owner))
            return FALSE;
    }
    UINT chosen = 0;
    SPromptRequest request;
    request.kind = EPromptKind::Menu;
    request.owner = owner;
    Collect(menu, request);
    SPromptAnswer answer;
    if (AskPromptResponder(request, answer))
        chosen = (UINT)answer.result;
    else
    {
        QMenu q;
        // No owner is passed, so the actions do not post commands themselves; the choice is
        // handled once, at the end of this function.
        AddEntries(&q, menu, nullptr, system);
        QPoint at(x, y);
        // The point is the top left corner by default. With x = 300 and a width of 120, right
        // alignment starts at 180 and centring at 240.
        QSize size = q.sizeHint();
        if (flags & TPM_RIGHTALIGN)
            at.rx() -= size.width();
        else if (flags & TPM_CENTERALIGN)
            at.rx() -= size.width() / 2;
        if (flags & TPM_BOTTOMALIGN)
            at.ry() -= size.height();
        else if (flags & TPM_VCENTERALIGN)
            at.ry() -= size.height() / 2;
        // Runs a nested event loop. A dismissed menu returns null and leaves chosen at 0, so
        // command 0 cannot be told from no choice.
        QAction* action = q.exec(at);
        if (action)
            chosen = action->data().toUInt();
    }
    if (flags & TPM_RETURNCMD)
        return (BOOL)chosen;
    // The owner may have gone while the menu was open.
    if (chosen != 0 && IsLiveWindow(owner))
        PostMessage(owner, system ? WM_SYSCOMMAND : WM_COMMAND, system ? chosen : MAKEWPARAM(chosen, 0), 0);
    return chosen != 0 ? TRUE : FALSE;
}

namespace ui
{

// Must run before the first menu is created or looked up, because NewMenu and MenuOf use the table
// without checking that it exists.
void StartMenuTable()
{
    sMenuTable = new SMenuTable;
}

void StopMenuTable()
{
    // Kept: menus still alive at exit are reached only through the table, and windows destroyed late
    // destroy their menus.
    // The record stays reachable through its pointer, so it is not a leak.
}

} // namespace ui
