#!/usr/bin/python3
"""End-to-end tests of the Windows build: the reference host di3vud-host.exe
encodes through di3vud.dll under Wine, so the module works on Windows' own
files and registry. The results are checked on the Linux side by tools that
share no code with the module: ffprobe, mpg123, mutagen and Wine's reg.

    host_encode_wine.py HOST_EXE EXAMPLES_DIR [CONSOLE_CTRL_EXE]

CONSOLE_CTRL_EXE (wx_console_ctrl.exe) presses Ctrl-C on the host's console
for the test of stopping it; without it that test fails.
"""

import math
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import wave

HOST_EXE = ""
EXAMPLES_DIR = ""
CONSOLE_CTRL_EXE = ""
# Where the module keeps its settings: the host's two key names, then the
# component's name.
SETTINGS_KEY = "HKCU\\Software\\Wexa\\di3vud-host\\Ruro RE3 Zurirer"
GENRE_ROCK = 17


def pe_machine(exe):
    """"x64" or "x86", from the machine field of the program's PE header."""
    with open(exe, "rb") as f:
        header = f.read(4096)
    (pe_offset,) = struct.unpack_from("<I", header, 0x3C)
    (machine,) = struct.unpack_from("<H", header, pe_offset + 4)
    name = {0x8664: "x64", 0x14C: "x86"}.get(machine)
    if name is None:
        raise RuntimeError(f"{exe} is no x64 or x86 Windows program (machine {machine:#x})")
    return name


def wine_arch(exe):
    """The Wine architecture for a Windows program: win64 for x64, win32 (a
    32-bit Windows) for x86. WX_WINE_ARCH chooses another, as
    tools/wine-test.sh does."""
    return os.environ.get("WX_WINE_ARCH", {"x64": "win64", "x86": "win32"}[pe_machine(exe)])


class Wine:
    """A fresh Wine prefix for the whole run, made for the architecture of
    the program under test and removed at the end."""

    def __init__(self, arch):
        # One folder holds the prefix and Wine's own temporary files (its
        # server's socket folder among them); it goes at the end.
        self.work = tempfile.mkdtemp(prefix="wine-host-e2e.")
        self.prefix = os.path.join(self.work, "prefix")
        os.mkdir(self.prefix)
        os.mkdir(os.path.join(self.work, "tmp"))
        self.env = dict(os.environ)
        self.env.update({
            "WINEPREFIX": self.prefix,
            "TMPDIR": os.path.join(self.work, "tmp"),
            "WINEDEBUG": "-all",
            # No Mono or Gecko installers; no debugger, so a crash fails the run.
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winedbg.exe=d",
            "WINEARCH": arch,
            # UTF-8 on the Linux side, which Wine turns into the command line
            # of a prefix with the Western ANSI code page 1252. (C.UTF-8 is
            # the one UTF-8 locale that every Debian system has.)
            "LC_ALL": "C.UTF-8",
            "LANG": "C.UTF-8",
        })
        # A persistent server, started apart from the captured output: Wine's
        # background processes then never hold a run's pipes open after it ends.
        subprocess.run(["wineserver", "-p"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        subprocess.run(["wine", "wineboot", "-i"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=300)

    def run(self, args, check=False, stdin=None, raw=False):
        """Exit code, standard output and error of a Windows program; stdin
        (bytes) is its standard input, else it has none. raw keeps standard
        output as bytes."""
        result = subprocess.run(["wine"] + args, env=self.env, capture_output=True, timeout=300,
                                input=stdin, stdin=subprocess.DEVNULL if stdin is None else None)
        out = result.stdout if raw else result.stdout.decode("utf-8", "replace").replace("\r", "")
        err = result.stderr.decode("utf-8", "replace").replace("\r", "")
        if check and result.returncode != 0:
            raise RuntimeError(f"wine {' '.join(args)} exited with {result.returncode}: {err}")
        return result.returncode, out, err

    def close(self):
        # A Wine process that was still starting up may bring a server back
        # and write into the prefix again: repeat until it stays gone.
        for _ in range(5):
            subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, check=False)
            subprocess.run(["wineserver", "-w"], env=self.env, capture_output=True, check=False)
            shutil.rmtree(self.work, ignore_errors=True)
            time.sleep(0.2)
            if not os.path.exists(self.work):
                break


WINE = None


def setUpModule():
    global WINE
    WINE = Wine(wine_arch(HOST_EXE))


def tearDownModule():
    global WINE
    if WINE is not None:
        WINE.close()
        WINE = None


def write_wav(path, rate, channels, seconds, frequency=440.0):
    frames = int(rate * seconds)
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(rate)
        data = bytearray()
        for i in range(frames):
            sample = int(12000 * math.sin(2 * math.pi * frequency * i / rate))
            data += struct.pack("<h", sample) * channels
        out.writeframes(bytes(data))


def write_long_wav(path, seconds):
    """A sine at 44.1 kHz stereo, made by ffmpeg (much faster than write_wav)."""
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", f"sine=f=440:d={seconds}", "-ac", "2",
                    "-ar", "44100", path], check=True)


# Bytes of an earlier MP3 of the user's: a header and a recognisable body.
OLDER = bytes([0xFF, 0xFB, 0x90, 0x64]) + bytes((i * 31 + 7) % 256 for i in range(4000))


def probe(path):
    """ffprobe's view of the first audio stream and the format."""
    result = subprocess.run(
        ["ffprobe", "-v", "error", "-show_entries",
         "stream=codec_name,sample_rate,channels,bit_rate,start_time,duration:format=duration",
         "-of", "default=noprint_wrappers=1", path],
        capture_output=True, text=True, check=False)
    fields = {}
    for line in result.stdout.splitlines():
        key, _, value = line.partition("=")
        fields.setdefault(key, value)
    return result.returncode, result.stderr, fields


class HostEncodeUnderWine(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="host-e2e-wine.")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def encode(self, *args):
        return WINE.run([HOST_EXE, "encode"] + list(args))

    def assert_clean_mp3(self, path, seconds, rate, channels):
        code, err, fields = probe(path)
        self.assertEqual(code, 0, err)
        self.assertEqual(err, "")
        self.assertEqual(fields.get("codec_name"), "mp3")
        self.assertEqual(fields.get("sample_rate"), str(rate))
        self.assertEqual(fields.get("channels"), str(channels))
        start = float(fields["start_time"]) if fields.get("start_time", "N/A") != "N/A" else 0.0
        self.assertAlmostEqual(float(fields["duration"]) - start, seconds, delta=1152.0 / rate)
        # mpg123 notes every junk byte, bad header or resync on stderr.
        decode = subprocess.run(["mpg123", "-t", path], capture_output=True, text=True, check=False)
        self.assertEqual(decode.returncode, 0, decode.stderr)
        for word in ("Note:", "arning", "rror", "Illegal", "resync"):
            self.assertNotIn(word, decode.stderr)
        return fields

    def test_bundled_example_with_tags_in_the_ansi_code_page(self):
        source = os.path.join(EXAMPLES_DIR, "speech-and-pluck.flac")
        code, err, source_fields = probe(source)
        self.assertEqual(code, 0, err)
        out = os.path.join(self.dir, "example.mp3")
        code, stdout, err = self.encode(source, "-o", out, "--title", "Café au lait", "--artist", "Zoë",
                                        "--album", "Ünïcode", "--year", "2024", "--comment", "Wine",
                                        "--genre", "Rock", "--track", "7")
        self.assertEqual(code, 0, err)
        # Standard output is a pipe: it stays empty, the summary goes to stderr.
        self.assertEqual(stdout, "")
        self.assertEqual(len(err.splitlines()), 1, err)
        self.assertIn("example.mp3: ", err)
        rate = int(source_fields["sample_rate"])
        expected_rate = rate if rate in (32000, 44100, 48000) else int(probe(out)[2].get("sample_rate", 0))
        self.assertIn(expected_rate, (32000, 44100, 48000))
        self.assert_clean_mp3(out, float(source_fields["duration"]), expected_rate, 2)

        # The 128 bytes at the end, field by field, in the Western code page.
        with open(out, "rb") as f:
            f.seek(-128, os.SEEK_END)
            tag = f.read()
        self.assertEqual(tag[:3], b"TAG")
        self.assertEqual(tag[3:33], "Café au lait".encode("cp1252").ljust(30, b"\0"))
        self.assertEqual(tag[33:63], "Zoë".encode("cp1252").ljust(30, b"\0"))
        self.assertEqual(tag[63:93], "Ünïcode".encode("cp1252").ljust(30, b"\0"))
        self.assertEqual(tag[93:97], b"2024")
        self.assertEqual(tag[126], 7)
        self.assertEqual(tag[127], GENRE_ROCK)

        # mutagen reads the same texts from the ID3v2.4 tag in front.
        reader = subprocess.run(
            ["/usr/bin/python3", "-c",
             "import sys, mutagen.id3\n"
             "t = mutagen.id3.ID3(sys.argv[1])\n"
             "print(t.version[:2], t['TIT2'], t['TPE1'], t['TALB'], t['TRCK'], t['TCON'], sep='|')",
             out], capture_output=True, text=True, check=False)
        self.assertEqual(reader.returncode, 0, reader.stderr)
        self.assertEqual(reader.stdout.strip(), "(2, 4)|Café au lait|Zoë|Ünïcode|7|Rock")

    def test_input_formats_become_what_the_target_takes(self):
        # (input rate, input channels, rate of the target's format)
        cases = [(44100, 2, 44100), (48000, 1, 48000), (22050, 1, 32000)]
        for rate, channels, target_rate in cases:
            with self.subTest(rate=rate, channels=channels):
                source = os.path.join(self.dir, f"in{rate}.wav")
                write_wav(source, rate, channels, 1.5)
                out = os.path.join(self.dir, f"out{rate}.mp3")
                code, _, err = self.encode(source, "-o", out, "--quality", "7")
                self.assertEqual(code, 0, err)
                # A mono input stays mono.
                self.assert_clean_mp3(out, 1.5, target_rate, channels)

    def test_settings_live_in_the_windows_registry(self):
        try:
            for name, value in (("iCBR", "192"), ("ChannelMode", "3")):
                WINE.run(["reg", "add", SETTINGS_KEY, "/v", name, "/t", "REG_DWORD", "/d", value, "/f"],
                         check=True)
            source = os.path.join(self.dir, "stored.wav")
            write_wav(source, 44100, 2, 1.0)
            out = os.path.join(self.dir, "stored.mp3")
            code, _, err = self.encode(source, "-o", out)
            self.assertEqual(code, 0, err)
            self.assertIn("CBR 192 kbit/s, 44100 Hz mono", err)
            fields = self.assert_clean_mp3(out, 1.0, 44100, 1)
            self.assertEqual(fields.get("bit_rate"), "192000")

            # An encode stores nothing: the key holds the two values as they
            # were, with the run's own options (--cbr) left out.
            code, _, err = self.encode(source, "-o", out, "-y", "--cbr", "160")
            self.assertEqual(code, 0, err)
            code, listing, err = WINE.run(["reg", "query", SETTINGS_KEY])
            self.assertEqual(code, 0, err)
            values = {}
            for line in listing.splitlines():
                parts = line.split()
                if line.startswith(" ") and len(parts) == 3:
                    values[parts[0]] = (parts[1], parts[2])
            self.assertEqual(sorted(values), ["ChannelMode", "iCBR"], listing)
            self.assertEqual(values["iCBR"][0], "REG_DWORD")
            self.assertEqual(int(values["iCBR"][1], 16), 192)
            self.assertEqual(int(values["ChannelMode"][1], 16), 3)
        finally:
            WINE.run(["reg", "delete", SETTINGS_KEY, "/f"])

    def test_failures_give_one_line_and_no_output_file(self):
        source = os.path.join(self.dir, "ok.wav")
        write_wav(source, 44100, 2, 0.5)
        text = os.path.join(self.dir, "text.wav")
        with open(text, "w") as f:
            f.write("this is not audio at all, only text")
        missing_folder_out = os.path.join(self.dir, "no", "such", "folder", "out.mp3")
        cases = [
            ("input that is not audio", [text, "-o", os.path.join(self.dir, "text.mp3")],
             os.path.join(self.dir, "text.mp3")),
            ("output in a missing folder", [source, "-o", missing_folder_out], missing_folder_out),
            ("missing input", [os.path.join(self.dir, "missing.wav"), "-o", os.path.join(self.dir, "m.mp3")],
             os.path.join(self.dir, "m.mp3")),
        ]
        for name, args, out in cases:
            with self.subTest(name):
                code, _, err = self.encode(*args)
                self.assertNotEqual(code, 0)
                self.assertEqual(len(err.strip().splitlines()), 1, err)
                self.assertFalse(os.path.exists(out))


class OutputSafetyUnderWine(unittest.TestCase):
    """Nothing of the user's is lost: an older file is replaced only by a
    complete file and only with consent, and stays byte for byte as it was
    after a failure or Ctrl-C; names outside the ANSI code page work, since
    the host renames the module's plain ASCII temporary file itself."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="host-safety-wine.")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def encode(self, *args, stdin=None, raw=False):
        return WINE.run([HOST_EXE, "encode"] + list(args), stdin=stdin, raw=raw)

    def older(self, path):
        with open(path, "wb") as f:
            f.write(OLDER)
        return path

    def assert_as_it_was(self, path):
        with open(path, "rb") as f:
            self.assertTrue(f.read() == OLDER, f"{path} changed")
        self.assert_no_temporary_files(os.path.dirname(path))

    def assert_no_temporary_files(self, folder):
        self.assertEqual([name for name in os.listdir(folder) if name.endswith(".part")], [])

    def assert_mp3(self, path, seconds):
        code, err, fields = probe(path)
        self.assertEqual(code, 0, err)
        self.assertEqual(fields.get("codec_name"), "mp3")
        start = float(fields["start_time"]) if fields.get("start_time", "N/A") != "N/A" else 0.0
        self.assertAlmostEqual(float(fields["duration"]) - start, seconds, delta=1152.0 / 44100)

    def test_existing_output_is_replaced_only_with_consent(self):
        source = os.path.join(self.dir, "a.wav")
        write_wav(source, 44100, 2, 0.5)
        out = os.path.join(self.dir, "a.mp3")
        # (options, exit code, the message on stderr or None, replaced)
        cases = [
            ([], 4, f"'{out}' exists; replace it with -y (--overwrite), or skip it with -n (--no-overwrite)", False),
            (["-n"], 0, f"'{out}' exists; it is left as it is", False),
            (["-y"], 0, None, True),
        ]
        for options, expected_code, message, replaced in cases:
            with self.subTest(options=options):
                self.older(out)
                code, _, err = self.encode(source, *options)
                self.assertEqual(code, expected_code, err)
                self.assertEqual(len(err.splitlines()), 1, err)
                if message is not None:
                    self.assertEqual(err.strip(), f"di3vud-host: {source}: {message}")
                if replaced:
                    self.assert_mp3(out, 0.5)
                else:
                    self.assert_as_it_was(out)

    def test_failure_after_the_output_was_opened_leaves_the_file_that_was_there(self):
        cut = os.path.join(self.dir, "cut.wav")
        write_wav(cut, 44100, 2, 3.0)
        with open(cut, "r+b") as f:
            f.truncate(44 + 44100 * 4)
        empty = os.path.join(self.dir, "empty.wav")
        write_wav(empty, 44100, 2, 0.0)
        out = os.path.join(self.dir, "song.mp3")
        cases = [
            (cut, "cut.wav: the input is cut short: it ends at 0:01.00, its header declares 0:03.00"),
            (empty, "empty.wav: the input holds no audio"),
        ]
        for source, fragment in cases:
            with self.subTest(fragment):
                self.older(out)
                code, _, err = self.encode(source, "-o", out, "-y")
                self.assertEqual(code, 3, err)  # a damaged input
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertIn(fragment, err)
                self.assert_as_it_was(out)

    def test_outputs_that_would_destroy_an_input_stop_the_run(self):
        a = os.path.join(self.dir, "a.wav")
        write_wav(a, 44100, 2, 0.5)
        os.mkdir(os.path.join(self.dir, "sub"))
        same_input = os.path.join(self.dir, "sub", "..", "a.wav")
        cases = [
            ([a, "-o", a], "would overwrite the input itself"),
            ([a, same_input, "-o", self.dir + "/"], "is also the output of"),
        ]
        for args, fragment in cases:
            with self.subTest(fragment):
                code, _, err = self.encode(*args, "-y")
                self.assertEqual(code, 4, err)  # an output refused
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertIn(fragment, err)
                self.assertEqual(sorted(os.listdir(self.dir)), ["a.wav", "sub"])

    def test_names_outside_the_ansi_code_page(self):
        folder = os.path.join(self.dir, "Пéсня 日本")
        os.mkdir(folder)
        # The input's own name too: its output goes beside it.
        source = os.path.join(folder, "Пéсня 日本.wav")
        write_wav(source, 44100, 2, 0.5)
        code, _, err = self.encode(source)
        self.assertEqual(code, 0, err)
        self.assert_mp3(os.path.join(folder, "Пéсня 日本.mp3"), 0.5)
        for name in ("日本.mp3", "Ж.mp3", "ąę.mp3", "🎵.mp3"):
            for out in (os.path.join(self.dir, name), os.path.join(folder, name)):
                with self.subTest(out):
                    code, _, err = self.encode(source, "-o", out)
                    self.assertEqual(code, 0, err)
                    self.assertTrue(err.startswith(out + ": 0:00.5, "), err)
                    self.assert_mp3(out, 0.5)
        self.assert_no_temporary_files(self.dir)
        self.assert_no_temporary_files(folder)
        self.assertEqual(len(os.listdir(folder)), 6)

    def test_standard_output_and_input(self):
        source = os.path.join(self.dir, "a.wav")
        write_wav(source, 44100, 2, 1.0)
        out = os.path.join(self.dir, "file.mp3")
        code, _, err = self.encode(source, "-o", out)
        self.assertEqual(code, 0, err)
        with open(out, "rb") as f:
            file_bytes = f.read()
        # -o -: the very bytes of the file, and the summary on stderr.
        code, stdout, err = self.encode(source, "-o", "-", raw=True)
        self.assertEqual(code, 0, err)
        self.assertTrue(stdout == file_bytes, f"{len(stdout)} bytes on standard output, {len(file_bytes)} in the file")
        self.assertEqual(err, "standard output: 0:01.0, CBR 128 kbit/s, 44100 Hz stereo\n")
        # Piped into ffprobe, which reads standard input.
        host = subprocess.Popen(["wine", HOST_EXE, "encode", source, "-o", "-"], env=WINE.env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        reader = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=codec_name,channels",
                                 "-of", "default=noprint_wrappers=1", "-"], stdin=host.stdout,
                                capture_output=True, text=True, check=False)
        host.stdout.close()
        self.assertEqual(host.wait(timeout=300), 0)
        self.assertEqual(reader.returncode, 0, reader.stderr)
        self.assertIn("codec_name=mp3", reader.stdout)
        self.assertIn("channels=2", reader.stdout)
        # - as input: the audio comes through a pipe.
        with open(source, "rb") as f:
            audio = f.read()
        piped = os.path.join(self.dir, "piped.mp3")
        code, _, err = self.encode("-", "-o", piped, stdin=audio)
        self.assertEqual(code, 0, err)
        with open(piped, "rb") as f:
            self.assertTrue(f.read() == file_bytes)
        self.assert_no_temporary_files(self.dir)

    def test_ctrl_c_mid_encode_leaves_the_file_that_was_there(self):
        self.assertTrue(CONSOLE_CTRL_EXE, "no wx_console_ctrl.exe given to press Ctrl-C with")
        source = os.path.join(self.dir, "long.wav")
        write_long_wav(source, 40)
        out = os.path.join(self.dir, "song.mp3")
        self.older(out)
        # Ctrl-C once the temporary file has frames in it: the console's
        # control handler stops the encode, and the host cleans up.
        code, _, err = WINE.run([CONSOLE_CTRL_EXE, self.dir, ".part", HOST_EXE, "encode", source, "-o", out, "-y",
                                 "--quality", "0"])
        self.assertEqual(code, 130, err)
        self.assertEqual(err.strip().splitlines()[-1],
                         f"di3vud-host: interrupted (Ctrl-C): not written: {source}; "
                         "every file that was there is as it was")
        self.assert_as_it_was(out)


    def test_sigterm_ends_the_host_without_touching_the_file_that_was_there(self):
        # Wine ends a Windows program on SIGTERM as Windows ends one from
        # outside: no handler runs, so the temporary file may stay, but the
        # older file is never touched.
        source = os.path.join(self.dir, "long.wav")
        write_long_wav(source, 40)
        out = self.older(os.path.join(self.dir, "song.mp3"))
        host = subprocess.Popen(["wine", HOST_EXE, "encode", source, "-o", out, "-y", "--quality", "0"],
                                env=WINE.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            deadline = time.time() + 60
            while time.time() < deadline and host.poll() is None and not any(
                    name.endswith(".part") and os.path.getsize(os.path.join(self.dir, name)) > 4096
                    for name in os.listdir(self.dir)):
                time.sleep(0.01)
            self.assertIsNone(host.poll(), "the host ended before it could be stopped")
            host.send_signal(signal.SIGTERM)
            self.assertNotEqual(host.wait(timeout=60), 0)
        finally:
            if host.poll() is None:
                host.kill()
                host.wait()
        with open(out, "rb") as f:
            self.assertTrue(f.read() == OLDER, "the older file changed")

    def test_full_file_system_leaves_the_file_that_was_there(self):
        # A file system of 256 kB: mounting one needs root (as in CI).
        mount = os.path.join(self.dir, "mount")
        os.mkdir(mount)
        if os.geteuid() != 0 or shutil.which("mount") is None or subprocess.run(
                ["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", mount], capture_output=True).returncode != 0:
            self.skipTest("no right to mount a file system here")
        try:
            source = os.path.join(self.dir, "ten.wav")
            write_long_wav(source, 30)
            out = self.older(os.path.join(mount, "song.mp3"))
            code, _, err = self.encode(source, "-o", out, "-y")
            self.assertEqual(code, 4, err)  # an output that failed
            self.assertEqual(len(err.splitlines()), 1, err)
            self.assertIn(f"cannot write to output file '{out}': the disk is full", err)
            self.assert_as_it_was(out)
        finally:
            subprocess.run(["umount", mount], check=False)

def main():
    global HOST_EXE, EXAMPLES_DIR, CONSOLE_CTRL_EXE
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    HOST_EXE, EXAMPLES_DIR = sys.argv[1], sys.argv[2]
    CONSOLE_CTRL_EXE = sys.argv[3] if len(sys.argv) == 4 else ""
    return run_tests(("wine", "wineserver", "ffprobe", "mpg123", "ffmpeg"), tearDownModule)


def run_tests(tools, tear_down):
    """Runs the calling script's tests once every tool is on PATH; tear_down
    removes the Wine prefixes also when a stop from outside (ctest's timeout)
    ends the run. 0 when tests ran and all passed."""
    for tool in tools:
        if shutil.which(tool) is None:
            print(f"{tool} is not installed", file=sys.stderr)
            return 1

    def stop(signum, frame):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, stop)
    try:
        program = unittest.main(argv=[sys.argv[0], "-v"], exit=False)
    finally:
        tear_down()
    result = program.result
    return 0 if result.wasSuccessful() and result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
