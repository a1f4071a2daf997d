#!/bin/bash
# Fetches and unpacks the source of a Debian package (with Debian's patches
# applied) into DEST and prints the folder it unpacked to.
#
#   tools/fetch-debian-source.sh PACKAGE DEST
#
# The source index is read through a temporary deb-src entry for the
# distribution's own archives (derived from the system's deb entries) in a
# private apt state folder, so the system's apt configuration and lists are
# left as they were. Needs root, as apt does.
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 PACKAGE DEST" >&2
    exit 2
fi
package=$1
dest=$(realpath -m "$2")

work=$(mktemp -d "${TMPDIR:-/tmp}/debian-source.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Every deb entry of the system's deb822 source files and one-line source
# lists, turned into its source twin.
aptdir="$work/apt"
mkdir -p "$aptdir/lists/partial" "$aptdir/cache/archives/partial" "$aptdir/sources.list.d"
srcfile="$aptdir/sources.list.d/source.sources"
: >"$srcfile"
shopt -s nullglob
for f in /etc/apt/sources.list.d/*.sources; do
    sed -e 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$f" >>"$srcfile"
    echo >>"$srcfile"
done
srclist="$aptdir/sources.list"
: >"$srclist"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f "$f" ]] || continue
    sed -n -e 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$srclist"
done
if [[ ! -s "$srcfile" && ! -s "$srclist" ]]; then
    echo "$0: no apt source entries found to derive a deb-src entry from" >&2
    exit 1
fi
# apt downloads as its own unprivileged user where it can.
chown -R _apt "$aptdir/lists/partial" "$aptdir/cache/archives/partial" 2>/dev/null || true
chmod 755 "$work" "$aptdir"

aptopts=(
    -o "Dir::Etc::sourcelist=$srclist"
    -o "Dir::Etc::sourceparts=$aptdir/sources.list.d"
    -o "Dir::State::Lists=$aptdir/lists"
    -o "Dir::Cache=$aptdir/cache"
    -o "APT::Get::List-Cleanup=0"
    -o "Debug::NoLocking=1"
)
echo "fetching the source of $package" >&2
# Other archives on the system may carry no sources: their failures are
# reported, and only matter when the package is then not found.
if ! apt-get "${aptopts[@]}" -qq update >"$work/update.log" 2>&1; then
    echo "warning: not every source index could be read:" >&2
    grep -E '^(E|W):' "$work/update.log" >&2 || true
fi
mkdir -p "$work/src"
chmod 777 "$work/src"
(cd "$work/src" && apt-get "${aptopts[@]}" -qq source "$package" >"$work/source.log" 2>&1) || {
    cat "$work/update.log" "$work/source.log" >&2
    echo "$0: apt-get source $package failed" >&2
    exit 1
}

srcdir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d | head -n 1)
if [[ -z "$srcdir" ]]; then
    echo "$0: the source of $package did not unpack" >&2
    exit 1
fi
mkdir -p "$dest"
target="$dest/$(basename "$srcdir")"
rm -rf "$target"
mv "$srcdir" "$target"
echo "$target"
