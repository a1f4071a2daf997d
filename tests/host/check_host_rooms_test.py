#!/usr/bin/python3
"""The room check on the host as it is, and on copies of it with an include
planted where a room may not reach: a lower room into a higher one, one room
across into another that it does not build on, a header by its bare name, and
a file outside every room.

    check_host_rooms_test.py CHECK_SCRIPT HOST_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = ""
HOST = ""


def run_check(host_dir):
    return subprocess.run([sys.executable, CHECK, host_dir], capture_output=True, text=True)


class HostRoomsTest(unittest.TestCase):
    def test_the_host_keeps_to_its_rooms(self):
        result = run_check(HOST)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("platform/  uses no other room", result.stdout)

    def test_planted_includes_fail_and_are_named(self):
        cases = [
            # (file, text appended, what the message must say)
            ("platform/Text.cpp", '#include "cli/EncodeJob.h"\n', 'platform/ includes "cli/EncodeJob.h" of cli/'),
            ("report/Progress.cpp", '#include "module/Module.h"\n', 'report/ includes "module/Module.h" of module/'),
            ("tags/TagSet.cpp", '#include "input/SoundFile.h"\n', 'tags/ includes "input/SoundFile.h" of input/'),
            ("dialogs/DialogScreen.cpp", '#include "output/SafeOutput.h"\n', "which dialogs/ may not use"),
            ("output/OutputName.cpp", '#include "Module.h"\n', 'name it by its room, "module/Module.h"'),
            ("Stray.cpp", "int iStray;\n", "Stray.cpp: lies in no room"),
        ]
        for relative, planted, expected in cases:
            with self.subTest(relative=relative), tempfile.TemporaryDirectory() as scratch:
                copy = os.path.join(scratch, "host")
                shutil.copytree(HOST, copy, ignore=shutil.ignore_patterns("share"))
                with open(os.path.join(copy, relative), "a", encoding="utf-8") as f:
                    f.write(planted)
                result = run_check(copy)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(expected, result.stdout)
                self.assertEqual(len(result.stdout.splitlines()), 1, result.stdout)


if __name__ == "__main__":
    CHECK, HOST = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
