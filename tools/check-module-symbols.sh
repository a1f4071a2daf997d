#!/bin/bash
# Checks the symbol table of the built module:
#   - di3vud.so (ELF): the dynamic symbol table defines exactly the two exports;
#   - di3vud.dll (PE): the export directory holds exactly the two exports, by
#     undecorated name (also on x86, where the functions' own names carry
#     their argument bytes) and with no export by ordinal only, and the module
#     imports nothing but system DLLs (the C++ runtime is linked in);
#   - with MACHINE (x86_64, or i686/x86): the file is built for that processor,
#     a DLL as PE32+ or PE32 and a shared object as ELF64 or ELF32.
#
#   tools/check-module-symbols.sh MODULE [NM [OBJDUMP [MACHINE]]]
#
# NM and OBJDUMP default to nm and x86_64-w64-mingw32-objdump (or objdump).
set -euo pipefail

if [[ $# -lt 1 || $# -gt 4 ]]; then
    echo "usage: $0 MODULE [NM [OBJDUMP [MACHINE]]]" >&2
    exit 2
fi
module=$1
nm=${2:-nm}
objdump=${3:-}
machine=${4:-}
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

# bytes FILE OFFSET COUNT: COUNT bytes from OFFSET as one little-endian hex number.
bytes()
{
    od -An -tx1 -j"$2" -N"$3" "$1" | awk '{ for (i = NF; i >= 1; i--) s = s $i } END { print s }'
}

fail=0
format=""
case "$machine" in
"") ;;
x86_64 | AMD64) want_elf="02 003e" want_pe="020b 8664" ;;
i?86 | x86) want_elf="01 0003" want_pe="010b 014c" ;;
*)
    echo "$0: unknown MACHINE '$machine'" >&2
    exit 2
    ;;
esac
magic=$(head -c 4 "$module" | od -An -tx1 | tr -d ' \n')
case "$magic" in
7f454c46)
    exports=$("$nm" -D --defined-only "$module" | awk '{ print $NF }' | sort)
    kind="dynamic symbol table"
    # ELF class (1: 32-bit, 2: 64-bit) and e_machine.
    format="$(bytes "$module" 4 1) $(bytes "$module" 18 2)"
    want=${want_elf:-}
    ;;
4d5a*)
    # The optional header's magic (010b: PE32, 020b: PE32+) and the machine.
    pe=$((16#$(bytes "$module" 60 4)))
    format="$(bytes "$module" $((pe + 24)) 2) $(bytes "$module" $((pe + 4)) 2)"
    want=${want_pe:-}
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

if [[ -n "$machine" ]]; then
    if [[ "$format" != "$want" ]]; then
        echo "FAIL: $module is not built for $machine: class/magic and machine are '$format', expected '$want'"
        fail=1
    else
        echo "built for $machine: class/magic and machine $format"
    fi
fi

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
