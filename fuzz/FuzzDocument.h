#pragma once

// What the settings fuzz target and its seed writer share: the two forms an input takes and where the ini
// form is kept while it is read.

#include "corekit/PersistObject.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A folder of the process's own for the fuzzed ini file and the registry, in memory where possible.
std::string FuzzFolder();

// The object's stream, as stored (after the byte permutation).
std::vector<uint8_t> StoredStream(const CPersistObject& object);
// The object saved into section "Settings" of an ini file, as the file's text.
std::string IniText(const CPersistObject& object, const std::string& path);
