#!/usr/bin/env python3
"""Each folder includes only the folders below it, and no window folder another's.

Run with the source tree as its argument; prints every include that breaks the layers and
fails if there is one. `--self-test` checks that a bad include is caught.
"""
import pathlib
import re
import sys
import tempfile

WINDOW_FOLDERS = {"manager", "reminders", "options", "yearview", "extras"}

# What each folder may include besides itself, as the README's layer table draws it.
ALLOWED = {
    "platform": set(),
    "events": {"platform"},
    "widgets": {"platform"},
    "ui": {"platform", "events", "widgets"},
    **{folder: {"platform", "events", "widgets", "ui"} for folder in WINDOW_FOLDERS},
    # the core of the command line and of iCalendar: no windows, the reminders' rules only
    "exchange": {"platform", "events", "reminders"},
    # the sync with a calendar server: beside the command line's core, which it uses
    "sync": {"platform", "events", "exchange"},
    "app": {"platform", "events", "widgets", "ui", "exchange", "sync"} | WINDOW_FOLDERS,
}

# Window code inside a folder whose core another layer may use: exchange may use the
# reminders' rules, never their windows.
WINDOW_HEADERS = {
    "reminders": {"alert_window.h", "pending_window.h", "reminder_view.h"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([a-z_]+)/([^"]+)"', re.MULTILINE)


def violations(root):
    found = []
    for folder, allowed in ALLOWED.items():
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in {".cpp", ".h"}:
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for included_folder, header in INCLUDE.findall(text):
                if included_folder == folder or included_folder not in ALLOWED:
                    continue
                window = header in WINDOW_HEADERS.get(included_folder, set())
                if included_folder not in allowed or (window and folder != "app"):
                    found.append(f"{path.relative_to(root)}: {included_folder}/{header}")
    return found


def self_test(root):
    """A bad include in a copy of the tree must be reported."""
    with tempfile.TemporaryDirectory() as scratch:
        copy = pathlib.Path(scratch)
        for folder in ALLOWED:
            (copy / folder).mkdir()
        (copy / "exchange" / "bad.cpp").write_text('#include "manager/events_manager_window.h"\n')
        (copy / "manager" / "bad.h").write_text('#include "options/options_dialog.h"\n')
        (copy / "events" / "bad.h").write_text('#include "ui/app_context.h"\n')
        (copy / "exchange" / "worse.h").write_text('#include "reminders/alert_window.h"\n')
        (copy / "app" / "fine.cpp").write_text('#include "manager/events_manager_window.h"\n')
        found = violations(copy)
        expected = 4
        if len(found) != expected:
            print(f"self-test: expected {expected} bad includes, found {found}")
            return 1
    return 0


def main():
    root = pathlib.Path(sys.argv[-1])
    if "--self-test" in sys.argv and self_test(root):
        return 1
    found = violations(root)
    for line in found:
        print("includes a folder above its own or another window folder:", line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
