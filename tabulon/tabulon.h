#pragma once
// The outside library that the database update module links at load time.

#ifdef __cplusplus
extern "C" {
#endif

// A short text describing the library; the caller neither frees nor keeps it.
__attribute__((visibility("default"))) const char* TabulonInfo(void);

#ifdef __cplusplus
}
#endif
