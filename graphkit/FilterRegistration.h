#pragma once

// Registers every filter module of a folder (the program's library folder unless one is given) by
// starting regsvr on each, without waiting: the modules write their classes into the registry store.
// The system's own start-up never does this; the modules are registered when they are installed.

#include "graphkit/Export.h"

class CPath;

class GRAPHKIT_API StFilterRegistration
{
public:
    explicit StFilterRegistration(const char* folder = nullptr);
    virtual ~StFilterRegistration() = default;

private:
    // A folder's entries one by one; a file: regsvr with it as one argument, never through a shell.
    static void Execute(const char* regsvr, CPath* path);
};
