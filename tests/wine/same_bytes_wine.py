#!/usr/bin/python3
"""The reference host of both Windows architectures writes the same bytes:
this build's di3vud-host.exe and the other architecture's (x86 and x64, each
with its own di3vud.dll beside it) encode the same inputs with the same
options under Wine, each in a fresh prefix of its own architecture, and the
MP3 files must be identical. The 32-bit build does its floating point in SSE2
registers as the 64-bit one does; with the x87 unit the frames differ.

    same_bytes_wine.py HOST_EXE OTHER_HOST_EXE EXAMPLES_DIR
"""

import os
import shutil
import sys
import tempfile
import unittest

from host_encode_wine import Wine, pe_machine, run_tests, wine_arch, write_wav

HOSTS = []
EXAMPLES_DIR = ""
WINES = []


def setUpModule():
    for host in HOSTS:
        WINES.append(Wine(wine_arch(host)))


def tearDownModule():
    while WINES:
        WINES.pop().close()


class SameBytesOnBothArchitectures(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="same-bytes-wine.")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def test_hosts_are_of_two_architectures(self):
        self.assertEqual(sorted(pe_machine(host) for host in HOSTS), ["x64", "x86"])

    def test_the_same_input_gives_the_same_file(self):
        example = os.path.join(EXAMPLES_DIR, "speech-and-pluck.flac")
        # Mono at a rate the target does not take: resampled and spread to
        # two channels by the host before the module sees it.
        resampled = os.path.join(self.dir, "mono22050.wav")
        write_wav(resampled, 22050, 1, 1.5, frequency=523.25)
        stereo = os.path.join(self.dir, "stereo48000.wav")
        write_wav(stereo, 48000, 2, 1.5, frequency=330.0)
        # (name, input, options)
        cases = [
            ("the bundled example with tags", example,
             ["--title", "Speech and pluck", "--artist", "di3vud", "--track", "1"]),
            ("the example at VBR in joint stereo", example, ["--vbr", "2", "--mode", "joint"]),
            ("the example at the best quality", example, ["--quality", "0", "--cbr", "320"]),
            ("resampled mono", resampled, ["--quality", "7"]),
            ("48 kHz stereo with header bits", stereo, ["--crc", "--copyright", "--mode", "stereo"]),
        ]
        for index, (name, source, options) in enumerate(cases):
            with self.subTest(name):
                outputs = []
                for host, wine in zip(HOSTS, WINES):
                    out = os.path.join(self.dir, f"case{index}-{pe_machine(host)}.mp3")
                    code, _, err = wine.run([host, "encode", source, "-o", out] + options)
                    self.assertEqual(code, 0, f"{pe_machine(host)} host: {err}")
                    with open(out, "rb") as f:
                        outputs.append(f.read())
                self.assertGreater(len(outputs[0]), 128)
                if outputs[0] != outputs[1]:
                    first = next((i for i, (a, b) in enumerate(zip(*outputs)) if a != b), min(map(len, outputs)))
                    self.fail(f"{len(outputs[0])} and {len(outputs[1])} bytes, first difference at byte {first}")


def main():
    global HOSTS, EXAMPLES_DIR
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    HOSTS, EXAMPLES_DIR = sys.argv[1:3], sys.argv[3]
    return run_tests(("wine", "wineserver"), tearDownModule)


if __name__ == "__main__":
    sys.exit(main())
