#pragma once

// A persistent object's byte stream as a whole file, and the string reader of every persistent class.

#include "uikit/Export.h"

#include "ui/afx/String.h"

class CPersistObject;
class CPersistStorage;

class UIKIT_API UPersistUtils
{
public:
    // Writes the object's stream, nothing else, into a new file beside path that then replaces it, so that
    // a failed or interrupted save leaves the old file. False when the file cannot be written.
    static bool Save(const char* path, CPersistObject& object);
    // False, the object untouched, when the file cannot be read or does not hold a whole object.
    static bool Load(const char* path, CPersistObject& object);

    // A length (0 is taken as 1), then a raw block of that length, ended at its first NUL. A length beyond
    // what the storage can hold gives up the load and an empty text.
    static bool Load(CPersistStorage& storage, CString& text);

    // Loads the object only when the storage holds the whole of it: a trial load into a copy first, so
    // that a storage cut short or damaged leaves the object as it was. True when the object was loaded.
    static bool LoadWhole(CPersistStorage& storage, CPersistObject& object);
};
