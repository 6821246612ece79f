#pragma once

// Symbols exported by uikit. A filter module compiles the classes it uses into itself, hidden.
#if defined(FELDANA_EMBEDDED)
#define UIKIT_API
#else
#define UIKIT_API __attribute__((visibility("default")))
#endif
