#pragma once

// What the tests of the wrappers, stages and administrators share: the system's filter modules
// registered in a registry store of the test's own, the test media of scripts/make-test-media and what
// ffprobe says of a file.

#include "GraphFixture.h"

#include "graphkit/ComUtils.h"

#include "dshow/filters/tests/MediaProbe.h"

#include <initializer_list>
#include <string>

// A registry store of the test's own with the filter modules of the program's library folder registered
// (all four unless others are named).
class CModuleHome : public CTemporaryHome
{
public:
    CModuleHome();
    explicit CModuleHome(std::initializer_list<const char*> modules);
};

// The test clip's path; the test fails when the clip is not there.
std::string Clip(const char* name);

// A new empty folder under the test's home for the files a test writes.
std::string OutputFolder(const CTemporaryHome& home);
