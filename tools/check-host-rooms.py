#!/usr/bin/python3
"""Holds the reference host's includes to its rooms: a file in host/ROOM/ may
include the headers of its own room and of the rooms that ROOM builds on,
nothing else of host/. A room builds on the rooms below it that it names in
ROOMS; an include that reaches up or across, an include by a bare name that
hides its room, and a file outside every room all fail.

    check-host-rooms.py HOST_DIR

prints each room with the rooms it uses, or one line per offending include
and exits 1.
"""

import os
import re
import sys

# Top down: each room and the rooms below it that it may use.
ROOMS = {
    "cli": ["dialogs", "input", "output", "tags", "module", "report", "platform"],
    "dialogs": ["module", "platform"],
    "input": ["output", "tags", "platform"],
    "output": ["tags", "platform"],
    "tags": ["module", "platform"],
    "module": ["report", "platform"],
    "report": ["platform"],
    "platform": [],
}
SOURCE_SUFFIXES = (".cpp", ".h", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def room_of(relative):
    """The room of a path relative to HOST_DIR, or None."""
    first = relative.split("/", 1)[0]
    return first if first in ROOMS and "/" in relative else None


def check(host_dir):
    """(problems, uses): problem lines, and for each room the rooms it uses."""
    problems = []
    uses = {room: set() for room in ROOMS}
    headers = set()
    sources = []
    for folder, _, files in os.walk(host_dir):
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                relative = os.path.relpath(os.path.join(folder, name), host_dir).replace(os.sep, "/")
                sources.append(relative)
                if name.endswith(".h"):
                    headers.add(relative)
    bare_names = {os.path.basename(h): h for h in headers}
    for relative in sorted(sources):
        room = room_of(relative)
        if room is None:
            problems.append(f"{relative}: lies in no room ({', '.join(ROOMS)})")
            continue
        with open(os.path.join(host_dir, relative), encoding="utf-8") as f:
            text = f.read()
        for match in INCLUDE.finditer(text):
            target = match.group(1)
            line = text.count("\n", 0, match.start()) + 1
            where = f"{relative}:{line}"
            if target not in headers:
                if os.path.basename(target) in bare_names:
                    problems.append(f'{where}: includes "{target}"; name it by its room, '
                                    f'"{bare_names[os.path.basename(target)]}"')
                continue  # the SDK's, a library's or a test's header
            target_room = room_of(target)
            if target_room == room:
                continue
            uses[room].add(target_room)
            if target_room not in ROOMS[room]:
                problems.append(f'{where}: {room}/ includes "{target}" of {target_room}/, which {room}/ may not use '
                                f'(it builds on {", ".join(r + "/" for r in ROOMS[room]) or "no room"})')
    return problems, uses


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    problems, uses = check(argv[1])
    for problem in problems:
        print(problem)
    if problems:
        return 1
    for room in ROOMS:
        print(f"{room + '/':10} uses {', '.join(r + '/' for r in sorted(uses[room])) or 'no other room'}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
