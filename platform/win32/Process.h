#pragma once

// Starting another program with an argument vector: never through a shell and never from one command
// line, so no argument is split, quoted or interpreted on the way. The program does not read the caller's
// standard input, runs in a process group of its own (an interrupt meant for the caller leaves it alone)
// and is reaped when it ends; the caller does not wait for it.

#include "win32/Export.h"

#include <string>
#include <vector>

struct SProgramStart
{
    // A path, or with searchPath a name looked up on PATH as a shell would.
    std::string program;
    std::vector<std::string> arguments; // after the program's own name
    std::string folder;                 // its working folder; empty: the caller's
    bool searchPath = false;
    bool quiet = false; // its output and errors are dropped
};

// False (with the last error set) when the program could not be started.
WIN32_API bool StartProgram(const SProgramStart& start);
