#!/usr/bin/env python3
"""End-to-end cases of the panel: whole pages, command tables, settings files, hostile queries.

Usage: run_cases.py BUILD/sonavel [NAME-FILTER]
"""

import difflib
import re
import sys
import traceback
from pathlib import Path

import guards
import harness
import tables

CASES = harness.HERE / "cases"


def parse_case(path):
    """A case file: 'key: value' settings, then '--- commands', '--- home', '--- output'.

    A page that several cases share has a '--- variant NAME' section per case before the
    output: its settings replace the file's, and each '$slot: text' names what '$slot'
    stands for in the output (a literal backslash-n starts a new line; a line that is only an
    empty slot vanishes). Returns (name, settings, sections) for each case of the file.
    """
    text = path.read_text(encoding="utf-8", errors="surrogateescape")
    settings, sections, variants, current = {}, {}, {}, None
    lines = text.split("\n")
    for i, line in enumerate(lines):
        if line.startswith("--- "):
            current = line[4:].strip()
            if current == "output":
                sections["output"] = "\n".join(lines[i + 1:])
                break
            if current.startswith("variant "):
                current = variants.setdefault(current[len("variant "):], {})
            else:
                sections[current] = []
        elif isinstance(current, dict):
            if line and not line.startswith("#"):
                key, _, value = line.partition(":")
                current[key.strip()] = value[1:] if value.startswith(" ") else value
        elif current is not None:
            if line:
                sections[current].append(line)
        elif line.startswith("#") or not line.strip():
            continue
        else:
            key, _, value = line.partition(":")
            settings[key.strip()] = value[1:] if value.startswith(" ") else value
    if not variants:
        return [(path.stem, settings, sections)]
    return [(name, *apply_variant(settings, sections, variant))
            for name, variant in variants.items()]


SLOT = re.compile(r"\$[A-Za-z0-9]+")


def apply_variant(settings, sections, variant):
    slots = {k: v.replace("\\n", "\n") for k, v in variant.items() if k.startswith("$")}
    merged = dict(settings)
    merged.update({k: v for k, v in variant.items() if not k.startswith("$")})
    out = []
    for line in sections["output"].split("\n"):
        if line in slots and not slots[line]:
            continue
        out.append(SLOT.sub(lambda m: slots[m.group(0)], line))
    return merged, dict(sections, output="\n".join(out))


def run_case(binary, settings, sections):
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
        expected = harness.expand(sections["output"],
                                  harness.attribute_text(script) if script != "unset" else "")
        got = run.output.decode("utf-8", "surrogateescape")
        if got != expected:
            diff = difflib.unified_diff(expected.split("\n"), got.split("\n"),
                                        "expected", "written", lineterm="", n=2)
            problems.append("page differs:\n" + "\n".join(line[:300] for line in diff))
    return problems


def main():
    binary = Path(sys.argv[1]).resolve()
    only = sys.argv[2] if len(sys.argv) > 2 else ""
    checks = [(f"case {name}", lambda s=settings, c=sections: run_case(binary, s, c))
              for p in sorted(CASES.glob("*.case")) for name, settings, sections in parse_case(p)]
    checks += [(name, lambda fn=fn: fn(binary)) for name, fn in tables.checks()]
    checks += [(name, lambda fn=fn: fn(binary)) for name, fn in guards.checks()]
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
