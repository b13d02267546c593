#!/usr/bin/env python3
"""End-to-end cases of the panel: whole pages, command tables, settings files, hostile queries.

Usage: run_cases.py BUILD/sonavel [NAME-FILTER]
"""

import difflib
import sys
import traceback
from pathlib import Path

import harness
import tables

CASES = harness.HERE / "cases"


def parse_case(path):
    """A case file: 'key: value' settings, then '--- commands', '--- home', '--- output'."""
    text = path.read_text(encoding="utf-8", errors="surrogateescape")
    settings, sections, current = {}, {}, None
    lines = text.split("\n")
    for i, line in enumerate(lines):
        if line.startswith("--- "):
            current = line[4:].strip()
            if current == "output":
                sections["output"] = "\n".join(lines[i + 1:])
                break
            sections[current] = []
        elif current is not None:
            if line:
                sections[current].append(line)
        elif line.startswith("#") or not line.strip():
            continue
        else:
            key, _, value = line.partition(":")
            settings[key.strip()] = value[1:] if value.startswith(" ") else value
    return settings, sections


def run_case(binary, path):
    settings, sections = parse_case(path)
    script = settings.get("script_name", "/sonavel/sonavel")
    env = {}
    for pair in settings.get("env", "").split():
        name, _, value = pair.partition("=")
        env[name] = value
    run = harness.run_panel(
        binary,
        query=settings.get("query"),
        script_name=None if script == "unset" else script,
        sinks=settings.get("sinks"),
        inputs=settings.get("inputs"),
        stat=settings.get("stat"),
        cfg=settings.get("cfg"),
        icons=settings.get("icons", "").split(),
        env=env,
        pacmd=settings.get("pacmd") != "missing",
        close_stdout=settings.get("stdout") == "closed",
    )
    problems = []
    if run.status != 0:
        problems.append(f"exit status {run.status}")
    if "commands" in sections:
        got = [call.line for call in run.calls]
        if got != sections["commands"]:
            problems.append(f"pacmd calls {got}, expected {sections['commands']}")
    if "home" in sections:
        want = sections["home"][0] if sections["home"][0] != "<empty>" else ""
        homes = {call.home for call in run.calls}
        if homes != {want}:
            problems.append(f"HOME seen by pacmd {homes}, expected {want!r}")
    if "output" in sections:
        expected = harness.expand(sections["output"], script if script != "unset" else "")
        got = run.output.decode("utf-8", "surrogateescape")
        if got != expected:
            diff = difflib.unified_diff(expected.split("\n"), got.split("\n"),
                                        "expected", "written", lineterm="", n=2)
            problems.append("page differs:\n" + "\n".join(line[:300] for line in diff))
    return problems


def main():
    binary = Path(sys.argv[1]).resolve()
    only = sys.argv[2] if len(sys.argv) > 2 else ""
    checks = [(f"case {p.stem}", lambda p=p: run_case(binary, p))
              for p in sorted(CASES.glob("*.case"))]
    checks += [(name, lambda fn=fn: fn(binary)) for name, fn in tables.checks()]
    passed = failed = 0
    for name, check in checks:
        if only not in name:
            continue
        try:
            problems = check()
        except Exception:
            problems = [traceback.format_exc()]
        if problems:
            failed += 1
            print(f"FAIL {name}")
            for problem in problems:
                print("    " + problem.replace("\n", "\n    "))
        else:
            passed += 1
            print(f"ok   {name}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
