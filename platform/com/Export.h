#pragma once

// Symbols of the platform's com library. Inside a filter module every deliverable's classes stay hidden.
#if defined(FELDANA_EMBEDDED)
#define COM_API
#else
#define COM_API __attribute__((visibility("default")))
#endif

// Entry points that a module exports by name (DllGetClassObject, DllRegisterServer, ...) and the
// platform's own C functions: always visible, also inside a filter module.
#define EXTERN_C extern "C"
#define STDAPI EXTERN_C __attribute__((visibility("default"))) HRESULT STDAPICALLTYPE
#define STDAPI_(type) EXTERN_C __attribute__((visibility("default"))) type STDAPICALLTYPE
