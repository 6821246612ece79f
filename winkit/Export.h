#pragma once

// Symbols exported by winkit. A filter module compiles the classes it uses into itself, hidden.
#if defined(FELDANA_EMBEDDED)
#define WINKIT_API
#else
#define WINKIT_API __attribute__((visibility("default")))
#endif
