// The registry file as a document: the lines of a regedit export, parsed into keys and
// values, and written back with every line that no change touched kept as it was.
//
// Accepted: a REGEDIT4 or "Windows Registry Editor Version 5.00" header (the latter also
// as UTF-16 with its byte order mark, whose string data in hex(1), hex(2) and hex(7) is
// UTF-16), a UTF-8 byte order mark, CRLF or LF line ends, [HKEY_CURRENT_USER\...]
// sections, "name"= and @= values as "string", dword:, hex: and hex(type): with lines
// continued by a backslash (a continuation onto a line that is no line of bytes ends the
// value before that line, and the value is written anew). Everything else (comments, blank lines, other roots,
// [-key] and "name"=- deletions, malformed values, values before any section) is kept
// as text and means nothing. The same key in several sections is one key; the same
// value in it more than once is the last one.
//
// Written: a REGEDIT4 header, LF line ends, UTF-8; a new key as a section of its own at
// the end, followed by a blank line; a new value after the last value of its key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

namespace winstand::reg
{

// Key names below HKEY_CURRENT_USER, in UTF-8; empty for the root.
using CKeyPath = std::vector<std::string>;

struct SValue
{
    DWORD dwType = 0;
    std::vector<uint8_t> data;  // strings as UTF-8 bytes

    bool operator==(const SValue&) const = default;
};

class CRegDocument
{
public:
    // Never fails: what is not understood is kept as text.
    static CRegDocument Parse(std::string_view text);
    std::string Format() const;

    bool KeyExists(const CKeyPath& key) const;
    // Null when the key has no such value; name "" is the default value.
    const SValue* FindValue(const CKeyPath& key, std::string_view name) const;
    // Adds the key and the missing keys above it; false when the key existed.
    bool CreateKey(const CKeyPath& key);
    // Sets the value, adding the key when needed; a value that exists keeps its name's spelling.
    void SetValue(const CKeyPath& key, std::string_view name, const SValue& value);
    // False when the key had no such value.
    bool DeleteValue(const CKeyPath& key, std::string_view name);

    // Every key that has a section, with every value name and value as FindValue sees
    // them, in file order.
    struct SKeyValues
    {
        CKeyPath key;
        std::vector<std::pair<std::string, SValue>> values;
    };
    std::vector<SKeyValues> Values() const;

private:
    struct SEntry
    {
        std::string sText;      // the lines as read (joined by LF), unless rewritten
        bool bValue = false;    // a value of the section's key
        bool bRewrite = false;  // sText no longer says what the value is
        std::string sName;
        SValue value;
    };
    struct SSection
    {
        std::string sHeader;
        bool bCurrentUser = false;  // a section of HKEY_CURRENT_USER whose values count
        CKeyPath key;
        std::vector<SEntry> entries;
    };

    static std::string FormatEntry(const SEntry& entry);
    bool SectionIs(const SSection& section, const CKeyPath& key) const;
    // The key with the spelling of the names that the file has already.
    CKeyPath SpellingOf(const CKeyPath& key) const;
    SSection& AppendSection(const CKeyPath& key);

    std::vector<std::string> m_preamble;  // lines before the first section
    std::vector<SSection> m_sections;
};

}  // namespace winstand::reg
