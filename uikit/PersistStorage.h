#pragma once

// Saving and loading a persistent object in a section of the registry or of an ini file: a file the user
// picks, or the application's default settings file guarded against a crash while loading.

#include "uikit/Export.h"

class CPersistObject;
class CPersistStorage;

class UIKIT_API UPersistStorage
{
public:
    // The object's header and fields; no type code, so the object must already be of the stored class.
    // Always true.
    static bool Save(CPersistObject& object, CPersistStorage& storage);
    static bool Load(CPersistObject& object, CPersistStorage& storage);

    // Section "Settings" of a file the user picks ("*." + extension). False when the user cancels; the
    // load is also false, the object untouched, when the file does not hold a whole object.
    static bool PromptSave(CPersistObject& object, const char* extension, const char* description);
    static bool PromptLoad(CPersistObject& object, const char* extension, const char* description);

    // Section "Settings" of the ini file fileName in the application's folder (written to the per-user
    // copy). Keys beyond the last one saved are left as they are. Always true.
    static bool DefaultSave(CPersistObject& object, const char* fileName);
    // True only when the object was loaded: nothing is loaded, and the object keeps what it holds, after a
    // run that died inside this load (once), without "Has Data", or when the section does not hold a whole
    // object (a file cut short or damaged).
    static bool DefaultLoad(CPersistObject& object, const char* fileName);
};
