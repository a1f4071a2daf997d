#!/usr/bin/python3
"""nlsgen.py: the exact bytes of a small table, and every fault of a source
stopping the build with a message that names the file, the entry and the
character."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.normpath(os.path.join(HERE, "..", "..", "tools"))
NLSGEN = os.path.join(TOOLS, "nlsgen.py")
sys.path.insert(0, TOOLS)
from nlslanguages import DEFAULT_FOLDER, read_languages  # noqa: E402

CODES = [code for code, _ in read_languages()]


def entry_lines(texts):
    return "".join(("%d %s\n" % (n, texts[n])) if texts.get(n) else "%d\n" % n for n in range(1, 45))


class NlsGen(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.output = os.path.join(self.dir, "out", "table.bin")
        shutil.copy(os.path.join(DEFAULT_FOLDER, "languages.txt"), self.dir)
        for code in CODES:
            self.write(code, "# %s\n\n" % code + entry_lines({}))

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, code, text):
        with open(os.path.join(self.dir, code + ".txt"), "w", encoding="utf-8", newline="") as f:
            f.write(text)

    def run_nlsgen(self):
        return subprocess.run([sys.executable, NLSGEN, self.dir, self.output], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, check=False)

    def assertFails(self, *expected):
        result = self.run_nlsgen()
        self.assertEqual(result.returncode, 1, result.stderr)
        for text in expected:
            self.assertIn(text, result.stderr)
        self.assertFalse(os.path.exists(self.output))

    def test_table_bytes(self):
        self.write("enu", entry_lines({10: "Cancel", 39: " (good/fast)"}))
        self.write("deu", "# German\n" + entry_lines({10: "Abbrechen ä", 39: " (gut/schnell)"}))
        self.write("jpn", entry_lines({10: "キャンセル"}))
        self.write("esl", entry_lines({44: "Estéreo conjunto"}))
        result = self.run_nlsgen()
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(self.output, "rb") as f:
            table = f.read()
        empty_entries = lambda numbers: b"".join(b"%d\0\r\n" % n for n in numbers)
        self.assertTrue(table.startswith(b"[enu]\0\r\n" + empty_entries(range(1, 10)) + b"10 Cancel\0\r\n"))
        self.assertIn(b"\r\n39  (good/fast)\0\r\n40\0\r\n", table)
        self.assertIn(b"\r\n44\0\r\n\n[cht]\0\r\n1\0\r\n", table)
        self.assertIn(b"[deu]\0\r\n" + empty_entries(range(1, 10)) + b"10 Abbrechen \xe4\0\r\n", table)
        self.assertIn(b"\n[jpn]\0\r\n" + empty_entries(range(1, 10)) + b"10 \x83L\x83\x83\x83\x93\x83Z\x83\x8b\0\r\n",
                      table)
        self.assertTrue(table.endswith(b"\n[esl]\0\r\n" + empty_entries(range(1, 44)) +
                                       b"44 Est\xe9reo conjunto\0\r\n"))
        # 26 headers and 26 x 44 entry lines, each ending in NUL CR LF, and 25 separating LFs.
        self.assertEqual(table.count(b"\0\r\n"), 26 * 45)
        self.assertEqual(table.count(b"\r\n\n"), 25)

    def test_text_outside_the_code_page(self):
        self.write("deu", entry_lines({15: "Abbrechen ł"}))
        self.write("rus", entry_lines({12: "Режим ä"}))
        self.assertFails("deu.txt: entry 15: not representable in code page 1252: 'ł' (U+0142)",
                         "rus.txt: entry 12: not representable in code page 1251: 'ä' (U+00E4)")

    def test_forbidden_characters_and_trailing_blanks(self):
        self.write("fra", entry_lines({12: "Mode\tcanal", 13: "a\\b", 14: "OK "}))
        self.write("ita", entry_lines({}).replace("15\n", "15 \n"))
        self.write("nld", entry_lines({}).replace("16\n", "16 x\r\n"))
        self.assertFails("fra.txt:12: entry 12: text holds a forbidden character: '\\t' (U+0009) TAB",
                         "fra.txt:13: entry 13: text holds a forbidden character: '\\\\' (U+005C) backslash",
                         "fra.txt:14: entry 14: trailing blanks", "ita.txt:15: entry 15: trailing blanks",
                         "nld.txt:16: entry 16: text holds a forbidden character: '\\r' (U+000D) CR")

    def test_numbering(self):
        lines = entry_lines({}).split("\n")
        self.write("dan", "\n".join(lines[:4] + lines[5:]))                 # 5 missing
        self.write("fin", "\n".join(lines[:5] + [lines[4]] + lines[5:]))    # 5 twice
        self.write("hun", "\n".join(lines[:4] + [lines[5], lines[4]] + lines[6:]))  # 6 before 5
        self.write("plk", entry_lines({}) + "45 more\n")
        self.write("sky", "\n".join(lines[:40]))                            # 41 to 44 missing
        self.write("sve", entry_lines({}) + "Text without a number\n")
        self.assertFails("dan.txt:5: entry 6: entries missing before it: 5",
                         "fin.txt:6: entry 5: duplicated",
                         "hun.txt:6: entry 5: out of order (after entry 6)",
                         "plk.txt:45: entry 45: number outside 1..44",
                         "sky.txt: entries missing at the end: 41, 42, 43, 44",
                         "sve.txt:45: not an entry line")

    def test_double_byte_character_that_would_read_as_an_escape(self):
        # In code page 932 "表" is 0x95 0x5C: with an "n" after it the table
        # would hold the bytes of the escape \n.
        self.write("jpn", entry_lines({18: "表n"}))
        self.assertFails("jpn.txt: entry 18: in code page 932 a byte 0x5C followed by 'n'")

    def test_missing_file_and_stale_output(self):
        os.makedirs(os.path.dirname(self.output))
        with open(self.output, "wb") as f:
            f.write(b"stale")
        os.unlink(os.path.join(self.dir, "tha.txt"))
        self.assertFails("tha.txt: cannot be read")


if __name__ == "__main__":
    unittest.main()
