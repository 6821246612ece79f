#pragma once

// Symbols exported by graphkit. A filter module compiles the classes it uses into itself, hidden.
#if defined(FELDANA_EMBEDDED)
#define GRAPHKIT_API
#else
#define GRAPHKIT_API __attribute__((visibility("default")))
#endif
