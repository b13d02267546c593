"""Table-driven end-to-end checks: query commands, settings files and hostile queries."""

import codecs
import re
import tempfile
from pathlib import Path

import harness

HERE = Path(__file__).resolve().parent
LISTINGS = ["list-sinks", "list-sink-inputs"]
ACTIVE_TAB = re.compile(r'<td class="activetab"><a href="[^"]*\?TAB00(\d)000">')
RELOAD = re.compile(r'<meta http-equiv="refresh" content="10; URL=/sonavel/sonavel([^"]*)">')


def rows(name):
    for line in (HERE / name).read_text(encoding="utf-8").split("\n"):
        if line and not line.startswith("#"):
            yield line.split("\t")


def page_view(output):
    found = ACTIVE_TAB.findall(output.decode("utf-8", "surrogateescape"))
    return int(found[0]) if len(found) == 1 else None


def command_check(query, action, view, reload_query, env):
    def check(binary):
        extra = dict(pair.split("=", 1) for pair in env.split()) if env else {}
        run = harness.run_panel(binary, query=query, env=extra)
        problems = []
        expected = ([] if action == "-" else [action]) + LISTINGS
        if int(view) == 3:
            expected.append("stat")
        got = [call.line for call in run.calls]
        if got != expected:
            problems.append(f"pacmd calls {got}, expected {expected}")
        if page_view(run.output) != int(view):
            problems.append(f"view {page_view(run.output)}, expected {view}")
        if reload_query:
            target = RELOAD.findall(run.output.decode("utf-8", "surrogateescape"))
            if target != [reload_query]:
                problems.append(f"reload target {target}, expected {reload_query}")
        if run.status != 0:
            problems.append(f"exit status {run.status}")
        return problems
    return check


def settings_content(text):
    if text in ("<none>", "<dir>", "<fifo>"):
        return None
    counted = re.fullmatch(r"<(\d+):(.*)>", text)
    if counted:
        n, line = int(counted.group(1)), counted.group(2)
        return b"# filler\n" * (n - 1) + line.encode() + b"\n"
    return codecs.escape_decode(text.encode())[0]


def settings_check(content, home, echo):
    def check(binary):
        kind = {"<dir>": "dir", "<fifo>": "fifo"}.get(content, "file")
        run = harness.run_panel(binary, cfg=settings_content(content), cfg_kind=kind,
                                sinks=b"  * index: 3\n")
        problems = []
        want_home = codecs.escape_decode(home.encode())[0].decode()
        homes = {call.home for call in run.calls}
        if homes != {want_home}:
            problems.append(f"HOME seen by pacmd {homes}, expected {want_home!r}")
        text = run.output.decode("utf-8", "surrogateescape")
        after_header = text.split("\n", 2)[2]
        echoed = after_header.startswith("<!-- * index: 3 -->\n<!--  -->\n<!DOCTYPE")
        if echoed != (echo == "yes"):
            problems.append(f"echo {echoed}, expected {echo}; page starts {after_header[:60]!r}")
        if not echoed and not after_header.startswith("<!DOCTYPE"):
            problems.append("something stands between the header and the document")
        return problems
    return check


# Every command line the panel may hand the shell: fixed words and decimal integers only.
SHAPES = [re.compile(p) for p in (
    r"list-sinks", r"list-sink-inputs", r"stat",
    r"set-sink-input-mute -?\d+ [01]", r"set-sink-input-volume -?\d+ -?\d+",
    r"set-sink-mute -?\d+ [01]", r"set-sink-volume -?\d+ -?\d+",
    r"move-sink-input -?\d+ -?\d+", r"set-default-sink -?\d+",
)]

HOSTILE_FIELDS = [
    ";touch${IFS}/tmp/x", "$(id)", "`id`", "'\"'", "%3B", "%00", "\\", "|sh", "&&1",
    "\xff\xfe\x80", "+12", "-12", "1e9", "1e99", "-1e9", "&H7FFFFFFF", "&HFFFFFFFFFFFFFFFF",
    "&O777", "&B1", "nan", "inf", "0x1f", " 12", "\t12", "1.5", "1d9", "99999999999",
]


def hostile_queries(canary):
    attack = f";touch {canary};"
    codes = ["MUT", "VOL", "SMT", "SVL", "MOV", "SDS", "CFG", "TAB", "mov", "sVl"]
    for code in codes:
        for field in HOSTILE_FIELDS:
            yield code + field
            yield code + "001" + field
            yield code + "001001" + field
        yield code + "001001" + attack
        yield code + "001001&id=" + attack
        yield code + "001001&id=-" + attack
        yield code + "001001&id=5" + attack + "&to=7" + attack
        yield code + "001001" + "9" * 5000
        yield code + "001001&id=" + "9" * 5000
        yield code + "$(touch " + str(canary) + ")"


def hostile_check(binary):
    problems = []
    canary = Path(tempfile.mkdtemp(prefix="sonavel-canary-")) / "touched"
    for query in hostile_queries(canary):
        # Raw bytes, so bytes above 127 reach the panel as they are.
        run = harness.run_panel(binary, query=query.encode("latin-1"),
                                env={"HTTP_SEC_FETCH_SITE": "same-origin"})
        actions = [call.line for call in run.calls if call.line not in ("list-sinks",
                                                                       "list-sink-inputs",
                                                                       "stat")]
        for call in run.calls:
            if not any(shape.fullmatch(call.line) for shape in SHAPES):
                problems.append(f"{query!r}: command line {call.line!r}")
        if len(actions) > 1 or run.status != 0 or len(run.calls) > 4:
            problems.append(f"{query!r}: {len(actions)} actions, status {run.status}")
    if canary.exists():
        problems.append("a query string ran a command of its own")
    return problems


def checks():
    for query, action, view, *rest in rows("commands.tsv"):
        reload_query = rest[0] if rest else ""
        env = rest[1] if len(rest) > 1 else ""
        label = f"command {query!r}" + (f" with {env}" if env else "")
        yield label, command_check(query, action, view, reload_query, env)
    for name, content, home, echo in rows("settings.tsv"):
        yield f"settings {name}", settings_check(content, home, echo)
    yield "hostile queries reach no command line", hostile_check
