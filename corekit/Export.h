#pragma once

// Symbols exported by corekit. A filter module compiles the classes it uses into itself, hidden.
#if defined(FELDANA_EMBEDDED)
#define COREKIT_API
#else
#define COREKIT_API __attribute__((visibility("default")))
#endif
