#!/usr/bin/env python3
"""Checks every #include of src/ against the table of allowed directions between folders.

A folder may include its own headers and those of the folders listed for it, nothing else: the
engine's layers only look down, and only ui/ and app/ see Qt. Prints each wrong include as
FILE:LINE and exits 1 when there is one.
"""
import pathlib
import re
import sys

# folder: the folders whose headers it may include, lowest layer first.
ALLOWED = {
    "platform": [],
    "text": ["platform"],
    "xml": ["platform", "text"],
    "model": ["platform", "text", "xml"],
    "config": ["platform", "text", "xml", "model"],
    "feeds": ["platform", "text", "xml", "model", "config"],
    "opml": ["platform", "text", "xml", "model", "config"],
    "net": ["platform", "text", "xml", "model", "config", "feeds"],
    "weather": ["platform", "text", "xml", "model", "config", "feeds", "net"],
    "services": ["platform", "text", "xml", "model", "config", "feeds", "net"],
    "share": ["platform", "text", "xml", "model", "config", "feeds", "net"],
    "refresh": ["platform", "text", "xml", "model", "config", "feeds", "net", "weather", "services"],
    "shell": ["platform", "text", "xml", "model", "config", "feeds", "opml", "net", "weather", "services", "share",
              "refresh"],
    "cli": ["platform", "text", "xml", "model", "config", "feeds", "opml", "net", "weather", "services", "share",
            "refresh", "shell"],
    "ui": ["platform", "text", "xml", "model", "config", "feeds", "opml", "net", "weather", "services", "share",
           "refresh", "shell"],
    "app": ["platform", "text", "xml", "model", "config", "feeds", "opml", "net", "weather", "services", "share",
            "refresh", "shell", "ui"],
}
QT_FOLDERS = {"ui", "app"}

PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]+"')
QT_INCLUDE = re.compile(r"^\s*#\s*include\s*<(Q[A-Za-z]+|Qt[A-Za-z]*/[^>]+)>")


def check(source_root: pathlib.Path) -> list[str]:
    faults = []
    for path in sorted(source_root.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".in") or not path.is_file():
            continue
        folder = path.relative_to(source_root).parts[0]
        if folder not in ALLOWED:
            faults.append(f"{path}:1: folder '{folder}' has no row in the layering table")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
            match = PROJECT_INCLUDE.match(line)
            if match:
                target = match.group(1)
                if target != folder and target not in ALLOWED[folder]:
                    faults.append(f"{path}:{number}: {folder}/ may not include {target}/ ({line.strip()})")
            elif folder not in QT_FOLDERS and QT_INCLUDE.match(line):
                faults.append(f"{path}:{number}: {folder}/ is engine code and may not include Qt ({line.strip()})")
    return faults


def main() -> int:
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    faults = check(root / "src")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
