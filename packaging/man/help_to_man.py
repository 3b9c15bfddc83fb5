#!/usr/bin/env python3
"""help_to_man.py CUELESS VERSION OUT: writes the cueless(6) page from the text
that `cueless --help`, `cueless sim --help` and `cueless demo --help` print, so
the page and the help never disagree, and adds the files and the exit statuses. An OUT ending in .gz is compressed, with no time stamp so that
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
    """The help as (description, usage, [(section, [(head, description)])], [footer paragraph])."""
    lines = text.rstrip("\n").split("\n")
    description, usage, sections, footer = [], "", [], []
    entry, paragraph = None, []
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
            (paragraph if usage else description).append(raw.strip())
            entry = None
        elif paragraph:
            footer.append(" ".join(paragraph))
            paragraph = []
    if paragraph:
        footer.append(" ".join(paragraph))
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


# What the help has no room for: where the game keeps its files, and what its exits mean.
FILES = [
    ("$XDG_DATA_HOME/cueless/prefs.json",
     "the records, medals, unlocks and settings (~/.local/share/cueless/prefs.json when "
     "XDG_DATA_HOME is not set); --prefs names another. Removing it resets the game."),
    ("prefs.json.bad, prefs.json.bad.2, ...",
     "a damaged preference file, moved aside beside it, never over an earlier one; the game "
     "then starts from the defaults"),
    ("prefs.json.tmp.XXXXXX",
     "a save in progress; one that a killed save left is removed at the next start"),
    ("/usr/share/doc/cueless/SIM.md",
     "the scenario script's commands, its checks and exit statuses, and the state dump"),
]
EXIT_STATUS = [
    ("0", "the game was closed, or the screenshot, script or replay went through"),
    ("1", "no display to open a window on (try cueless demo), or the game failed"),
    ("2", "a bad command line, an unknown scene, or a script or replay that cannot be read"),
    ("4", "the run went through, but the preferences could not be saved"),
]


def entries(pairs):
    out = []
    for head, text in pairs:
        out += [".TP", f"\\fB{escape(head)}\\fR", line(text)]
    return out


def command_help(title, parsed):
    description, _, sections, _ = parsed
    out = [f".SS {title}", line(description)]
    for _, section_entries in sections:
        for head, text in section_entries:
            if not head.startswith("-h,"):
                out += option(head, text)
    return out


def page(version, game, sim, demo):
    description, usage, sections, footer = game
    sim_usage, demo_usage = sim[1], demo[1]
    title, _, summary = description.partition(": ")
    out = [
        f'.TH CUELESS 6 "" "cueless {version}" "Games"',
        ".SH NAME",
        f"cueless \\- {escape(summary.rstrip('.'))}",
        ".SH SYNOPSIS",
    ]
    for shown in (usage, sim_usage, demo_usage):
        words = shown.split(" ")
        command = [w for w in words if not w.startswith("[") and w.upper() != w]
        out += [f".B {' '.join(command)}", escape(" ".join(words[len(command):])), ".br"]
    out[-1:] = [".SH DESCRIPTION", line(f"{title}: {summary}")]
    notes = [p for p in footer if not p.startswith("Controls: ")]
    controls = [p[len("Controls: "):] for p in footer if p.startswith("Controls: ")]
    for text in notes:
        out += [".PP", line(text)]
    # The window's options first, then the commands with theirs.
    for name, section_entries in sorted(sections, key=lambda s: s[0] == "Commands"):
        out.append(f".SH {name.upper()}")
        for head, text in section_entries:
            out += option(head, text)
    out += command_help("cueless sim", sim) + command_help("cueless demo", demo)
    for text in controls:
        out += [".SH CONTROLS", line(text[:1].upper() + text[1:])]
    out += [".SH FILES"] + entries(FILES)
    out += [".SH EXIT STATUS"] + entries(EXIT_STATUS)
    out += [".SH SEE ALSO", line("The scenario runner's reference: /usr/share/doc/cueless/SIM.md")]
    return "\n".join(out) + "\n"


def main():
    binary, version, output = sys.argv[1:4]
    text = page(version, parse(help_text(binary)), parse(help_text(binary, "sim")),
                parse(help_text(binary, "demo")))
    data = text.encode("utf-8")
    if output.endswith(".gz"):
        data = gzip.compress(data, compresslevel=9, mtime=0)
    with open(output, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
