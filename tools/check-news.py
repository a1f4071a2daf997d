#!/usr/bin/env python3
"""Checks that the top section of NEWS.md is the release of VERSION.

usage: check-news.py VERSION NEWS.md

Fails, naming both, when the newest release in NEWS.md is another version
than the build's (project() in CMakeLists.txt), or when the file does not
read as release sections with their changes.
"""

import sys

from newsfile import NewsError, read_releases


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    version, path = sys.argv[1:]
    try:
        releases = read_releases(path)
    except (NewsError, OSError) as error:
        sys.exit(f"check-news: {error}")
    top = releases[0]
    if top.version != version:
        sys.exit(f"check-news: {path}:{top.line}: the newest release is {top.version}, the build's version is {version}")
    seen = set()
    for release in releases:
        if release.version in seen:
            sys.exit(f"check-news: {path}:{release.line}: release {release.version} has a second section")
        seen.add(release.version)
    print(f"check-news: {path} starts with release {version} ({top.date.isoformat()})")


if __name__ == "__main__":
    main()
