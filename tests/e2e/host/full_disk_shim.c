/* A disk that fills up, for machines where a test may not mount a small file
 * system of its own. Preloaded into the reference host: once
 * WX_FULL_DISK_AFTER bytes have gone into files whose name ends in ".part"
 * (the host's temporary files), write() fails with ENOSPC, after writing
 * what still fits, as the kernel does on a full file system. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static atomic_llong s_nWritten;

static int IsTemporaryOutput(int iFd)
{
    char szLink[64];
    char szPath[4096];
    snprintf(szLink, sizeof szLink, "/proc/self/fd/%d", iFd);
    const ssize_t n = readlink(szLink, szPath, sizeof szPath - 1);
    if (n < 5)
        return 0;
    szPath[n] = '\0';
    return strcmp(szPath + n - 5, ".part") == 0;
}

ssize_t write(int iFd, const void* pData, size_t cb)
{
    typedef ssize_t (*FWrite)(int, const void*, size_t);
    static FWrite s_pfnWrite;
    if (s_pfnWrite == NULL)
        s_pfnWrite = (FWrite)dlsym(RTLD_NEXT, "write");
    const char* pszLimit = getenv("WX_FULL_DISK_AFTER");
    if (pszLimit == NULL || !IsTemporaryOutput(iFd))
        return s_pfnWrite(iFd, pData, cb);
    const long long nRoom = atoll(pszLimit) - atomic_load(&s_nWritten);
    if (nRoom <= 0)
    {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t nWritten = s_pfnWrite(iFd, pData, cb < (size_t)nRoom ? cb : (size_t)nRoom);
    if (nWritten > 0)
        atomic_fetch_add(&s_nWritten, (long long)nWritten);
    return nWritten;
}
