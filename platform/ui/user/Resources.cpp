// The resource chain: modules' resource tables, searched program first, then libraries in load order.

#include "ui/Resources.h"
#include "ui/WinUser.h"
#include "win32/Error.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <strings.h>
#include <vector>

namespace
{

struct SModule
{
    const SResourceTable* table = nullptr;
    bool program = false;
    uint64_t order = 0;
};

std::mutex sLock;
std::vector<std::unique_ptr<SModule>> sModules; // program first, then libraries in registration order
uint64_t sOrder = 0;

HINSTANCE InstanceOf(SModule* module)
{
    return reinterpret_cast<HINSTANCE>(module);
}

SModule* ModuleOf(HINSTANCE instance)
{
    for (auto& m : sModules)
        if (InstanceOf(m.get()) == instance)
            return m.get();
    return nullptr;
}

bool NameMatches(UINT id, LPCSTR recordName, LPCSTR wanted)
{
    if (wanted == nullptr)
        return false;
    if (IS_INTRESOURCE(wanted))
        return id != 0 && id == (UINT)(ULONG_PTR)wanted;
    if (wanted[0] == '#')
        return id != 0 && id == (UINT)strtoul(wanted + 1, nullptr, 10);
    return recordName != nullptr && strcasecmp(recordName, wanted) == 0;
}

// The modules to search: the one given, or the whole chain.
std::vector<SModule*> Searched(HINSTANCE instance)
{
    std::vector<SModule*> list;
    if (instance != nullptr)
    {
        if (SModule* m = ModuleOf(instance))
            list.push_back(m);
        return list;
    }
    for (auto& m : sModules)
        list.push_back(m.get());
    return list;
}

template <class T, class Get>
const T* FindIn(HINSTANCE instance, LPCSTR name, HINSTANCE* foundIn, Get get)
{
    std::lock_guard<std::mutex> lock(sLock);
    for (SModule* m : Searched(instance))
    {
        UINT count = 0;
        const T* records = get(m->table, count);
        for (UINT i = 0; records && i < count; ++i)
            if (NameMatches(records[i].id, records[i].name, name))
            {
                if (foundIn)
                    *foundIn = InstanceOf(m);
                return &records[i];
            }
    }
    if (foundIn)
        *foundIn = nullptr;
    return nullptr;
}

} // namespace

HINSTANCE RegisterResourceModule(const SResourceTable* table, BOOL isProgram)
{
    if (table == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(sLock);
    for (auto& m : sModules)
        if (m->table == table)
            return InstanceOf(m.get());
    auto module = std::make_unique<SModule>();
    module->table = table;
    module->program = isProgram != 0;
    module->order = ++sOrder;
    SModule* raw = module.get();
    sModules.push_back(std::move(module));
    std::stable_sort(sModules.begin(), sModules.end(),
                     [](const auto& a, const auto& b)
                     {
                         if (a->program != b->program)
                             return a->program;
                         return a->order < b->order;
                     });
    return InstanceOf(raw);
}

void UnregisterResourceModule(HINSTANCE instance)
{
    std::lock_guard<std::mutex> lock(sLock);
    sModules.erase(std::remove_if(sModules.begin(), sModules.end(),
                                  [instance](const auto& m) { return InstanceOf(m.get()) == instance; }),
                   sModules.end());
}

HINSTANCE GetResourceModule(LPCSTR moduleName)
{
    if (moduleName == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(sLock);
    for (auto& m : sModules)
        if (m->table->moduleName && strcasecmp(m->table->moduleName, moduleName) == 0)
            return InstanceOf(m.get());
    return nullptr;
}

HINSTANCE GetProgramResourceModule()
{
    std::lock_guard<std::mutex> lock(sLock);
    return sModules.empty() ? nullptr : InstanceOf(sModules.front().get());
}

const SDialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name, HINSTANCE* foundIn)
{
    return FindIn<SDialogTemplate>(instance, name, foundIn,
                                   [](const SResourceTable* t, UINT& n)
                                   {
                                       n = t->dialogCount;
                                       return t->dialogs;
                                   });
}

const SMenuTemplate* FindMenuTemplate(HINSTANCE instance, LPCSTR name, HINSTANCE* foundIn)
{
    return FindIn<SMenuTemplate>(instance, name, foundIn,
                                 [](const SResourceTable* t, UINT& n)
                                 {
                                     n = t->menuCount;
                                     return t->menus;
                                 });
}

LPCSTR FindStringResource(HINSTANCE instance, UINT id, HINSTANCE* foundIn)
{
    std::lock_guard<std::mutex> lock(sLock);
    for (SModule* m : Searched(instance))
        for (UINT i = 0; m->table->strings && i < m->table->stringCount; ++i)
            if (m->table->strings[i].id == id)
            {
                if (foundIn)
                    *foundIn = InstanceOf(m);
                return m->table->strings[i].text;
            }
    if (foundIn)
        *foundIn = nullptr;
    return nullptr;
}

const SPictureResource* FindBitmapResource(HINSTANCE instance, LPCSTR name, HINSTANCE* foundIn)
{
    return FindIn<SPictureResource>(instance, name, foundIn,
                                    [](const SResourceTable* t, UINT& n)
                                    {
                                        n = t->bitmapCount;
                                        return t->bitmaps;
                                    });
}

const SPictureResource* FindIconResource(HINSTANCE instance, LPCSTR name, HINSTANCE* foundIn)
{
    return FindIn<SPictureResource>(instance, name, foundIn,
                                    [](const SResourceTable* t, UINT& n)
                                    {
                                        n = t->iconCount;
                                        return t->icons;
                                    });
}

const SCursorResource* FindCursorResource(HINSTANCE instance, LPCSTR name, HINSTANCE* foundIn)
{
    return FindIn<SCursorResource>(instance, name, foundIn,
                                   [](const SResourceTable* t, UINT& n)
                                   {
                                       n = t->cursorCount;
                                       return t->cursors;
                                   });
}

HINSTANCE FindResourceModule(LPCSTR name, LPCSTR type)
{
    HINSTANCE found = nullptr;
    switch ((ULONG_PTR)type)
    {
        case 1:
        case 12:
            FindCursorResource(nullptr, name, &found);
            break;
        case 2:
            FindBitmapResource(nullptr, name, &found);
            break;
        case 3:
        case 14:
            FindIconResource(nullptr, name, &found);
            break;
        case 4:
            FindMenuTemplate(nullptr, name, &found);
            break;
        case 5:
            FindDialogTemplate(nullptr, name, &found);
            break;
        case 6:
        {
            // String tables are kept in blocks of 16 ids: block n holds ids 16(n-1) to 16n-1.
            UINT block = (UINT)(ULONG_PTR)name;
            for (UINT id = (block - 1) * 16; block > 0 && id < block * 16 && !found; ++id)
                FindStringResource(nullptr, id, &found);
            break;
        }
        default:
            break;
    }
    return found;
}

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size)
{
    LPCSTR text = FindStringResource(instance, id, nullptr);
    if (text == nullptr)
    {
        if (buffer && size > 0)
            buffer[0] = 0;
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    if (buffer == nullptr || size <= 0)
        return 0;
    int n = std::min((int)strlen(text), size - 1);
    memcpy(buffer, text, (size_t)n);
    buffer[n] = 0;
    return n;
}
