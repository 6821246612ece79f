#pragma once

// What the view tests share: owning lists of the media model's files, a frame window to hold the views,
// and a log of selection broadcasts.

#include "corekit/Listener.h"
#include "corekit/ObjectDisplay.h"
#include "corekit/PersistList.h"
#include "corekit/PersistObject.h"
#include "corekit/PersistStorage.h"
#include "mediamodel/PersistFile.h"
#include "ui/afx/Frame.h"
#include "ui/TestHook.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace viewtest
{
// The views show the media model's files, shown by their file names.
inline std::string NameOf(CPersistObject* object)
{
    auto* file = dynamic_cast<CPersistFile*>(object);
    return file ? std::string(file->GetFileNameOnly()) : std::string();
}

inline CPersistFile* MakeFile(const char* name)
{
    auto* file = new CPersistFile;
    file->SetFilePath(("/media/clips/" + std::string(name)).c_str());
    return file;
}

// An owning list of files with the names.
inline CPersistList* MakeList(std::initializer_list<const char*> names)
{
    auto* list = new CPersistList(true);
    for (const char* name : names)
        list->Add(MakeFile(name));
    return list;
}

// Loads the list anew from a copy of other, as a reload from a settings file does.
inline void Reload(CPersistList& list, const CPersistList& other)
{
    CPersistStorage storage;
    other.Save(storage);
    storage.ResetLoad(true);
    list.Load(storage);
}

// A top-level window holding the views under test; it frees itself when destroyed.
inline CFrameWnd* MakeHost(int x = 0, int y = 0, int width = 400, int height = 300)
{
    auto* frame = new CFrameWnd;
    if (!frame->Create(nullptr, "Views", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                       CRect(x, y, x + width, y + height)))
        return nullptr;
    TestProcessEvents();
    return frame;
}

// MessageSelectionChanged broadcasts of a display: the child display's object and the new state.
struct SSelectionLog : CListener
{
    std::vector<std::pair<std::string, bool>> seen;
    bool ListenToMessage(LONG msg, const void* a, const void* b) override
    {
        if (msg == MessageSelectionChanged)
        {
            auto* display = static_cast<CObjectDisplay*>(const_cast<void*>(a));
            seen.emplace_back(NameOf(display->GetObjectA()), *static_cast<const bool*>(b));
            return true;
        }
        return CListener::ListenToMessage(msg, a, b);
    }
};
} // namespace viewtest
