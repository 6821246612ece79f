// The resource chain: modules' resource tables, searched program first, then libraries in load order.

#include "ui/Resources.h"
#include "ui/user/UiLibrary.h"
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

// The registered resource tables. Built when the library loads.
struct SResourceModules
{
    std::mutex lock;
    std::vector<std::unique_ptr<SModule>> modules; // program first, then libraries in registration order
};
SResourceModules* sResourceModules = nullptr;

uint64_t sOrder = 0;

HINSTANCE InstanceOf(SModule* module)
{
    return reinterpret_cast<HINSTANCE>(module);
}

SModule* ModuleOf(HINSTANCE instance)
{
    for (auto& m : sResourceModules->modules)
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
    for (auto& m : sResourceModules->modules)
        list.push_back(m.get());
    return list;
}

// The first record of a table (over the searched modules) that matches.
template <class T, class Match>
const T* FindRecord(HINSTANCE instance, HINSTANCE* foundIn, const T* SResourceTable::*records,
                    UINT SResourceTable::*count, Match matches)
{
    std::lock_guard<std::mutex> lock(sResourceModules->lock);
    for (SModule* m : Searched(instance))
    {
        const T* list = m->table->*records;
        for (UINT i = 0; list && i < m->table->*count; ++i)
            if (matches(list[i]))
            {
                if (foundIn)
                    *foundIn = InstanceOf(m);
                return &list[i];
            }
    }
    if (foundIn)
        *foundIn = nullptr;
    return nullptr;
}

template <class T>
const T* FindIn(HINSTANCE instance, LPCSTR name, HINSTANCE* foundIn, const T* SResourceTable::*records,
                UINT SResourceTable::*count)
{
    return FindRecord(instance, foundIn, records, count,
                      [name](const T& record) { return NameMatches(record.id, record.name, name); });
}

} // namespace

HINSTANCE RegisterResourceModule(const SResourceTable* table, BOOL isProgram)
{
    if (table == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(sResourceModules->lock);
    for (auto& m : sResourceModules->modules)
        if (m->table == table)
            return InstanceOf(m.get());
    auto module = std::make_unique<SModule>();
    module->table = table;
    module->program = isProgram != 0;
    module->order = ++sOrder;
    SModule* raw = module.get();
    sResourceModules->modules.push_back(std::move(module));
    std::stable_sort(sResourceModules->modules.begin(), sResourceModules->modules.end(),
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
    std::lock_guard<std::mutex> lock(sResourceModules->lock);
    sResourceModules->modules.erase(
        std::remove_if(sResourceModules->modules.begin(), sResourceModules->modules.end(),
                       [instance](const auto& m) { return InstanceOf(m.get()) == instance; }),
        sResourceModules->modules.end());
}

HINSTANCE GetResourceModule(LPCSTR moduleName)
{
    if (moduleName == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(sResourceModules->lock);
    for (auto& m : sResourceModules->modules)
        if (m->table->moduleName && strcasecmp(m->table->moduleName, moduleName) == 0)
            return InstanceOf(m.get());
    return nullptr;
}

HINSTANCE GetProgramResourceModule()
{
    std::lock_guard<std::mutex> lock(sResourceModules->lock);
    return sResourceModules->modules.empty() ? nullptr : InstanceOf(sResourceModules->modules.front().get());
}

const SDialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name, HINSTANCE* foundIn)
{
    return FindIn(instance, name, foundIn, &SResourceTable::dialogs, &SResourceTable::dialogCount);
}

const SMenuTemplate* FindMenuTemplate(HINSTANCE instance, LPCSTR name, HINSTANCE* foundIn)
{
    return FindIn(instance, name, foundIn, &SResourceTable::menus, &SResourceTable::menuCount);
}

LPCSTR FindStringResource(HINSTANCE instance, UINT id, HINSTANCE* foundIn)
{
    const SStringEntry* entry =
        FindRecord(instance, foundIn, &SResourceTable::strings, &SResourceTable::stringCount,
                   [id](const SStringEntry& e) { return e.id == id; });
    return entry ? entry->text : nullptr;
}

const SPictureResource* FindBitmapResource(HINSTANCE instance, LPCSTR name, HINSTANCE* foundIn)
{
    return FindIn(instance, name, foundIn, &SResourceTable::bitmaps, &SResourceTable::bitmapCount);
}

const SPictureResource* FindIconResource(HINSTANCE instance, LPCSTR name, HINSTANCE* foundIn)
{
    return FindIn(instance, name, foundIn, &SResourceTable::icons, &SResourceTable::iconCount);
}

const SCursorResource* FindCursorResource(HINSTANCE instance, LPCSTR name, HINSTANCE* foundIn)
{
    return FindIn(instance, name, foundIn, &SResourceTable::cursors, &SResourceTable::cursorCount);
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

namespace ui
{

void StartResourceModules()
{
    sResourceModules = new SResourceModules;
}

void StopResourceModules()
{
    delete sResourceModules;
    sResourceModules = nullptr;
}

} // namespace ui
