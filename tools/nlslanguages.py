"""The text table's languages, read from resources/nls/languages.txt: one
list for the generator, the source check and the table check (CMake reads
the same file)."""

import os

DEFAULT_FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "DodizAvuvodOza", "plugins",
                              "di3vud", "resources", "nls")


def read_languages(folder=DEFAULT_FOLDER):
    """(code, Windows code page) pairs in table order."""
    languages = []
    with open(os.path.join(folder, "languages.txt"), encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = line.split()
            if len(fields) != 2 or not fields[1].isdigit():
                raise ValueError("languages.txt line %d: expected CODE CODEPAGE, got %r" % (number, line))
            languages.append((fields[0], int(fields[1])))
    return languages
