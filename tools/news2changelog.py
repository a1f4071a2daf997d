#!/usr/bin/env python3
"""Writes a Debian changelog, compressed, from the releases in NEWS.md.

usage: news2changelog.py NEWS.md PACKAGE MAINTAINER OUTPUT.gz

One entry per release, newest first, each change a "*" item wrapped at 78
columns, signed by MAINTAINER ("Name <address>") on the release's date. The
gzip file carries no name or time stamp, so that the same input gives the
same bytes.
"""

import datetime
import email.utils
import gzip
import os
import sys
import tempfile
import textwrap

from newsfile import NewsError, read_releases


def changelog(releases, package, maintainer):
    entries = []
    for release in releases:
        items = [
            textwrap.fill(change, width=78, initial_indent="  * ", subsequent_indent="    ")
            for change in release.changes
        ]
        when = datetime.datetime.combine(release.date, datetime.time(12, 0), tzinfo=datetime.timezone.utc)
        entries.append(
            f"{package} ({release.version}) unstable; urgency=medium\n\n"
            + "\n".join(items)
            + f"\n\n -- {maintainer}  {email.utils.format_datetime(when)}\n"
        )
    return "\n".join(entries)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    news, package, maintainer, output = sys.argv[1:]
    try:
        text = changelog(read_releases(news), package, maintainer)
    except (NewsError, OSError) as error:
        sys.exit(f"news2changelog: {error}")
    directory = os.path.dirname(os.path.abspath(output))
    os.makedirs(directory, exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=directory, prefix=".news2changelog-")
    try:
        with os.fdopen(fd, "wb") as raw:
            with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=raw, mtime=0) as out:
                out.write(text.encode("utf-8"))
        os.chmod(tmp, 0o644)
        os.replace(tmp, output)
    except BaseException:
        os.unlink(tmp)
        raise


if __name__ == "__main__":
    main()
