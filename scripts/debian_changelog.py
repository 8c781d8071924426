#!/usr/bin/env python3
"""Writes the Debian changelog of the package from CHANGELOG.md: one entry
for each released version (newest first, as there), its revision -1, each
item a star line that says under which heading it stood ("Added: ..."),
signed by the maintainer at the start (UTC) of the version's date, so that
the same CHANGELOG.md always gives the same bytes.

usage: debian_changelog.py CHANGELOG.md "NAME <ADDRESS>" > changelog.Debian
"""
import datetime
import re
import sys
import textwrap

RELEASE = re.compile(r"^## \[(\d+\.\d+\.\d+)\] - (\d{4}-\d\d-\d\d)$")


def releases(lines):
    """(version, date, [(heading, item text)]) for each released version."""
    found = []
    heading = None
    item = None
    for line in lines + [""]:
        if item is not None and line.startswith("  ") and line.strip():
            item.append(line.strip())
            continue
        if item is not None:
            found[-1][2].append((heading, " ".join(item)))
            item = None
        m = RELEASE.match(line)
        if m:
            found.append((m.group(1), m.group(2), []))
            heading = None
        elif line.startswith("## "):
            heading = None
        elif line.startswith("### ") and found:
            heading = line[4:].strip()
        elif line.startswith("- ") and found and heading:
            item = [line[2:].strip()]
    return found


def entry(version, date, items, maintainer):
    day = datetime.datetime.strptime(date, "%Y-%m-%d").replace(hour=0, tzinfo=datetime.timezone.utc)
    out = [f"vexlor ({version}-1) unstable; urgency=medium", ""]
    for heading, text in items:
        out += textwrap.wrap(f"{heading}: {text}", width=78, initial_indent="  * ", subsequent_indent="    ",
                             break_on_hyphens=False)
    out += ["", f" -- {maintainer}  {day.strftime('%a, %d %b %Y %H:%M:%S +0000')}", ""]
    return "\n".join(out)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        lines = f.read().splitlines()
    found = releases(lines)
    if not found:
        print(f"debian_changelog.py: {sys.argv[1]} has no released version ('## [X.Y.Z] - YYYY-MM-DD')",
              file=sys.stderr)
        return 1
    for version, date, items in found:
        if not items:
            print(f"debian_changelog.py: version {version} in {sys.argv[1]} lists no change", file=sys.stderr)
            return 1
    sys.stdout.write("\n".join(entry(v, d, items, sys.argv[2]) for v, d, items in found))
    return 0


if __name__ == "__main__":
    sys.exit(main())
