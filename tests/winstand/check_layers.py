#!/usr/bin/env python3
"""Checks that the files of the stand-in's window manager depend on each other
without a cycle, and prints who depends on whom.

    check_layers.py FOLDER...

Each FOLDER is a facility of the stand-in (winstand/src/user32,
winstand/src/comctl32). A unit is a file's stem: X.cpp together with X.h. A
unit depends on another when it includes the other's header, or when it calls
(or names) a free function that only the other defines, Win32 functions
reached through <windows.h> among them. Functions whose name more than one
file defines are file-local helpers and link nothing. Exits with 1 and the
cycle when there is one.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# A free function's name at the start of a line: a definition when its
# parameter list is followed by its body.
SIGNATURE = re.compile(r'^(?:[A-Za-z_][\w<>,*&:]*[\s*&]+)+(?:WINAPI\s+|CALLBACK\s+)?([A-Za-z_]\w*)\s*\(', re.M)
IDENTIFIER = re.compile(r'(?<![\w.>:])([A-Za-z_]\w*)\b')


def strip_comments_and_strings(text):
    text = re.sub(r'//[^\n]*', '', text)
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    return re.sub(r"'(?:\\.|[^'\\\n])+'", "''", text)


def functions(code):
    """The free functions that the code defines, and the code without its
    declarations of functions (a declaration uses nothing)."""
    names = set()
    declarations = []
    for match in SIGNATURE.finditer(code):
        if code[match.start(1) - 2:match.start(1)] == '::':
            continue  # a member of a class
        depth = 0
        for i in range(match.end() - 1, len(code)):
            if code[i] == '(':
                depth += 1
            elif code[i] == ')':
                depth -= 1
                if depth == 0:
                    rest = code[i + 1:].lstrip()
                    if rest.startswith('{'):
                        names.add(match.group(1))
                    elif rest.startswith(';'):
                        declarations.append((match.start(), code.index(';', i) + 1))
                    break
    for start, end in reversed(declarations):
        code = code[:start] + code[end:]
    return names, code


def main(folders):
    units = {}  # unit name -> {"code": ..., "includes": [...], "defines": set()}
    for folder in folders:
        facility = os.path.basename(os.path.normpath(folder))
        for name in sorted(os.listdir(folder)):
            stem, ext = os.path.splitext(name)
            if ext not in ('.cpp', '.h'):
                continue
            unit = units.setdefault(f'{facility}/{stem}', {'code': '', 'includes': [], 'defines': set()})
            with open(os.path.join(folder, name), encoding='utf-8') as f:
                text = f.read()
            defines, uses = functions(strip_comments_and_strings(text))
            unit['code'] += uses + '\n'
            unit['defines'] |= defines
            for include in INCLUDE.findall(re.sub(r'//[^\n]*', '', text)):
                target = os.path.normpath(os.path.join(facility, include))
                unit['includes'].append(os.path.splitext(target)[0])

    definers = {}
    for name, unit in units.items():
        for function in unit['defines']:
            definers.setdefault(function, set()).add(name)

    edges = {name: set() for name in units}
    for name, unit in units.items():
        for target in unit['includes']:
            if target in units and target != name:
                edges[name].add(target)
        for identifier in set(IDENTIFIER.findall(unit['code'])):
            owners = definers.get(identifier, set())
            if len(owners) == 1 and name not in owners:
                edges[name] |= owners

    for name in sorted(edges):
        print(f'{name} -> {", ".join(sorted(edges[name])) or "(nothing)"}')

    # Depth-first search; a unit met again while it is on the path closes a cycle.
    state = {}
    path = []

    def visit(name):
        state[name] = 'open'
        path.append(name)
        for target in sorted(edges[name]):
            if state.get(target) == 'open':
                return path[path.index(target):] + [target]
            if target not in state:
                cycle = visit(target)
                if cycle:
                    return cycle
        path.pop()
        state[name] = 'done'
        return None

    for name in sorted(edges):
        if name not in state:
            cycle = visit(name)
            if cycle:
                print('cycle: ' + ' -> '.join(cycle))
                return 1
    print(f'no cycle among {len(units)} units')
    return 0


if __name__ == '__main__':
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1:]))
