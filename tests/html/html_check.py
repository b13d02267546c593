#!/usr/bin/env python3
"""The served pages through Debian's HTML checker (tidy): nothing beyond the known warnings.

Usage: html_check.py BUILD/sonavel
"""

import re
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "e2e"))
import harness  # noqa: E402

REAL = {"sinks": "pacmd-16.1/list-sinks.txt", "inputs": "pacmd-16.1/list-sink-inputs.txt",
        "stat": "pacmd-16.1/stat.txt"}
WIDE = {"sinks": "listings/two-sinks.txt", "inputs": "listings/three-streams.txt"}
PAGES = [
    ("real clients", dict(REAL, query="")),
    ("real clients, one expanded", dict(REAL, query="CFG000001")),
    ("real sinks", dict(REAL, query="TAB002000")),
    ("real statistics", dict(REAL, query="TAB003000")),
    ("wide indexes", dict(WIDE, query="")),
    ("wide index expanded", dict(WIDE, query="CFG001234")),
    ("unlisted sink expanded", dict(WIDE, query="CFG000008")),
    ("wide sinks", dict(WIDE, query="TAB002000")),
    ("no streams", dict(query="")),
    ("no sinks", dict(query="TAB002000")),
    ("no statistics", dict(query="TAB003000")),
    ("debug echo", dict(REAL, query="", cfg=b"Debug = 1\n")),
]
POSITION = re.compile(r"^line \d+ column \d+ - ")


def known_warnings():
    lines = (HERE / "known-warnings.txt").read_text(encoding="utf-8").splitlines()
    return {line for line in lines if line and not line.startswith("#")}


def tidy_messages(page):
    run = subprocess.run(["tidy", "-q", "-e", "--show-warnings", "yes"], input=page,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    if run.returncode not in (0, 1, 2):
        raise RuntimeError(f"tidy failed with status {run.returncode}")
    return {POSITION.sub("", line) for line in run.stderr.decode("utf-8", "replace").splitlines()}


def main():
    binary = Path(sys.argv[1]).resolve()
    known = known_warnings()
    failed = 0
    for label, settings in PAGES:
        output = harness.run_panel(binary, **settings).output
        # What the web server reads as the CGI header is not part of the document.
        header, _, page = output.partition(b"\n\n")
        if not header.startswith(b"Content-type: text/html"):
            print(f"FAIL {label}: no CGI header")
            failed += 1
            continue
        new = sorted(tidy_messages(page) - known)
        if new:
            failed += 1
            print(f"FAIL {label}")
            for message in new:
                print("    " + message)
        else:
            print(f"ok   {label}")
    print(f"{len(PAGES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
