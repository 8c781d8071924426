#!/usr/bin/env python3
"""The screen saver's settings panel (vexlor.xml) against the program: the
file is valid to the panel format's DTD (tests/package/screen_saver.dtd, with
xmllint), and every command line the panel can give is one vexlor takes:
the command alone (every option at its default), each choice of each select
and boolean, each number at its low, high and default end and in between,
and every option at a choice other than its default at once. Each is run as
`vexlor ARGS --version`, which reads every argument (and refuses a bad one
with status 2) before it prints the version.

usage: screen_saver_xml_test.py VEXLOR_XML VEXLOR
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

DTD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "screen_saver.dtd")


def fail(why):
    print(f"FAIL: {why}")
    sys.exit(1)


def choices(widget):
    """The argument lists one widget can add, the default's first."""
    if widget.tag == "select":
        options = widget.findall("option")
        defaults = [o for o in options if o.get("arg-set") is None]
        if len(defaults) != 1:
            fail(f"select '{widget.get('id')}' has {len(defaults)} options without arguments; one is its default")
        return [[]] + [[o.get("arg-set")] for o in options if o.get("arg-set") is not None]
    if widget.tag == "boolean":
        return [[]] + [[widget.get(a)] for a in ("arg-set", "arg-unset") if widget.get(a) is not None]
    if widget.tag == "number":
        arg = widget.get("arg")
        if arg.count("%") != 1:
            fail(f"number '{widget.get('id')}' has no single % in its argument '{arg}'")
        values = [widget.get(k) for k in ("default", "low", "high")]
        if not all(v.lstrip("-").isdigit() for v in values):
            # Whole numbers are given whole; anything else would be a decimal.
            fail(f"number '{widget.get('id')}' is not whole: {values}")
        low, high, default = int(values[1]), int(values[2]), int(values[0])
        if not low <= default <= high:
            fail(f"number '{widget.get('id')}': default {default} outside {low} to {high}")
        # The panel leaves the argument out at the default.
        return [[]] + [[arg.replace("%", str(v))] for v in sorted({low, high, (low + high) // 2}) if v != default]
    fail(f"the test does not know the widget <{widget.tag}>")
    return []


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    xml_file, vexlor = sys.argv[1], sys.argv[2]
    check = subprocess.run(["xmllint", "--noout", "--dtdvalid", DTD, xml_file], capture_output=True, text=True)
    if check.returncode != 0:
        fail(f"{xml_file} is not valid to the panel format: {check.stderr.strip()}")
    print("ok: the panel is valid to the panel format's DTD")

    root = ET.parse(xml_file).getroot()
    if root.get("name") != "vexlor":
        fail(f"the panel is named '{root.get('name')}', not vexlor (xscreensaver matches it to the program by name)")
    command = [c.get("arg") for c in root.findall("command")]
    if command != ["--root"]:
        fail(f"the panel's command is {command}, not ['--root']")
    widgets = [w for w in root.iter() if w.tag in ("select", "boolean", "number")]
    if not widgets:
        fail("the panel has no options")
    lines = [command]
    for widget in widgets:
        lines += [command + extra for extra in choices(widget)[1:]]
    lines.append(command + [arg for widget in widgets for arg in choices(widget)[-1]])

    version = subprocess.run([vexlor, "--version"], capture_output=True, text=True).stdout
    for line in lines:
        run = subprocess.run([vexlor, *line, "--version"], capture_output=True, text=True,
                             env={k: v for k, v in os.environ.items() if k != "XSCREENSAVER_WINDOW"})
        if run.returncode != 0 or run.stdout != version:
            fail(f"vexlor refuses the panel's command line {' '.join(line)} (status {run.returncode}): "
                 f"{run.stderr.strip()}")
    print(f"ok: vexlor takes all {len(lines)} command lines the panel can give "
          f"({len(widgets)} options, each choice and all at once)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
