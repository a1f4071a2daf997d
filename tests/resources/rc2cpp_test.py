#!/usr/bin/python3
"""rc2cpp.py against windres: both compile the same scripts to the same
resources (type, name, language and bytes); and rc2cpp's faults.

WX_WINDRES names the windres program (the windres comparisons are skipped
without it); WX_RES_DIR the build folder that holds the generated text table,
for the module's own script.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import rc2cpp  # noqa: E402

FIXTURE = os.path.join(HERE, "fixture", "sample.rc")
MODULE_SCRIPT = os.path.join(ROOT, "DodizAvuvodOza", "plugins", "di3vud", "resources", "di3vud.rc")
WINDRES = os.environ.get("WX_WINDRES") or shutil.which("x86_64-w64-mingw32-windres")


def read_res(path):
    """The resources of a .res file as (type, name, language, bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    resources = []
    pos = 0

    def read_id(p):
        if data[p:p + 2] == b"\xff\xff":
            return int.from_bytes(data[p + 2:p + 4], "little"), p + 4
        end = p
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[p:end].decode("utf-16-le"), end + 2

    while pos < len(data):
        size = int.from_bytes(data[pos:pos + 4], "little")
        header_size = int.from_bytes(data[pos + 4:pos + 8], "little")
        type_, p = read_id(pos + 8)
        name, p = read_id(p)
        p = (p + 3) & ~3
        language = int.from_bytes(data[p + 6:p + 8], "little")
        body = data[pos + header_size:pos + header_size + size]
        if (type_, name) != (0, 0):  # the empty entry that opens every .res file
            resources.append((type_, name, language, body))
        pos = (pos + header_size + size + 3) & ~3
    return sorted(resources, key=repr)


def compile_with_rc2cpp(script, include_dirs):
    parser, _ = rc2cpp.compile_script(script, include_dirs)
    return sorted(((r.type, r.name, r.language, r.data) for r in parser.resources), key=repr)


def compile_with_windres(script, include_dirs):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.res")
        args = [WINDRES] + ["-I" + os.path.abspath(d) for d in include_dirs] + [script, "-O", "res", "-o", out]
        subprocess.run(args, check=True, cwd=os.path.dirname(script))
        return read_res(out)


@unittest.skipIf(WINDRES is None, "windres is not installed")
class SameAsWindres(unittest.TestCase):
    def test_fixture_script(self):
        ours = compile_with_rc2cpp(FIXTURE, [])
        self.assertEqual(ours, compile_with_windres(FIXTURE, []))
        # The string blocks that the fixture spreads its ids over: 1, 2, 3 and 4096.
        self.assertEqual(sorted(name for type_, name, _, _ in ours if type_ == 6), [1, 2, 3, 4096])

    @unittest.skipIf(not os.environ.get("WX_RES_DIR"), "WX_RES_DIR is not set")
    def test_module_script(self):
        include_dirs = [os.environ["WX_RES_DIR"]]
        ours = compile_with_rc2cpp(MODULE_SCRIPT, include_dirs)
        self.assertEqual(ours, compile_with_windres(MODULE_SCRIPT, include_dirs))
        self.assertIn("NLSDATA", [type_ for type_, _, _, _ in ours])


class Faults(unittest.TestCase):
    def compile_text(self, text, files=None):
        with tempfile.TemporaryDirectory() as tmp:
            for name, content in (files or {}).items():
                with open(os.path.join(tmp, name), "wb") as f:
                    f.write(content)
            script = os.path.join(tmp, "t.rc")
            with open(script, "w", encoding="utf-8") as f:
                f.write(text)
            return compile_with_rc2cpp(script, [])

    def assertFault(self, text, message, files=None):
        with self.assertRaises(rc2cpp.RcError) as caught:
            self.compile_text(text, files)
        self.assertIn(message, str(caught.exception))
        self.assertIn("t.rc:", str(caught.exception))

    def test_faults_name_the_line(self):
        self.assertFault('\n1 DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\n', "DIALOGEX resources are not supported")
        self.assertFault('#include "missing.h"\n', 'included file "missing.h" not found')
        self.assertFault('1 DATA "missing.bin"\n', 'resource file "missing.bin" not found')
        self.assertFault('STRINGTABLE\nBEGIN\n1 "a"\n1 "b"\nEND\n', "string id 1 defined twice")
        self.assertFault('STRINGTABLE\nBEGIN\n70000 "a"\nEND\n', "outside 0..65535")
        self.assertFault('STRINGTABLE\nBEGIN\n1 "a"\n', "unexpected end of the script")
        self.assertFault('#if 1\n#endif\n', "#if is not supported")
        self.assertFault('#include <unknown.h>\n', "system header <unknown.h> is not known")
        self.assertFault('1 DATA "a.bin"\n1 data "a.bin"\n', "defined twice", {"a.bin": b"x"})

    def test_names_and_types_are_stored_in_capitals(self):
        resources = self.compile_text('blob custom "a.bin"\n', {"a.bin": b"xy"})
        self.assertEqual(resources, [("CUSTOM", "BLOB", 0x0409, b"xy")])


class GeneratedSource(unittest.TestCase):
    def test_holds_every_byte_and_registers_them(self):
        parser, _ = rc2cpp.compile_script(FIXTURE, [])
        source = rc2cpp.generate(parser.resources, "sample.rc")
        self.assertIn("WinstandRegisterResources(", source)
        self.assertIn("WinstandUnregisterResources(", source)
        self.assertIn('{"TESTDATA", 0, nullptr, 1005, 0x0409,', source)
        self.assertIn('{nullptr, 300, "GREETING", 0, 0x0409,', source)
        total = sum(len(r.data) for r in parser.resources)
        self.assertEqual(len(re.findall(r"\b0x[0-9a-f]{2},", source)), total)


if __name__ == "__main__":
    unittest.main()
