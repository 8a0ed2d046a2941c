#!/usr/bin/env python3
"""Checks the layers' arrows (docs/architecture.md) on a configured and built tree:

- every #include "LAYER/..." of a layer's file names a layer it may use, or one of the few
  headers of another layer that it may include alone;
- core, output and site include no Qt, ODBC, SQLite or fontconfig header and compile with
  no Qt include path; the platform's base and drawing parts compile without Qt Widgets;
- the unit tests of core and output do not load Qt Widgets.

    check-layering.py SOURCE_DIR BUILD_DIR
"""
import json
import pathlib
import re
import subprocess
import sys

# What each layer's files may include besides their own folder; the module sees every layer. The
# platform is three layers, each a folder: base, drawing over base, widgets over drawing.
ALLOWED = {
    "platform/base": set(),
    "platform/draw": {"platform/base"},
    "platform/gui": {"platform/base", "platform/draw"},
    "site": {"platform/base"},
    "core": {"platform/base", "platform/draw", "site"},
    "output": {"platform/base", "core"},
    "controls": {"platform/base", "platform/draw", "platform/gui"},
    "ui": {"platform/base", "platform/draw", "platform/gui", "site", "core", "controls"},
    "resources": {"platform/base"},
    "module": {"platform/base", "platform/draw", "platform/gui", "site", "core", "output", "controls", "ui",
               "resources"},
    "host": {"platform/base", "platform/draw"},
}
# Single headers a layer may include from a layer it otherwise may not: the harness checks event
# lines and further settings with core's event line target (kalo_event_line) and links nothing
# else of core.
ALLOWED_HEADERS = {
    "host": {"core/event-line.h", "core/further-settings.h"},
}
# Layers that reach the outside world only through the platform.
TOOLKIT_FREE = {"core", "output", "site"}
OUTSIDE_HEADER = re.compile(r"#\s*include\s*<(Q[A-Za-z]*|qt[a-z]*/|sql\.h|sqlext\.h|sqlite3\.h|fontconfig/)")
PROJECT_HEADER = re.compile(r'#\s*include\s*"(((?:platform/)?[a-z-]+)/[^"]*)"')
# Library targets and the Qt modules their files must compile without.
WITHOUT_QT = {"kalo_core": "Qt", "kalo_event_line": "Qt", "kalo_output": "Qt", "kalo_site": "Qt",
              "kalo_platform": "QtWidgets", "kalo_platform_draw": "QtWidgets"}


def include_faults(source):
    faults = []
    for layer, allowed in ALLOWED.items():
        for path in sorted((source / layer).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                where = f"{path.relative_to(source)}:{number}"
                match = PROJECT_HEADER.match(line.strip())
                if match:
                    header, included = match.group(1), match.group(2)
                    if (included != layer and included in ALLOWED and included not in allowed and
                            header not in ALLOWED_HEADERS.get(layer, set())):
                        faults.append(f"{where}: {layer} may not include {included}/ ({line.strip()})")
                if layer in TOOLKIT_FREE and OUTSIDE_HEADER.match(line.strip()):
                    faults.append(f"{where}: {layer} reaches the outside only through platform/ ({line.strip()})")
    return faults


def compile_faults(build):
    faults = []
    seen = set()
    for entry in json.loads((build / "compile_commands.json").read_text()):
        command = entry.get("command") or " ".join(entry.get("arguments", []))
        for target, module in WITHOUT_QT.items():
            if f"CMakeFiles/{target}.dir/" not in command:
                continue
            seen.add(target)
            paths = re.findall(r"(?:-I|-isystem\s+)(\S+)", command)
            if any(module in path for path in paths):
                faults.append(f"{entry['file']}: {target} compiles with a {module} include path")
    faults += [f"no compile command of {target} found" for target in WITHOUT_QT if target not in seen]
    return faults


def link_faults(build):
    listing = subprocess.run(["ctest", "--test-dir", str(build), "-N", "-L", "unit"], capture_output=True,
                             text=True, check=True).stdout
    tests = re.findall(r"Test\s+#\d+: (test_(?:core|output)_\w+)", listing)
    faults = [] if tests else ["no unit test of core or output found"]
    for test in tests:
        dynamic = subprocess.run(["readelf", "-d", str(build / "bin" / test)], capture_output=True, text=True).stdout
        if "NEEDED" not in dynamic:
            faults.append(f"{test}: not built")
        elif "libQt6Widgets" in dynamic:
            faults.append(f"{test}: a unit test of core or output loads Qt Widgets")
    return faults


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source, build = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    faults = include_faults(source) + compile_faults(build) + link_faults(build)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    print("check-layering: every arrow allowed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
