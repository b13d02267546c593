"""End-to-end checks of the panel's guards: who may send an action, and the run's deadline."""

import os
import re
import time
from pathlib import Path

import harness

HERE = Path(__file__).resolve().parent
ACTIVE_TAB = re.compile(r'<td class="activetab"><a href="[^"]*\?TAB00(\d)000">')
HEADERS = ["HTTP_SEC_FETCH_SITE", "HTTP_REFERER", "HTTP_HOST", "HTTPS"]


def rows(name):
    for line in (HERE / name).read_text(encoding="utf-8").split("\n"):
        if line and not line.startswith("#"):
            yield line.split("\t")


def sender_check(values, runs):
    def check(binary):
        env = {name: "" if value == "<empty>" else value
               for name, value in zip(HEADERS, values) if value != "-"}
        run = harness.run_panel(binary, query="SMT003001", sinks="listings/two-sinks.txt", env=env)
        got = [call.line for call in run.calls]
        want = (["set-sink-mute 3 1"] if runs == "yes" else []) + ["list-sinks", "list-sink-inputs"]
        problems = [] if got == want else [f"pacmd calls {got}, expected {want}"]
        views = ACTIVE_TAB.findall(run.output.decode("utf-8", "surrogateescape"))
        if views != ["2"] or 'title="Set this sink as the default output">' not in run.output.decode():
            problems.append(f"the sinks view is not shown in full (active tab {views})")
        return problems
    return check


def short_deadline_binary():
    return Path(os.environ.get("SONAVEL_SHORT_DEADLINE") or (
        HERE.parent.parent / "build" / "tests" / "sonavel_short_deadline"))


def still_running(pid):
    """A process that neither is gone nor only waits to be reaped by whoever adopted it."""
    try:
        stat = Path(f"/proc/{pid}/stat").read_text()
    except OSError:
        return False
    return stat[stat.rindex(")") + 2] != "Z"


# The stand-in's scripts (PATH holds nothing but the stand-in): each records the pids that
# must be gone after the run.
RECORD = 'echo $$ >>"$here/pids"\n'
HANGS = {
    "it prints a sink, then hangs":
        ("TAB002000", {"list-sinks": RECORD + '/bin/cat "$here/sinks.txt"\nexec /bin/sleep 300\n'},
         ["list-sinks"]),
    "it prints a sink and exits, leaving a child that holds its output":
        ("TAB002000", {"list-sinks": '/bin/cat "$here/sinks.txt"\n/bin/sleep 300 &\necho $! >>"$here/pids"\n'},
         ["list-sinks"]),
    "the action closes its output and keeps running":
        ("SVL003050", {"set-sink-volume": RECORD + "exec >/dev/null\nexec /bin/sleep 300\n"},
         ["set-sink-volume 3 32767"]),
    "the statistics hang after the listings":
        ("TAB003000", {"stat": RECORD + "echo 'Currently in use: 1 blocks'\nexec /bin/sleep 300\n"},
         ["list-sinks", "list-sink-inputs", "stat"]),
}
SINKS = b"""2 sink(s) available.
  * index: 3
\tvolume: front-left: 32768 /  50% / -18.06 dB
\tmuted: no
\tproperties:
\t\talsa.card_name = "Held Card"
"""


def deadline_check(query, scripts, want_calls):
    def check(_binary):
        binary = short_deadline_binary()
        if not binary.exists():
            return [f"no test build with a short deadline at {binary}"]
        run = harness.run_panel(binary, query=query, sinks=SINKS, scripts=scripts,
                                env={"HTTP_SEC_FETCH_SITE": "same-origin"}, keep=True,
                                timeout=30)
        try:
            pids = (run.workdir / "bin" / "pids").read_text().split()
        finally:
            harness.shutil.rmtree(run.workdir, ignore_errors=True)
        problems = []
        got = [call.line for call in run.calls]
        if got != want_calls:
            problems.append(f"pacmd calls {got}, expected {want_calls}")
        page = run.output.decode("utf-8", "surrogateescape")
        if run.status != 0 or not page.endswith("</html>\n"):
            problems.append(f"exit status {run.status}, page ends {page[-40:]!r}")
        if query == "TAB002000" and "Held Card" not in page:
            problems.append("the sink printed before the hang is not on the page")
        if query == "TAB003000" and "Currently in use: 1 blocks<br>" not in page:
            problems.append("the statistics line printed before the hang is not on the page")
        if not pids:
            problems.append("the stand-in recorded no process")
        # A killed process may take a moment to vanish.
        for _ in range(50):
            left = [pid for pid in pids if still_running(pid)]
            if not left:
                break
            time.sleep(0.1)
        if left:
            problems.append(f"processes {left} still run after the panel exited")
            for pid in left:
                os.kill(int(pid), 9)
        return problems
    return check


def checks():
    for *values, runs in rows("senders.tsv"):
        label = ", ".join(f"{name}={value}" for name, value in zip(HEADERS, values)
                          if value != "-") or "no sender headers"
        yield f"sender {label}: {'runs' if runs == 'yes' else 'refused'}", sender_check(values, runs)
    for name, (query, scripts, calls) in HANGS.items():
        yield f"deadline: {query} when {name}", deadline_check(query, scripts, calls)
