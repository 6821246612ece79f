#pragma once

// The runtime's shared state: whether the media layer is up and the toolbox entered, the calling thread's
// last movie toolbox result, and the registries that turn the handles callers hold (movies, tracks, media,
// worlds, converters) back into live objects. A handle is never followed blindly: a look-up that finds
// nothing gives null, and an object stays alive while a call that found it is still using it.

#include "quicktime/Entries.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace quicktime
{
#define QUICKTIME_DECLARE_ENTRY(type, name, params, args, absent) type name params;
QUICKTIME_ENTRIES(QUICKTIME_DECLARE_ENTRY)
#undef QUICKTIME_DECLARE_ENTRY
OSErr InitializeQTML(SInt32 flag);

// Records result as the calling thread's last movie toolbox result and returns it.
OSErr SetMoviesError(OSErr result);
// movieToolboxUninitialized (recorded) unless the toolbox is entered; noErr otherwise.
OSErr CheckEntered();

template <typename T>
class CRegistry
{
public:
    void Add(const void* key, std::shared_ptr<T> object)
    {
        std::lock_guard lock(mMutex);
        mObjects[key] = std::move(object);
    }
    std::shared_ptr<T> Find(const void* key) const
    {
        if (!key)
            return nullptr;
        std::lock_guard lock(mMutex);
        auto found = mObjects.find(key);
        return found == mObjects.end() ? nullptr : found->second;
    }
    std::shared_ptr<T> Remove(const void* key)
    {
        std::lock_guard lock(mMutex);
        auto found = mObjects.find(key);
        if (found == mObjects.end())
            return nullptr;
        std::shared_ptr<T> object = std::move(found->second);
        mObjects.erase(found);
        return object;
    }

private:
    mutable std::mutex mMutex;
    std::unordered_map<const void*, std::shared_ptr<T>> mObjects;
};
class CGWorld;
class CMedia;
class CMovie;
class CMovieFile;
class CSoundConverter;
class CTrack;

// The runtime's process-wide record, built when the library loads and freed when it unloads.
struct StToolbox
{
    std::atomic<int> initialized{0}; // InitializeQTML calls not yet terminated
    std::atomic<int> entered{0};     // EnterMovies calls not yet exited
    CRegistry<CMovie> movies;
    CRegistry<CTrack> tracks;
    CRegistry<CMedia> media;
    CRegistry<CGWorld> worlds;
    CRegistry<CGWorld> pixMaps;
    CRegistry<CSoundConverter> converters;
    std::mutex filesMutex;
    std::map<short, std::shared_ptr<CMovieFile>> files; // the open movie files by reference number
};
StToolbox& Toolbox();
} // namespace quicktime
