#!/usr/bin/env python3
"""Writes docs/dialogs/README.md from the results of tools/dialog-pictures.sh.

    dialog-pictures-page.py WORK OUT CODE...

WORK holds one folder per language code with wider.tsv (dialog, control id,
class, text width, room, text) and the terminal screens terminal-*.txt; OUT
holds the pictures CODE-settings.png, CODE-settings-expanded.png and
CODE-about.png.
"""

import os
import sys

NAMES = {
    "enu": "English", "cht": "Chinese (Traditional)", "csy": "Czech", "dan": "Danish", "deu": "German",
    "ell": "Greek", "esp": "Spanish (traditional sort)", "fin": "Finnish", "fra": "French",
    "hun": "Hungarian", "ita": "Italian", "jpn": "Japanese", "kor": "Korean", "nld": "Dutch",
    "nor": "Norwegian", "plk": "Polish", "ptb": "Portuguese (Brazil)", "rus": "Russian", "sky": "Slovak",
    "sve": "Swedish", "tha": "Thai", "trk": "Turkish", "slv": "Slovenian", "chs": "Chinese (Simplified)",
    "ptg": "Portuguese (Portugal)", "esl": "Spanish (modern sort)",
}

DIALOGS = {"settings": "settings, collapsed", "settings-expanded": "settings, expanded", "about": "about box"}

TERMINAL = [
    ("collapsed", "`di3vud-host configure` as it opens (the focus, on the quality list, is in reverse video)"),
    ("expanded", "after Tab five times and Space on \"Expert >>\""),
    ("list", "F4 opens the focused list"),
    ("about", "`di3vud-host about`"),
]


def read_rows(path):
    rows = []
    if not os.path.exists(path):
        return rows
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 6:
                rows.append(fields)
    return rows


def cell(text):
    return text.replace("|", "\\|")


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    work, out, codes = argv[1], argv[2], argv[3:]
    lines = [
        "# The dialogs in pictures",
        "",
        "Made by `tools/dialog-pictures.sh` (not part of the test suite): the real `di3vud.dll`",
        "under Wine on a virtual X display, one Wine prefix and one locale per language so that",
        "the ANSI code page is the language's, each dialog's window DC copied with `BitBlt`; and the",
        "reference host's terminal front end on Linux, read from an 80 x 24 `tmux` terminal.",
        "Wine draws with the fonts it finds (Liberation, DejaVu, WenQuanYi Micro Hei, Loma), not",
        "Windows' own, so widths differ a little from Windows.",
        "",
        "## On a terminal (Linux)",
        "",
        "One cell stands for 4 x 8 dialog units. `[x]` `[-]` `[ ]` are check boxes (checked,",
        "mixed, clear), `(*)` `( )` radio buttons, `[ ... ]` push buttons, `< ... >` the default",
        "button, `[ ... v]` drop-down lists. The focused control is in reverse video and disabled",
        "ones are dim (not visible in the text below). The settings dialog is 82 cells wide: on an",
        "80-column terminal it is compressed sideways (a cell then stands for a little more than",
        "4 units), so that everything stays on screen; texts longer than their room lose their ends.",
        "",
    ]
    for name, caption in TERMINAL:
        path = os.path.join(work, "terminal-%s.txt" % name)
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            screen = [line.rstrip() for line in f.read().split("\n")]
        while screen and not screen[-1]:
            screen.pop()
        while screen and not screen[0]:
            screen.pop(0)
        lines += [caption + ":", "", "```"] + screen + ["```", ""]
    lines += [
        "## Under Wine, in every language",
        "",
        "Below each language's pictures: every control whose text is wider than the room the",
        "control gives it, measured with `GetTextExtentPoint32` in the control's font (for a",
        "static text that breaks into lines: the text is higher than the control; the room is",
        "then the width times the lines that fit). Pixels. The texts and the template are the",
        "module's own, so this is a report, not a test.",
        "",
    ]
    for code in codes:
        lines += ["### %s (%s)" % (NAMES.get(code, code), code), ""]
        for picture, caption in DIALOGS.items():
            lines.append("![%s, %s](%s-%s.png)" % (NAMES.get(code, code), caption, code, picture))
        lines.append("")
        rows = read_rows(os.path.join(work, code, "wider.tsv"))
        if not rows:
            lines += ["Every text fits its control.", ""]
            continue
        lines += ["| dialog | control | class | text width | room | text |", "|---|---|---|---|---|---|"]
        # A control of the collapsed settings dialog is measured again expanded.
        seen = set()
        for row in rows:
            dialog, control, klass, width, room, text = row
            key = (dialog.split("-")[0], control, text)
            if key in seen:
                continue
            seen.add(key)
            lines.append("| %s | %s | %s | %s | %s | %s |" % (dialog, control, klass, width, room, cell(text)))
        lines.append("")
    with open(os.path.join(out, "README.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
