// Linkage of the stand-in's functions: C names, exported from libwinstand.so.
#pragma once

#ifdef __cplusplus
#define WINSTAND_EXTERN_C extern "C"
#else
#define WINSTAND_EXTERN_C
#endif

#define WINSTAND_API WINSTAND_EXTERN_C __attribute__((visibility("default")))
