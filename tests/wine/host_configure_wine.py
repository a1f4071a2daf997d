#!/usr/bin/python3
"""The Windows build's `di3vud-host configure --set` under Wine (with a
display): the real user32 dialog of di3vud.dll is worked as a user would, and
what OK stored is read back with Wine's own reg.

    host_configure_wine.py HOST_EXE
"""

import glob
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import host_encode_wine as common  # noqa: E402  (the Wine prefix and its tools)


def stored_values():
    """The module's stored settings: value name -> number."""
    code, listing, err = common.WINE.run(["reg", "query", common.SETTINGS_KEY])
    if code != 0:
        return {}
    values = {}
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] == "REG_DWORD":
            values[fields[0]] = int(fields[2], 16)
    return values


class HostConfigureUnderWine(unittest.TestCase):
    def configure(self, *sets):
        args = [common.HOST_EXE, "configure"]
        for value in sets:
            args += ["--set", value]
        return common.WINE.run(args)

    def test_set_works_the_real_dialog_and_ok_stores_the_values(self):
        cases = [
            (["quality=2", "bitrate=cbr:192", "mode=joint"],
             ["quality=2", "bitrate=cbr:192", "mode=joint"],
             {"iQuality": 2, "eBitrateMode": 0, "iCBR": 192, "ChannelMode": 1}),
            (["bitrate=vbr:3", "crc=on", "padding=adjust"],
             ["bitrate=vbr:3", "crc=on", "padding=adjust", "quality=2"],
             {"eBitrateMode": 1, "iVBR": 3, "bWriteCRC": 1, "ePaddingType": 2, "iQuality": 2}),
        ]
        for sets, lines, values in cases:
            with self.subTest(sets=sets):
                code, out, err = self.configure(*sets)
                self.assertEqual(code, 0, err)
                for line in lines:
                    self.assertIn(line + "\n", out)
                stored = stored_values()
                for name, value in values.items():
                    self.assertEqual(stored.get(name), value, name)

    def test_a_save_is_read_back_under_the_lock_in_local_app_data(self):
        code, out, err = self.configure("quality=7", "bitrate=vbr:4", "mode=mono")
        self.assertEqual(code, 0, err)
        self.assertEqual(err, "")
        for line in ["quality=7", "bitrate=vbr:4", "mode=mono"]:
            self.assertIn(line + "\n", out)
        self.assertEqual(stored_values().get("iQuality"), 7)
        code, out, err = common.WINE.run([common.HOST_EXE, "settings"])
        self.assertEqual(code, 0, err)
        self.assertIn("quality 7 ", out)
        self.assertIn("stored in the registry, HKEY_CURRENT_USER\\Software\\Wexa\\di3vud-host", out)
        code, out, err = common.WINE.run([common.HOST_EXE, "settings", "--reset"])
        self.assertEqual(code, 0, err)
        self.assertEqual(stored_values().get("iQuality"), 5)
        locks = glob.glob(os.path.join(common.WINE.prefix, "drive_c", "users", "*", "AppData", "Local", "Wexa",
                                       "di3vud-host", "settings.lock"))
        self.assertEqual(len(locks), 1, locks)

    def test_a_value_the_dialog_lacks_cancels_and_stores_nothing_new(self):
        self.assertEqual(self.configure("quality=4")[0], 0)
        before = stored_values()
        code, out, err = self.configure("quality=1", "bitrate=cbr:193")
        self.assertEqual(code, 2)  # a value the dialog does not offer is a wrong command line
        self.assertEqual(out, "")
        self.assertEqual(err.count("\n"), 1, err)
        self.assertIn("offers no constant bitrate 193", err)
        self.assertEqual(stored_values(), before)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    common.HOST_EXE = sys.argv[1]
    sys.argv = sys.argv[:1]
    common.setUpModule()
    return common.run_tests(("wine", "wineserver"), common.tearDownModule)


if __name__ == "__main__":
    sys.exit(main())
