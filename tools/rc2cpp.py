#!/usr/bin/python3
"""Compiles the module's resource script into a C++ source for Linux.

The generated source holds every resource's bytes in the layout that Windows
gives them in a module (string tables as blocks of 16 counted UTF-16 strings,
custom resources as the bytes of their file) and a static object that
registers them with the stand-in under the module's instance handle while the
module is loaded.

The script language is the subset of the resource compiler's that the module
uses: #include, #define (object-like), #ifdef/#ifndef/#else/#endif, #undef,
#pragma code_page, LANGUAGE, STRINGTABLE, and custom resources that name a
file ("id TYPE "file""). Other resource kinds are reported as unsupported;
each is added as a handler in RESOURCE_KINDS.

Usage: rc2cpp.py [-I DIR]... [--depfile FILE] -o OUTPUT.cpp SCRIPT.rc
"""

import argparse
import os
import re
import sys

RT_STRING = 6

# Symbols that the system headers give a resource script.
WINDOWS_SYMBOLS = {
    "LANG_NEUTRAL": 0x00, "LANG_ENGLISH": 0x09,
    "SUBLANG_NEUTRAL": 0x00, "SUBLANG_DEFAULT": 0x01, "SUBLANG_ENGLISH_US": 0x01,
    "RT_CURSOR": 1, "RT_BITMAP": 2, "RT_ICON": 3, "RT_MENU": 4, "RT_DIALOG": 5, "RT_STRING": 6,
    "RT_RCDATA": 10, "RT_GROUP_CURSOR": 12, "RT_GROUP_ICON": 14, "RT_VERSION": 16,
}
SYSTEM_HEADERS = {"windows.h": WINDOWS_SYMBOLS, "winresrc.h": WINDOWS_SYMBOLS, "winres.h": WINDOWS_SYMBOLS}

# Memory options that older scripts write after a resource's type; they mean
# nothing in a 32-bit module and are skipped.
MEMORY_OPTIONS = {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE", "PURE", "IMPURE",
                  "SHARED", "NONSHARED"}
# Resource kinds of the language that this compiler does not build (yet).
UNSUPPORTED_KINDS = {"ACCELERATORS", "BITMAP", "CURSOR", "DIALOG", "DIALOGEX", "FONT", "HTML", "ICON",
                     "MENU", "MENUEX", "MESSAGETABLE", "RCDATA", "VERSIONINFO", "TOOLBAR", "DLGINIT"}

DEFAULT_LANGUAGE = 0x0409


class RcError(Exception):
    pass


class Token:
    __slots__ = ("kind", "value", "where")

    def __init__(self, kind, value, where):
        self.kind = kind      # "ident", "number", "string", "punct"
        self.value = value
        self.where = where

    def is_ident(self, name=None):
        return self.kind == "ident" and (name is None or self.value.upper() == name)

    def is_punct(self, value):
        return self.kind == "punct" and self.value == value


class Resource:
    def __init__(self, type_, name, language, data, where):
        self.type = type_     # int or str
        self.name = name      # int or str
        self.language = language
        self.data = data
        self.where = where


TOKEN_RE = re.compile(r"""
    (?P<space>[ \t\f\v\r]+)
  | (?P<number>0[xX][0-9a-fA-F]+[uUlL]*|[0-9]+[uUlL]*)
  | (?P<string>L?"(?:[^"\\\n]|\\.|"")*")
  | (?P<ident>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<punct>[,{}()|&+\-*/~])
""", re.VERBOSE)


def strip_comments(text):
    """Replaces comments by blanks, keeping line breaks and string literals."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != "\n":
                if text[j] == "\\":
                    j += 2
                    continue
                if text[j] == '"':
                    if j + 1 < n and text[j + 1] == '"':
                        j += 2
                        continue
                    break
                j += 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            end = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, end) or " ")
            i = end
        else:
            out.append(c)
            i += 1
    return "".join(out)


class Preprocessor:
    """Turns a script and the files it includes into macro-expanded tokens."""

    def __init__(self, include_dirs):
        self.include_dirs = include_dirs
        self.defines = {}
        self.code_page = 1252
        self.dependencies = []

    def find_file(self, name, from_dir):
        for directory in [from_dir] + self.include_dirs:
            path = os.path.join(directory, name)
            if os.path.isfile(path):
                return path
        return None

    def tokens(self, path):
        self.dependencies.append(path)
        try:
            with open(path, "rb") as f:
                raw = f.read()
        except OSError as e:
            raise RcError("%s: cannot be read: %s" % (path, e.strerror))
        text = strip_comments(raw.decode("latin-1").replace("\\\r\n", "").replace("\\\n", ""))
        conditions = []   # one flag a nesting level: are its lines taken?
        for line_no, line in enumerate(text.split("\n"), start=1):
            where = "%s:%d" % (path, line_no)
            stripped = line.strip()
            active = all(conditions)
            if stripped.startswith("#"):
                yield from self.directive(stripped[1:].strip(), where, path, conditions, active)
                continue
            if active:
                yield from self.expand(self.tokenise(line, where), set())
        if conditions:
            raise RcError("%s: #ifdef/#ifndef without #endif" % path)

    def directive(self, body, where, path, conditions, active):
        keyword, _, rest = body.partition(" ")
        keyword = keyword.strip()
        rest = rest.strip()
        if keyword in ("ifdef", "ifndef"):
            conditions.append((rest in self.defines) == (keyword == "ifdef"))
            return
        if keyword == "else":
            if not conditions:
                raise RcError("%s: #else without #ifdef" % where)
            conditions[-1] = not conditions[-1]
            return
        if keyword == "endif":
            if not conditions:
                raise RcError("%s: #endif without #ifdef" % where)
            conditions.pop()
            return
        if not active:
            return
        if keyword == "include":
            yield from self.include(rest, where, path)
        elif keyword == "define":
            m = re.match(r"([A-Za-z_][A-Za-z0-9_]*)(\(?)\s*(.*)$", rest)
            if m is None:
                raise RcError("%s: malformed #define" % where)
            if m.group(2):
                raise RcError("%s: function-like macros are not supported" % where)
            self.defines[m.group(1)] = self.tokenise(m.group(3), where)
        elif keyword == "undef":
            self.defines.pop(rest, None)
        elif keyword == "pragma":
            m = re.match(r"code_page\s*\(\s*(\d+)\s*\)$", rest)
            if m:
                self.code_page = int(m.group(1))
                self.check_code_page(where)
        elif keyword == "error":
            raise RcError("%s: #error %s" % (where, rest))
        elif keyword in ("if", "elif"):
            raise RcError("%s: #%s is not supported; use #ifdef or #ifndef" % (where, keyword))
        else:
            raise RcError("%s: unknown directive #%s" % (where, keyword))

    def check_code_page(self, where):
        try:
            self.decode(b"", where)
        except LookupError:
            raise RcError("%s: code page %d is not known" % (where, self.code_page))

    def decode(self, data, where):
        codec = "utf-8" if self.code_page == 65001 else "cp%d" % self.code_page
        try:
            return data.decode(codec)
        except UnicodeDecodeError:
            raise RcError("%s: a string is not valid in code page %d" % (where, self.code_page))

    def include(self, rest, where, path):
        m = re.match(r'"([^"]+)"$|<([^>]+)>$', rest)
        if m is None:
            raise RcError("%s: malformed #include" % where)
        if m.group(2) is not None:
            symbols = SYSTEM_HEADERS.get(m.group(2).lower())
            if symbols is None:
                raise RcError("%s: system header <%s> is not known" % (where, m.group(2)))
            for name, value in symbols.items():
                self.defines.setdefault(name, [Token("number", value, where)])
            return
        found = self.find_file(m.group(1), os.path.dirname(path))
        if found is None:
            raise RcError('%s: included file "%s" not found' % (where, m.group(1)))
        yield from self.tokens(found)

    def tokenise(self, line, where):
        tokens = []
        pos = 0
        while pos < len(line):
            m = TOKEN_RE.match(line, pos)
            if m is None:
                raise RcError("%s: unexpected character %r" % (where, line[pos]))
            pos = m.end()
            kind = m.lastgroup
            if kind == "space":
                continue
            value = m.group(kind)
            if kind == "number":
                value = int(value.rstrip("uUlL"), 0) if not re.match(r"0[0-7]+[uUlL]*$", value) \
                    else int(value.rstrip("uUlL"), 8)
            elif kind == "string":
                value = self.unquote(value, where)
            tokens.append(Token(kind, value, where))
        return tokens

    def unquote(self, literal, where):
        """The text of a string literal, with the script's escapes."""
        body = literal[2:-1] if literal.startswith("L") else literal[1:-1]
        raw = bytearray()
        simple = {"n": 10, "t": 9, "r": 13, "a": 7, "b": 8, "f": 12, "v": 11, "\\": 92, '"': 34, "'": 39, "?": 63}
        i = 0
        while i < len(body):
            c = body[i]
            if c == '"' and body.startswith('""', i):
                raw.append(34)
                i += 2
            elif c == "\\" and i + 1 < len(body):
                e = body[i + 1]
                if e in simple:
                    raw.append(simple[e])
                    i += 2
                elif e in "01234567":
                    m = re.match(r"[0-7]{1,3}", body[i + 1:])
                    raw.append(int(m.group(0), 8) & 0xFF)
                    i += 1 + len(m.group(0))
                elif e in "xX":
                    m = re.match(r"[0-9a-fA-F]{1,2}", body[i + 2:])
                    if m is None:
                        raise RcError("%s: \\x without hex digits" % where)
                    raw.append(int(m.group(0), 16))
                    i += 2 + len(m.group(0))
                else:
                    raw.extend(body[i:i + 2].encode("latin-1"))
                    i += 2
            else:
                raw.extend(c.encode("latin-1"))
                i += 1
        return self.decode(bytes(raw), where)

    def expand(self, tokens, active_macros):
        for token in tokens:
            if token.kind == "ident" and token.value in self.defines and token.value not in active_macros:
                # The expansion is reported where the macro is used.
                for expanded in self.expand(self.defines[token.value], active_macros | {token.value}):
                    yield Token(expanded.kind, expanded.value, token.where)
            else:
                yield token


class Parser:
    """Builds the resources from the tokens of a script."""

    def __init__(self, tokens, preprocessor):
        self.tokens = list(tokens)
        self.pos = 0
        self.pp = preprocessor
        self.language = DEFAULT_LANGUAGE
        self.resources = []
        self.strings = {}          # (language, id) -> text

    # Token access

    def peek(self):
        return self.tokens[self.pos] if self.pos < len(self.tokens) else None

    def next(self, what):
        token = self.peek()
        if token is None:
            last = self.tokens[-1].where if self.tokens else "script"
            raise RcError("%s: unexpected end of the script, %s expected" % (last, what))
        self.pos += 1
        return token

    def expect_punct(self, value):
        token = self.next("'%s'" % value)
        if not token.is_punct(value):
            raise RcError("%s: '%s' expected" % (token.where, value))

    def skip_punct(self, value):
        token = self.peek()
        if token is not None and token.is_punct(value):
            self.pos += 1
            return True
        return False

    def begin(self):
        token = self.next("BEGIN")
        if not (token.is_ident("BEGIN") or token.is_punct("{")):
            raise RcError("%s: BEGIN expected" % token.where)

    def at_end(self):
        token = self.peek()
        if token is not None and (token.is_ident("END") or token.is_punct("}")):
            self.pos += 1
            return True
        return False

    # Expressions: numbers, defined ids, unary - ~, binary * / + - & |.

    def expression(self):
        return self.binary(0)

    BINARY = [("|",), ("&",), ("+", "-"), ("*", "/")]

    def binary(self, level):
        if level == len(self.BINARY):
            return self.unary()
        value = self.binary(level + 1)
        while True:
            token = self.peek()
            if token is None or token.kind != "punct" or token.value not in self.BINARY[level]:
                return value
            self.pos += 1
            right = self.binary(level + 1)
            op = token.value
            if op == "|":
                value |= right
            elif op == "&":
                value &= right
            elif op == "+":
                value += right
            elif op == "-":
                value -= right
            elif op == "*":
                value *= right
            else:
                if right == 0:
                    raise RcError("%s: division by zero" % token.where)
                value = int(value / right)

    def unary(self):
        token = self.next("a number")
        if token.is_punct("-"):
            return -self.unary()
        if token.is_punct("~"):
            return ~self.unary()
        if token.is_punct("("):
            value = self.expression()
            self.expect_punct(")")
            return value
        if token.kind == "number":
            return token.value
        raise RcError("%s: number expected, found %r" % (token.where, token.value))

    def name_or_id(self, what):
        """A resource's name or type: a number, or a name (an undefined word or a string)."""
        token = self.peek()
        if token is None:
            self.next(what)
        if token.kind in ("ident", "string"):
            # Names are stored in capitals, as the resource compiler stores them.
            self.pos += 1
            return token.value.upper()
        value = self.expression()
        if not 0 <= value <= 0xFFFF:
            raise RcError("%s: %s %d is outside 0..65535" % (token.where, what, value))
        return value

    # Statements

    def parse(self):
        while self.peek() is not None:
            token = self.peek()
            if token.is_ident("LANGUAGE"):
                self.pos += 1
                self.language = self.language_value()
            elif token.is_ident("STRINGTABLE"):
                self.pos += 1
                self.string_table()
            else:
                self.resource()
        self.build_string_blocks()
        return self

    def language_value(self):
        primary = self.expression()
        self.expect_punct(",")
        sub = self.expression()
        return ((sub & 0x3F) << 10) | (primary & 0x3FF)

    def options(self):
        """Optional statements between a resource's head and its body."""
        language = self.language
        while True:
            token = self.peek()
            if token is None:
                return language
            if token.is_ident() and token.value.upper() in MEMORY_OPTIONS:
                self.pos += 1
            elif token.is_ident("LANGUAGE"):
                self.pos += 1
                language = self.language_value()
            elif token.is_ident("CHARACTERISTICS") or token.is_ident("VERSION"):
                self.pos += 1
                self.expression()
            else:
                return language

    def string_table(self):
        language = self.options()
        self.begin()
        while not self.at_end():
            token = self.peek()
            number = self.expression()
            if not 0 <= number <= 0xFFFF:
                raise RcError("%s: string id %d is outside 0..65535" % (token.where, number))
            self.skip_punct(",")
            text_token = self.next("a string")
            if text_token.kind != "string":
                raise RcError("%s: string expected after id %d" % (text_token.where, number))
            text = text_token.value
            while self.peek() is not None and self.peek().kind == "string":
                text += self.next("a string").value
            if (language, number) in self.strings:
                raise RcError("%s: string id %d defined twice" % (token.where, number))
            if len(text.encode("utf-16-le")) // 2 > 0xFFFF:
                raise RcError("%s: string %d is too long" % (token.where, number))
            self.strings[(language, number)] = text

    def resource(self):
        head = self.peek()
        name = self.name_or_id("resource name")
        kind = self.next("resource type")
        if kind.is_ident() and kind.value.upper() in RESOURCE_KINDS:
            RESOURCE_KINDS[kind.value.upper()](self, name, head.where)
            return
        if kind.is_ident() and kind.value.upper() in UNSUPPORTED_KINDS:
            raise RcError("%s: %s resources are not supported by this compiler" % (kind.where, kind.value))
        if kind.kind == "number":
            type_ = kind.value
        elif kind.kind in ("ident", "string"):
            type_ = kind.value.upper()
        else:
            raise RcError("%s: resource type expected" % kind.where)
        self.custom_resource(name, type_, head.where)

    def custom_resource(self, name, type_, where):
        language = self.options()
        token = self.next("a file name")
        if token.kind != "string":
            raise RcError("%s: a custom resource must name its file" % token.where)
        self.add(type_, name, language, self.read_file(token), where)

    def read_file(self, token):
        path = self.pp.find_file(token.value, os.path.dirname(token.where.rsplit(":", 1)[0]))
        if path is None:
            raise RcError('%s: resource file "%s" not found' % (token.where, token.value))
        self.pp.dependencies.append(path)
        with open(path, "rb") as f:
            return f.read()

    def add(self, type_, name, language, data, where):
        for other in self.resources:
            if same_id(other.type, type_) and same_id(other.name, name) and other.language == language:
                raise RcError("%s: resource %s of type %s defined twice" % (where, name, type_))
        self.resources.append(Resource(type_, name, language, data, where))

    def build_string_blocks(self):
        """String tables are stored as blocks of 16 strings: block b holds the
        ids 16*(b-1) to 16*(b-1)+15, each as a 16-bit length and UTF-16 units."""
        blocks = {}
        for (language, number), text in self.strings.items():
            blocks.setdefault((language, (number >> 4) + 1), {})[number & 15] = text
        for (language, block), texts in sorted(blocks.items()):
            data = bytearray()
            for i in range(16):
                units = texts.get(i, "").encode("utf-16-le")
                data += (len(units) // 2).to_bytes(2, "little") + units
            self.resources.append(Resource(RT_STRING, block, language, bytes(data), "STRINGTABLE"))


def same_id(a, b):
    if isinstance(a, str) and isinstance(b, str):
        return a.upper() == b.upper()
    return a == b


# Resource kinds this compiler builds, by keyword: handler(parser, name, where).
RESOURCE_KINDS = {}


def compile_script(path, include_dirs):
    pp = Preprocessor(include_dirs)
    parser = Parser(pp.tokens(path), pp)
    parser.parse()
    return parser, pp.dependencies


def c_string(text):
    out = []
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        if ch.isalnum() or ch in " _-.#":
            out.append(ch)
        else:
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def id_fields(value):
    if isinstance(value, str):
        return "%s, 0" % c_string(value)
    return "nullptr, %d" % value


def generate(resources, script_name):
    lines = [
        "// Generated from %s by rc2cpp.py; do not edit." % script_name,
        "// The module's resources, registered with the stand-in under the module's",
        "// instance handle for as long as the module is loaded.",
        "#include <windows.h>",
        "#include <winstand/resources.h>",
        "",
        "namespace",
        "{",
        "",
    ]
    entries = []
    for index, res in enumerate(resources):
        symbol = "k_abResource%d" % index
        if res.data:
            lines.append("alignas(4) const unsigned char %s[] = {" % symbol)
            for offset in range(0, len(res.data), 16):
                chunk = res.data[offset:offset + 16]
                lines.append("    " + " ".join("0x%02x," % b for b in chunk))
            lines.append("};")
            size = "sizeof %s" % symbol
        else:
            # An empty resource still has an address, as in a module's image.
            lines.append("alignas(4) const unsigned char %s[1] = {};" % symbol)
            size = "0"
        lines.append("")
        data = symbol
        entries.append("    {%s, %s, 0x%04x, %s, %s},  // %s"
                       % (id_fields(res.type), id_fields(res.name), res.language, data, size, res.where))
    if not entries:
        lines += ["}  // namespace", ""]
        return "\n".join(lines)
    lines.append("const WINSTAND_RESOURCE k_aResources[] = {")
    lines += entries
    lines.append("};")
    lines += [
        "",
        "class CResourceRegistration",
        "{",
        "public:",
        "    CResourceRegistration()",
        "    {",
        "        if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,",
        "                               reinterpret_cast<LPCSTR>(k_aResources), &m_hModule))",
        "            WinstandRegisterResources(m_hModule, k_aResources, sizeof k_aResources / sizeof k_aResources[0]);",
        "    }",
        "    ~CResourceRegistration()",
        "    {",
        "        if (m_hModule != nullptr)",
        "            WinstandUnregisterResources(m_hModule);",
        "    }",
        "    CResourceRegistration(const CResourceRegistration&) = delete;",
        "    CResourceRegistration& operator=(const CResourceRegistration&) = delete;",
        "",
        "private:",
        "    HMODULE m_hModule = nullptr;",
        "};",
        "",
        "const CResourceRegistration g_resourceRegistration;",
        "",
        "}  // namespace",
        "",
    ]
    return "\n".join(lines)


def write_text(path, text):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def depfile_path(path):
    return path.replace("\\", "\\\\").replace(" ", "\\ ").replace("#", "\\#").replace("$", "$$")


def main(argv):
    ap = argparse.ArgumentParser(description="Compiles a resource script into a C++ source.")
    ap.add_argument("-I", dest="include_dirs", action="append", default=[], help="directory searched for files")
    ap.add_argument("-o", dest="output", required=True, help="C++ source to write")
    ap.add_argument("--depfile", help="make-style list of the files read, for the build")
    ap.add_argument("script")
    args = ap.parse_args(argv[1:])
    try:
        parser, dependencies = compile_script(args.script, args.include_dirs)
    except RcError as e:
        sys.stderr.write("rc2cpp: %s\n" % e)
        return 1
    write_text(args.output, generate(parser.resources, os.path.basename(args.script)))
    if args.depfile:
        deps = " ".join(depfile_path(os.path.abspath(d)) for d in dict.fromkeys(dependencies))
        write_text(args.depfile, "%s: %s\n" % (depfile_path(args.output), deps))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
