#!/bin/bash
# Checks the symbol table of the built module:
#   - di3vud.so (ELF): the dynamic symbol table defines exactly the two exports;
#   - di3vud.dll (PE): the export directory holds exactly the two exports, by
#     undecorated name and with no export by ordinal only, and the module
#     imports nothing but system DLLs (the C++ runtime is linked in).
#
#   tools/check-module-symbols.sh MODULE [NM [OBJDUMP]]
#
# NM and OBJDUMP default to nm and x86_64-w64-mingw32-objdump (or objdump).
set -euo pipefail

if [[ $# -lt 1 || $# -gt 3 ]]; then
    echo "usage: $0 MODULE [NM [OBJDUMP]]" >&2
    exit 2
fi
module=$1
nm=${2:-nm}
objdump=${3:-}
if [[ -z "$objdump" ]]; then
    objdump=$(command -v x86_64-w64-mingw32-objdump || command -v objdump)
fi
if [[ ! -f "$module" ]]; then
    echo "FAIL: $module: no such file" >&2
    exit 1
fi

expected=$'WEXA_PLUGIN_GetPrimaryAudioObject\nWEXA_PLUGIN_ReadyToFinish'
# System DLLs the module may import, lower case.
allowed_imports='^(kernel32|user32|gdi32|advapi32|shell32|comctl32|msvcrt|ucrtbase|api-ms-win-crt-[a-z0-9-]+)\.dll$'

fail=0
magic=$(head -c 4 "$module" | od -An -tx1 | tr -d ' \n')
case "$magic" in
7f454c46)
    exports=$("$nm" -D --defined-only "$module" | awk '{ print $NF }' | sort)
    kind="dynamic symbol table"
    ;;
4d5a*)
    dump=$("$objdump" -p "$module")
    # Names come from the name pointer table; the address table counts every
    # export, so an extra export by ordinal alone shows as a surplus entry.
    exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
                   on && /^[[:space:]]*$/ { on = 0 }
                   on && /\[ *[0-9]+\]/ { print $NF }' <<<"$dump" | sort)
    addresses=$(awk '/^Export Address Table -- Ordinal Base/ { on = 1; next }
                     on && /^[[:space:]]*$/ { on = 0 }
                     on && /\[ *[0-9]+\]/ { n++ }
                     END { print n + 0 }' <<<"$dump")
    kind="export directory"
    if [[ "$addresses" != 2 ]]; then
        echo "FAIL: the export address table of $module has $addresses entries, expected 2"
        fail=1
    fi
    imports=$(awk '/DLL Name:/ { print tolower($NF) }' <<<"$dump" | sort -u)
    while IFS= read -r dll; do
        [[ -z "$dll" ]] && continue
        if [[ ! "$dll" =~ $allowed_imports ]]; then
            echo "FAIL: $module imports $dll, which is not a system DLL"
            fail=1
        fi
    done <<<"$imports"
    echo "imports: $(tr '\n' ' ' <<<"$imports")"
    ;;
*)
    echo "FAIL: $module is neither an ELF nor a PE file" >&2
    exit 1
    ;;
esac

if [[ "$exports" != "$expected" ]]; then
    echo "FAIL: the $kind of $module holds:"
    sed 's/^/    /' <<<"${exports:-(nothing)}"
    echo "expected exactly:"
    sed 's/^/    /' <<<"$expected"
    fail=1
fi
if [[ $fail -ne 0 ]]; then
    exit 1
fi
echo "exports: $(tr '\n' ' ' <<<"$exports")"
echo "PASS: $module exports exactly the two entry points"
