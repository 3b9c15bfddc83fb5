#!/usr/bin/env python3
"""help_to_man.py CUELESS VERSION OUT: writes the cueless(6) page from the text
that `cueless --help` and `cueless sim --help` print, so the page and the help
never disagree. An OUT ending in .gz is compressed, with no time stamp so that
builds of one source give one file."""
import gzip
import re
import subprocess
import sys

CONSTRAINT = re.compile(r"\s+(Excludes|Needs):\s+(\S+(?:\s+--?\S+)*)")


def escape(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return re.sub(r"`([^`]+)`", r"\\fB\1\\fR", text)


def line(text):
    text = escape(text)
    return "\\&" + text if text[:1] in (".", "'") else text


def help_text(binary, *args):
    return subprocess.run([binary, *args, "--help"], check=True, capture_output=True, text=True).stdout


def parse(text):
    """The help as (description, usage, [(section, [(head, description)])], footer)."""
    lines = text.rstrip("\n").split("\n")
    description, usage, sections, footer = [], "", [], []
    entry = None
    for raw in lines:
        if raw.startswith("Usage: "):
            usage = raw[len("Usage: "):]
        elif re.fullmatch(r"[A-Z][A-Za-z ]*:", raw):
            sections.append((raw[:-1], []))
        elif raw.startswith("  ") and not raw.startswith("   ") and sections:
            parts = re.split(r"\s{2,}", raw.strip(), maxsplit=1)
            entry = [parts[0], parts[1] if len(parts) > 1 else ""]
            sections[-1][1].append(entry)
        elif raw.startswith("   ") and entry is not None:
            entry[1] = (entry[1] + " " + raw.strip()).strip()
        elif raw.strip():
            (footer if usage else description).append(raw.strip())
            entry = None
    return " ".join(description), usage, sections, footer


def option(head, text):
    constraints = [f"{kind.lower()} {names}" for kind, names in CONSTRAINT.findall(head)]
    head = CONSTRAINT.sub("", head)
    names, _, kind = head.partition(" ")
    shown = ", ".join(f"\\fB{escape(n)}\\fR" for n in names.split(","))
    if kind:
        shown += f" \\fI{escape(kind)}\\fR"
    out = [".TP", shown, line(text)]
    if constraints:
        out.append(line(f"({'; '.join(constraints)})"))
    return out


def page(version, game, sim):
    description, usage, sections, footer = game
    sim_description, sim_usage, sim_sections, _ = sim
    title, _, summary = description.partition(": ")
    out = [
        f'.TH CUELESS 6 "" "cueless {version}" "Games"',
        ".SH NAME",
        f"cueless \\- {escape(summary.rstrip('.'))}",
        ".SH SYNOPSIS",
        f".B {usage.split(' ')[0]}",
        escape(usage.split(" ", 1)[1]),
        ".br",
        f".B {sim_usage.split(' ')[0]} {sim_usage.split(' ')[1]}",
        escape(sim_usage.split(" ", 2)[2]),
        ".SH DESCRIPTION",
        line(f"{title}: {summary}"),
    ]
    for text in footer:
        out += [".PP", line(text)]
    for name, entries in sections:
        out.append(f".SH {name.upper()}")
        for head, text in entries:
            out += option(head, text)
    out += [".SH SIM", line(sim_description)]
    for name, entries in sim_sections:
        out.append(f".SS {name}")
        for head, text in entries:
            out += option(head, text)
    return "\n".join(out) + "\n"


def main():
    binary, version, output = sys.argv[1:4]
    text = page(version, parse(help_text(binary)), parse(help_text(binary, "sim")))
    data = text.encode("utf-8")
    if output.endswith(".gz"):
        data = gzip.compress(data, compresslevel=9, mtime=0)
    with open(output, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
