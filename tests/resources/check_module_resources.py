#!/usr/bin/python3
"""Checks that a Windows module holds exactly the resources of a .res file:
every resource of the PE file's resource directory (type, name, language and
bytes) is one of the .res file's, and every one of the .res file's is in the
module. The Linux build embeds the same .res file in di3vud.so, where
resource_identity_tests finds each of its resources through the stand-in.

Usage: check_module_resources.py MODULE RES [MODULE RES]...
Prints one line per pair, and one per difference; exits with 1 on any.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from resfiles import ResourceError, describe, read_pe, read_res  # noqa: E402


def key(resource):
    type_, name, language, _ = resource
    return (repr(type_), repr(name), language)


def compare(module_path, res_path):
    """The differences between the module's resources and the file's, as lines."""
    module = read_pe(module_path)
    compiled = read_res(res_path)
    faults = []
    for what, resources in (("module", module), ("res", compiled)):
        keys = [key(r) for r in resources]
        for k in sorted(set(k for k in keys if keys.count(k) > 1)):
            faults.append("%s: %s appears more than once" % (what, k))
    in_module = {key(r): r for r in module}
    in_res = {key(r): r for r in compiled}
    for k in sorted(set(in_module) | set(in_res)):
        if k not in in_res:
            faults.append("only in the module: %s" % describe(in_module[k]))
        elif k not in in_module:
            faults.append("only in the .res file: %s" % describe(in_res[k]))
        elif in_module[k][3] != in_res[k][3]:
            faults.append("bytes differ: module %s, .res %s" % (describe(in_module[k]), describe(in_res[k])))
    if not compiled:
        faults.append("the .res file holds no resources")
    return len(module), faults


def main(argv):
    if len(argv) < 3 or len(argv) % 2 != 1:
        sys.stderr.write(__doc__)
        return 2
    failed = False
    for module_path, res_path in zip(argv[1::2], argv[2::2]):
        try:
            count, faults = compare(module_path, res_path)
        except (OSError, ResourceError) as e:
            count, faults = 0, ["cannot be read: %s" % e]
        for fault in faults:
            print("%s: %s" % (os.path.basename(module_path), fault))
        if faults:
            failed = True
        else:
            print("%s: %d resources, each the same as in %s" % (os.path.basename(module_path), count,
                                                                 os.path.basename(res_path)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
