"""Runs the built panel the way a web server does, with a recording pacmd of ours.

Each run gets a fresh directory holding a copy of the executable, its settings file and
icons, a bin/ with our pacmd (the only thing on PATH), and a log of every pacmd call.
"""

import os
import shutil
import subprocess
import tempfile
from dataclasses import dataclass, field
from pathlib import Path

HERE = Path(__file__).resolve().parent
FIXTURES = HERE / "fixtures"
SEPARATOR = "\x1f"

# What a browser sends with a click on the panel's own page over HTTPS or to localhost.
OWN_PAGE = {"HTTP_SEC_FETCH_SITE": "same-origin"}

# The shared stand-in pacmd: it prints the listings beside it and logs every call.
FAKE_PACMD = HERE.parent / "lib" / "fake-pacmd"

@dataclass
class Call:
    args: list
    home: str

    @property
    def line(self):
        return " ".join(self.args)


@dataclass
class Run:
    status: int
    output: bytes
    calls: list = field(default_factory=list)
    workdir: Path = None


def fixture_bytes(ref):
    """A fixture named by file (relative to fixtures/) or given inline as bytes."""
    if ref is None:
        return None
    if isinstance(ref, bytes):
        return ref
    return (FIXTURES / ref).read_bytes()


def run_panel(binary, query=None, script_name="/sonavel/sonavel", sinks=None, inputs=None,
              stat=None, cfg=None, cfg_kind="file", icons=(), env=None, pacmd=True,
              close_stdout=False, keep=False, scripts=None, timeout=60):
    """Runs the panel once. query/script_name None means the variable is unset; scripts maps
    a pacmd command to the shell text that the stand-in runs for it."""
    work = Path(tempfile.mkdtemp(prefix="sonavel-e2e-"))
    try:
        panel_dir = work / "cgi"
        bin_dir = work / "bin"
        panel_dir.mkdir()
        bin_dir.mkdir()
        shutil.copy2(binary, panel_dir / "sonavel")
        cfg_path = panel_dir / "sonavel.cfg"
        if cfg_kind == "dir":
            cfg_path.mkdir()
        elif cfg_kind == "fifo":
            os.mkfifo(cfg_path)
        elif cfg is not None:
            cfg_path.write_bytes(fixture_bytes(cfg))
        for icon in icons:
            (panel_dir / icon).write_bytes(b"\x89PNG\r\n\x1a\n")
        # The listings and the log live beside the stand-in pacmd, in bin/.
        log = bin_dir / "pacmd.log"
        log.write_bytes(b"")
        for name, ref in (("sinks.txt", sinks), ("inputs.txt", inputs), ("stat.txt", stat)):
            data = fixture_bytes(ref)
            if data is not None:
                (bin_dir / name).write_bytes(data)
        if pacmd:
            shutil.copy2(FAKE_PACMD, bin_dir / "pacmd")
        for command, text in (scripts or {}).items():
            (bin_dir / f"{command}.sh").write_text(text)

        environment = {"PATH": str(bin_dir), "HOME": "/home/web-server",
                       "GATEWAY_INTERFACE": "CGI/1.1", "REQUEST_METHOD": "GET"}
        if query is not None:
            environment["QUERY_STRING"] = query
        if script_name is not None:
            environment["SCRIPT_NAME"] = script_name
        environment.update(env or {})

        if close_stdout:
            read_end, write_end = os.pipe()
            os.close(read_end)
            proc = subprocess.run([str(panel_dir / "sonavel")], env=environment,
                                  stdin=subprocess.DEVNULL, stdout=write_end, stderr=subprocess.DEVNULL,
                                  cwd="/", timeout=timeout)
            os.close(write_end)
            output = b""
        else:
            proc = subprocess.run([str(panel_dir / "sonavel")], env=environment,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  cwd="/", timeout=timeout)
            output = proc.stdout
        calls = []
        for raw in log.read_bytes().decode("utf-8", "surrogateescape").split("\n")[:-1]:
            *args, home = raw.split(SEPARATOR)
            calls.append(Call(args, home[len("HOME="):]))
        return Run(proc.returncode, output, calls, work if keep else None)
    finally:
        if not keep:
            shutil.rmtree(work, ignore_errors=True)


# --- What the page must look like: the fixed pieces, stated independently of the program.

DOCTYPE = ('<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN" '
           '"http://www.w3.org/TR/html4/loose.dtd">')


def attribute_text(text):
    """Text as the page writes it into an attribute."""
    for raw, escaped in (("&", "&amp;"), ('"', "&quot;"), ("<", "&lt;"), (">", "&gt;")):
        text = text.replace(raw, escaped)
    return text


def head(view, reload_query, script="/sonavel/sonavel"):
    labels = ["Input sinks", "Output sinks", "Informations"]
    lines = [
        DOCTYPE,
        "<html>",
        "  <head>",
        "    <title>Sonavel</title>",
        '    <meta http-equiv="content-type" content="text/html; charset=utf-8">',
        '    <link rel="Stylesheet" type="text/css" href="style.css">',
        '    <link rel="shortcut icon" href="favicon.png">',
        f'    <meta http-equiv="refresh" content="10; URL={script}{reload_query}">',
        "  </head>",
        "",
        "  <body>",
        '    <p class="maintitle">Sonavel v0.10</p>',
        "",
        '    <table class="tabtable">',
        "      <tr>",
    ]
    for n, label in enumerate(labels, 1):
        opener = '        <td class="activetab">' if n == view else "        <td>"
        lines.append(f'{opener}<a href="{script}?TAB00{n}000">{label}</a></td>')
    lines += ["      </tr>", "    </table>", ""]
    return lines


FOOT = [
    "",
    '    <hr class="footerdelimiter">',
    '    <p class="footertext">Sonavel v0.10 &middot; the page refreshes every 10 seconds</p>',
    "  </body>",
    "</html>",
]

CGI_HEADER = ["Content-type: text/html; charset=utf-8", ""]


def volume_cell(code, digits, volume, suffix="", script="/sonavel/sonavel"):
    parts = ['        <td class="tdVol">']
    for step in range(1, 101):
        cls = "vol2" if volume < step else "vol1"
        parts.append(f'<a href="{script}{code}{digits}{step:03d}{suffix}" title="{step}%">'
                     f'<img src="vol.png" class="{cls}"></a>')
    parts.append(f" (Vol: {volume}%)</td>")
    return "".join(parts)


def expand(template, script="/sonavel/sonavel"):
    """Expands the macro lines of an expected page into its exact bytes.

    {{cgi}}                         the CGI header's two lines
    {{head VIEW RELOAD}}            document head and tab bar
    {{foot}}                        the footer
    {{vol CODE DIGITS VOLUME [SUFFIX]}}  one volume cell line
    """
    out = []
    for line in template.split("\n"):
        stripped = line.strip()
        if stripped.startswith("{{") and stripped.endswith("}}"):
            words = stripped[2:-2].split()
            name, args = words[0], words[1:]
            if name == "cgi":
                out += CGI_HEADER
            elif name == "head":
                out += head(int(args[0]), args[1], script)
            elif name == "foot":
                out += FOOT
            elif name == "vol":
                out.append(volume_cell(args[0], args[1], int(args[2]),
                                       args[3] if len(args) > 3 else "", script))
            else:
                raise ValueError(f"unknown macro {name}")
        else:
            out.append(line)
    return "\n".join(out)
