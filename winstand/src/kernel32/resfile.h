// The resource directory of a module, read from the standard .res file that
// resource compilers write (windres -O res, rc.exe): a sequence of records,
// each a header (data size, header size, type, name, memory flags, language,
// versions) and the resource's bytes, every record on a 4-byte boundary.
// The bytes come from outside the stand-in, so every field is bounds-checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace winstand::res
{

// A resource type or name: a number, or a name of UTF-16 units (which
// resource compilers store in capitals).
struct SResId
{
    bool bNamed = false;
    uint16_t wNumber = 0;
    std::u16string sName;

    bool operator==(const SResId&) const = default;
};

// One resource of the file; offsets count from the file's first byte.
struct SResRecord
{
    SResId type;
    SResId name;
    uint16_t wLanguage = 0;
    size_t offHeader = 0;
    size_t offData = 0;
    uint32_t cbData = 0;
};

enum class EParse
{
    ok,
    truncated,  // a header or its data runs past the end of the bytes
    badHeader,  // a header size too small for its fields, or not a multiple of 4
    badId,      // a type or name without its terminating NUL, or empty
    duplicate,  // two resources with the same type, name and language
};

// What a lookup found, or the first thing it did not find.
enum class EFind
{
    found,
    noType,
    noName,
    noLanguage,
};

// Language identifiers as Windows builds them.
constexpr uint16_t MakeLangId(uint16_t wPrimary, uint16_t wSub)
{
    return static_cast<uint16_t>((wSub << 10) | wPrimary);
}
constexpr uint16_t PrimaryLangId(uint16_t wLanguage)
{
    return wLanguage & 0x3FF;
}
constexpr uint16_t k_wLangNeutral = 0;

class CResDirectory
{
public:
    // Reads every record of the bytes, which must stay valid while the
    // directory is used. On failure the directory is left empty. The opening
    // empty record that marks a 32-bit .res file (type 0, name 0, no data)
    // is skipped; a file without it is read all the same.
    EParse Parse(std::span<const std::byte> bytes);

    // The resource of that type and name in the first language of the list
    // that has one; with bAnyLanguage, else in its lowest language (the first
    // one of a module's resource directory, which is sorted).
    const SResRecord* Find(const SResId& type, const SResId& name, std::span<const uint16_t> aLanguages,
                           bool bAnyLanguage, EFind& result) const;

    // The record whose header begins at that offset, or null.
    const SResRecord* RecordAt(size_t offHeader) const;

    const std::vector<SResRecord>& Records() const { return m_aRecords; }

private:
    std::vector<SResRecord> m_aRecords;  // in file order, so by ascending offset
};

const char* ParseErrorText(EParse e);

}  // namespace winstand::res
