"""Readers of compiled resources, for the checks: the records of a .res file
(as windres -O res and rc.exe write it) and the resource directory of a PE
file (a DLL or EXE). Both give a list of (type, name, language, bytes), a type
or name being a number or a name. They share no code with the stand-in's own
reader in C++, so a check built on them is independent of it.
"""

import struct


class ResourceError(Exception):
    pass


def _need(data, offset, size, what):
    if offset < 0 or size < 0 or offset + size > len(data):
        raise ResourceError("%s at offset %d runs past the end (%d bytes)" % (what, offset, len(data)))


def _res_id(data, offset, end):
    """A type or name of a .res header: 0xFFFF and a number, or a UTF-16 name."""
    _need(data, offset, 2, "type or name")
    if data[offset:offset + 2] == b"\xff\xff":
        _need(data, offset, 4, "numbered type or name")
        return struct.unpack_from("<H", data, offset + 2)[0], offset + 4
    stop = offset
    while True:
        if stop + 2 > end:
            raise ResourceError("name at offset %d has no NUL in its header" % offset)
        if data[stop:stop + 2] == b"\0\0":
            return data[offset:stop].decode("utf-16-le"), stop + 2
        stop += 2


def read_res(path):
    """The resources of a .res file, in file order, without the empty record
    that opens it."""
    with open(path, "rb") as f:
        data = f.read()
    resources = []
    pos = 0
    while pos < len(data):
        _need(data, pos, 8, "record sizes")
        size, header_size = struct.unpack_from("<II", data, pos)
        _need(data, pos, header_size + size, "record")
        type_, p = _res_id(data, pos + 8, pos + header_size)
        name, p = _res_id(data, p, pos + header_size)
        p = (p + 3) & ~3
        _need(data, p, 16, "record fields")
        if p + 16 > pos + header_size:
            raise ResourceError("record at offset %d: header too small" % pos)
        language = struct.unpack_from("<H", data, p + 6)[0]
        if (type_, name) != (0, 0):
            resources.append((type_, name, language, data[pos + header_size:pos + header_size + size]))
        pos = (pos + header_size + size + 3) & ~3
    return resources


def _pe_sections(data):
    _need(data, 0, 0x40, "DOS header")
    if data[:2] != b"MZ":
        raise ResourceError("no MZ signature")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    _need(data, pe, 24, "PE header")
    if data[pe:pe + 4] != b"PE\0\0":
        raise ResourceError("no PE signature")
    section_count, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    _need(data, optional, optional_size, "optional header")
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = {0x10B: optional + 96, 0x20B: optional + 112}.get(magic)
    if directories is None:
        raise ResourceError("optional header magic 0x%x" % magic)
    # The resource table is the third data directory.
    _need(data, directories + 2 * 8, 8, "resource directory entry")
    rsrc_rva, rsrc_size = struct.unpack_from("<II", data, directories + 2 * 8)
    sections = []
    table = optional + optional_size
    for i in range(section_count):
        _need(data, table + 40 * i, 40, "section header")
        virtual_size, rva, raw_size, raw_offset = struct.unpack_from("<IIII", data, table + 40 * i + 8)
        sections.append((rva, max(virtual_size, raw_size), raw_offset, raw_size))
    return rsrc_rva, rsrc_size, sections


def _file_offset(sections, rva, size):
    for start, length, raw_offset, raw_size in sections:
        if start <= rva and rva + size <= start + length:
            if rva - start + size > raw_size:
                raise ResourceError("RVA 0x%x lies in a section's uninitialised part" % rva)
            return raw_offset + rva - start
    raise ResourceError("RVA 0x%x is in no section" % rva)


def read_pe(path):
    """The resources of a PE file's resource directory, in its order (types,
    then names, then languages, each sorted as the linker sorts them)."""
    with open(path, "rb") as f:
        data = f.read()
    rsrc_rva, rsrc_size, sections = _pe_sections(data)
    if rsrc_rva == 0:
        return []
    base = _file_offset(sections, rsrc_rva, rsrc_size)

    def entries(offset):
        _need(data, base + offset, 16, "resource directory")
        named, numbered = struct.unpack_from("<HH", data, base + offset + 12)
        for i in range(named + numbered):
            at = base + offset + 16 + 8 * i
            _need(data, at, 8, "resource directory entry")
            key, target = struct.unpack_from("<II", data, at)
            if key & 0x80000000:
                name_at = base + (key & 0x7FFFFFFF)
                _need(data, name_at, 2, "resource name")
                length = struct.unpack_from("<H", data, name_at)[0]
                _need(data, name_at + 2, 2 * length, "resource name")
                key = data[name_at + 2:name_at + 2 + 2 * length].decode("utf-16-le")
            yield key, target

    resources = []
    for type_, type_target in entries(0):
        for name, name_target in entries(type_target & 0x7FFFFFFF):
            for language, data_entry in entries(name_target & 0x7FFFFFFF):
                if data_entry & 0x80000000:
                    raise ResourceError("a fourth directory level under %r/%r" % (type_, name))
                _need(data, base + data_entry, 16, "resource data entry")
                rva, size = struct.unpack_from("<II", data, base + data_entry)
                at = _file_offset(sections, rva, size)
                resources.append((type_, name, language, data[at:at + size]))
    return resources


def describe(resource):
    type_, name, language, body = resource
    return "type %r name %r language 0x%04x, %d bytes" % (type_, name, language, len(body))
