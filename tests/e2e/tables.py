"""Table-driven end-to-end checks: query commands, settings files and hostile queries."""

import codecs
import os
import re
import subprocess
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
        # A row without an environment is a click on the panel's own page; "-" sends nothing.
        extra = (dict(pair.split("=", 1) for pair in env.split()) if env not in ("", "-")
                 else harness.OWN_PAGE if env == "" else {})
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


ARGUMENT_SHAPES = {"index": r" -?\d+", "flag": " [01]", "percent": r" -?\d+",
                   "target": r" -?\d+", "none": ""}


def command_table():
    """The panel's own query command table: (code, view, verb or '-', first, second) rows."""
    path = os.environ.get("SONAVEL_QUERY_TABLE") or (
        HERE.parent.parent / "build" / "tests" / "query_command_table")
    out = subprocess.run([str(path)], stdout=subprocess.PIPE, check=True, text=True).stdout
    return [line.split("\t") for line in out.splitlines()]


def command_shapes(table):
    """Every command line the panel may hand the shell: fixed words and decimal integers only.
    The three listings, and one shape for each action of the table."""
    shapes = [r"list-sinks", r"list-sink-inputs", r"stat"]
    for _code, _view, verb, first, second in table:
        if verb != "-":
            shapes.append(verb + ARGUMENT_SHAPES[first] + ARGUMENT_SHAPES[second])
    return [re.compile(shape) for shape in shapes]

HOSTILE_FIELDS = [
    ";touch${IFS}/tmp/x", "$(id)", "`id`", "'\"'", "%3B", "%00", "\\", "|sh", "&&1",
    "\xff\xfe\x80", "+12", "-12", "1e9", "1e99", "-1e9", "&H7FFFFFFF", "&HFFFFFFFFFFFFFFFF",
    "&O777", "&B1", "nan", "inf", "0x1f", " 12", "\t12", "1.5", "1d9", "99999999999",
]


def hostile_queries(canary, table):
    attack = f";touch {canary};"
    codes = [row[0] for row in table] + ["mov", "sVl"]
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
    table = command_table()
    shapes = command_shapes(table)
    if len(shapes) <= 3:
        problems.append("the query command table lists no action")
    with tempfile.TemporaryDirectory(prefix="sonavel-canary-") as canary_dir:
        canary = Path(canary_dir) / "touched"
        for query in hostile_queries(canary, table):
            # Raw bytes, so bytes above 127 reach the panel as they are.
            run = harness.run_panel(binary, query=query.encode("latin-1"),
                                    env={"HTTP_SEC_FETCH_SITE": "same-origin"})
            actions = [call.line for call in run.calls
                       if call.line not in ("list-sinks", "list-sink-inputs", "stat")]
            for call in run.calls:
                if not any(shape.fullmatch(call.line) for shape in shapes):
                    problems.append(f"{query!r}: command line {call.line!r}")
            if len(actions) > 1 or run.status != 0 or len(run.calls) > 4:
                problems.append(f"{query!r}: {len(actions)} actions, status {run.status}")
        if canary.exists():
            problems.append("a query string ran a command of its own")
    return problems


HREF = re.compile(r'href="/sonavel/sonavel\?([^"]*)"')
STREAMS = {1234, 7, 8}
DEVICES = {3, 1000}
VOLUMES = {p * 65535 // 100 for p in range(1, 101)}


def expected_target(action):
    """Whether an action names only objects of the listing, with a volume of the bar."""
    words = action.split()
    name, numbers = words[0], [int(w) for w in words[1:]]
    if name == "set-sink-input-mute":
        return numbers[0] in STREAMS
    if name == "set-sink-input-volume":
        return numbers[0] in STREAMS and numbers[1] in VOLUMES
    if name == "set-sink-mute":
        return numbers[0] in DEVICES
    if name == "set-sink-volume":
        return numbers[0] in DEVICES and numbers[1] in VOLUMES
    if name == "move-sink-input":
        return numbers[0] in STREAMS and numbers[1] in DEVICES
    if name == "set-default-sink":
        return numbers[0] in DEVICES
    return False


def links_check(binary):
    """Every link the pages write acts on the very object of its row, wide indexes included."""
    listing = {"sinks": "listings/two-sinks.txt", "inputs": "listings/three-streams.txt"}
    queries = set()
    for page in ["", "TAB002000"] + [f"CFG{n:06d}" for n in STREAMS]:
        output = harness.run_panel(binary, query=page, **listing).output.decode()
        for query in HREF.findall(output.replace("&amp;", "&")):
            step = re.match(r"(?i)(VOL|SVL)...(\d{3})", query)
            if not step or step.group(2) in ("001", "050", "100"):
                queries.add(query)
    problems = []
    for query in sorted(queries):
        run = harness.run_panel(binary, query=query, env=harness.OWN_PAGE, **listing)
        actions = [c.line for c in run.calls if c.line not in ("list-sinks", "list-sink-inputs",
                                                               "stat")]
        code = query[:3]
        if code in ("TAB", "CFG"):
            if actions:
                problems.append(f"{query}: ran {actions}")
            selected = RELOAD.findall(run.output.decode())
            if code == "CFG" and selected != ["?" + query]:
                problems.append(f"{query}: page reloads with {selected}")
        elif len(actions) != 1 or not expected_target(actions[0]):
            problems.append(f"{query}: ran {actions}")
    if len(queries) < 20:
        problems.append(f"only {len(queries)} links found")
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
    yield "every written link acts on its own row's object", links_check
