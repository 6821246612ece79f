#pragma once

// What the settings fuzz target and its seed writer share: the forms an input takes and where the ini form
// is kept while it is read.
//
// An input's first byte chooses: even, the rest is a complete stream (a type code, then the object), as
// stored; odd, the rest is the text of an ini file whose section "Settings" holds an object of the
// registered class numbered by the byte's upper seven bits (modulo the count).

#include "corekit/PersistObject.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A folder of the process's own for the fuzzed ini file and the registry, in memory where possible.
std::string FuzzFolder();

// The type codes of the registered classes, in order of registration.
std::vector<LONG> RegisteredTypes();

// The object's complete stream (type code and object), as stored (after the byte permutation).
std::vector<uint8_t> CompleteStream(const CPersistObject& object);
// The object saved into section "Settings" of an ini file, as the file's text.
std::string IniText(const CPersistObject& object, const std::string& path);
