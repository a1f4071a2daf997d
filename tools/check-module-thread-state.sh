#!/bin/bash
# Checks that the built module holds nothing that keeps it, or a piece of the
# process, after it is unloaded:
#   - di3vud.so (ELF): no thread-local object with a destructor (the C++
#     runtime registers those through __cxa_thread_atexit(_impl), and the
#     registration keeps the library mapped until every such thread ends);
#   - di3vud.dll (PE): no emulated thread-local variable of ours (mingw-w64
#     emulates thread_local with a TLS index that is never given back, and a
#     process has 1,088 of them), no thread-local destructor, and no
#     function-local static with a run-time initialiser (its guard takes the
#     same kind of index through the thread library), and on x86 no
#     registration of unwind tables through the thread library's
#     pthread_once, which takes one at every load. The C++ runtime's own
#     per-thread exception state is allowed: it is reached only when an
#     exception is thrown, which the module does on no normal path.
#
#   tools/check-module-thread-state.sh MODULE [NM]
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: $0 MODULE [NM]" >&2
    exit 2
fi
module=$1
nm=${2:-nm}
if [[ ! -f "$module" ]]; then
    echo "FAIL: $module: no such file" >&2
    exit 1
fi

fail=0
magic=$(head -c 4 "$module" | od -An -tx1 | tr -d ' \n')
case "$magic" in
7f454c46)
    found=$("$nm" -D "$module" | awk '$NF ~ /^__cxa_thread_atexit(_impl)?(@.*)?$/ { print $NF }')
    if [[ -n "$found" ]]; then
        echo "FAIL: $module registers thread-local destructors ($found)"
        fail=1
    fi
    ;;
4d5a*)
    symbols=$("$nm" "$module")
    # DllMain, or _DllMain@12 on x86.
    if ! grep -q -E ' T _?DllMain(@12)?$' <<<"$symbols"; then
        echo "FAIL: $module has no symbol table to check (stripped?)"
        exit 1
    fi
    emulated=$(awk '$NF ~ /__emutls_v\./ { sub(/^.*__emutls_v\./, "", $NF); print $NF }' <<<"$symbols" |
        grep -v -x '_ZZN12_GLOBAL__N_110get_globalEvE6global' | sort -u || true)
    if [[ -n "$emulated" ]]; then
        echo "FAIL: $module holds emulated thread-local variables:"
        sed 's/^/    /' <<<"$emulated"
        fail=1
    fi
    # x86: the unwinder's registration at load goes through pthread_once,
    # which must be the DLL's own (linked with --wrap=pthread_once).
    if grep -q -E ' T ___register_frame_info$' <<<"$symbols" && ! grep -q -E ' T ___wrap_pthread_once$' <<<"$symbols"; then
        echo "FAIL: $module registers unwind tables through the thread library's pthread_once"
        fail=1
    fi
    for symbol in __cxa_guard_acquire __cxa_thread_atexit; do
        if awk -v s="$symbol" '$NF == s { found = 1 } END { exit !found }' <<<"$symbols"; then
            echo "FAIL: $module contains $symbol"
            fail=1
        fi
    done
    ;;
*)
    echo "FAIL: $module is neither an ELF nor a PE file" >&2
    exit 1
    ;;
esac
if [[ $fail -ne 0 ]]; then
    exit 1
fi
echo "PASS: $module keeps no per-thread state past its unload"
