"""Reads NEWS.md: the release sections and their lists of changes.

A section starts with a line "## VERSION (YYYY-MM-DD)"; its changes are the
list items under it, "- " at the start of a line with continuation lines
indented by two spaces. Anything before the first section is the file's
introduction and is not read.
"""

import datetime
import re

HEADING = re.compile(r"^## (?P<version>[0-9][0-9A-Za-z.+~]*) \((?P<date>\d{4}-\d{2}-\d{2})\)$")


class NewsError(Exception):
    pass


class Release:
    def __init__(self, version, date, line):
        self.version = version
        self.date = date
        self.line = line
        self.changes = []


def read_releases(path):
    """The releases of PATH, newest (the top one) first."""
    releases = []
    with open(path, encoding="utf-8") as source:
        for number, raw in enumerate(source, start=1):
            line = raw.rstrip("\n")
            if line.startswith("## "):
                match = HEADING.match(line)
                if not match:
                    raise NewsError(f"{path}:{number}: a release heading reads '## VERSION (YYYY-MM-DD)'")
                try:
                    date = datetime.date.fromisoformat(match["date"])
                except ValueError:
                    raise NewsError(f"{path}:{number}: no such date: {match['date']}") from None
                releases.append(Release(match["version"], date, number))
            elif not releases or not line.strip():
                continue
            elif line.startswith("- "):
                releases[-1].changes.append(line[2:].strip())
            elif line.startswith("  ") and releases[-1].changes:
                releases[-1].changes[-1] += " " + line.strip()
            else:
                raise NewsError(f"{path}:{number}: a change is a list item ('- ') under a release heading")
    if not releases:
        raise NewsError(f"{path}: no release section ('## VERSION (YYYY-MM-DD)')")
    for release in releases:
        if not release.changes:
            raise NewsError(f"{path}:{release.line}: release {release.version} lists no change")
    return releases
