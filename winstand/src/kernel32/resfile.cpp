// Reading a .res file's records, and looking resources up among them.
#include "resfile.h"

#include <algorithm>
#include <cstring>

namespace winstand::res
{

namespace
{

// Sizes of a record header's parts: the two sizes that open it, a numbered
// type or name (0xFFFF and the number), and the fixed fields after the names
// (data version, memory flags, language, version, characteristics).
constexpr size_t k_cbSizes = 8;
constexpr size_t k_cbNumberedId = 4;
constexpr size_t k_cbFixedTail = 16;
constexpr size_t k_offLanguageInTail = 6;

uint16_t ReadU16(std::span<const std::byte> bytes, size_t off)
{
    uint16_t w = 0;
    std::memcpy(&w, bytes.data() + off, sizeof w);
    return w;
}

uint32_t ReadU32(std::span<const std::byte> bytes, size_t off)
{
    uint32_t dw = 0;
    std::memcpy(&dw, bytes.data() + off, sizeof dw);
    return dw;
}

// Reads a type or name at off, which must end before offEnd; advances off.
bool ReadId(std::span<const std::byte> bytes, size_t& off, size_t offEnd, SResId& id)
{
    if (offEnd - off < sizeof(uint16_t))
        return false;
    const uint16_t wFirst = ReadU16(bytes, off);
    if (wFirst == 0xFFFF)
    {
        if (offEnd - off < k_cbNumberedId)
            return false;
        id.bNamed = false;
        id.wNumber = ReadU16(bytes, off + 2);
        off += k_cbNumberedId;
        return true;
    }
    id.bNamed = true;
    id.sName.clear();
    for (;;)
    {
        if (offEnd - off < sizeof(uint16_t))
            return false;
        const uint16_t wUnit = ReadU16(bytes, off);
        off += sizeof(uint16_t);
        if (wUnit == 0)
            return !id.sName.empty();
        id.sName.push_back(static_cast<char16_t>(wUnit));
    }
}

constexpr size_t AlignUp4(size_t n)
{
    return (n + 3) & ~static_cast<size_t>(3);
}

bool SameKey(const SResRecord& a, const SResRecord& b)
{
    return a.wLanguage == b.wLanguage && a.type == b.type && a.name == b.name;
}

}  // namespace

EParse CResDirectory::Parse(std::span<const std::byte> bytes)
{
    m_aRecords.clear();
    std::vector<SResRecord> aRecords;
    size_t off = 0;
    const size_t cb = bytes.size();
    while (off < cb)
    {
        if (cb - off < k_cbSizes)
            return EParse::truncated;
        const uint32_t cbData = ReadU32(bytes, off);
        const uint32_t cbHeader = ReadU32(bytes, off + 4);
        // A type and a name take four bytes at least, numbered or named; the
        // header size is a multiple of 4, which keeps every resource's bytes
        // on a 4-byte boundary of the file.
        if (cbHeader < k_cbSizes + 2 * k_cbNumberedId + k_cbFixedTail || cbHeader % 4 != 0)
            return EParse::badHeader;
        if (cbHeader > cb - off || cbData > cb - off - cbHeader)
            return EParse::truncated;
        const size_t offHeaderEnd = off + cbHeader;

        SResRecord record;
        record.offHeader = off;
        size_t offField = off + k_cbSizes;
        if (!ReadId(bytes, offField, offHeaderEnd, record.type) || !ReadId(bytes, offField, offHeaderEnd, record.name))
            return EParse::badId;
        // The fixed fields begin on a 4-byte boundary of the record (and so
        // of the file, where every record begins on one).
        offField = AlignUp4(offField);
        if (offField > offHeaderEnd || offHeaderEnd - offField < k_cbFixedTail)
            return EParse::badHeader;
        record.wLanguage = ReadU16(bytes, offField + k_offLanguageInTail);
        record.offData = offHeaderEnd;
        record.cbData = cbData;

        const bool bMarker = !record.type.bNamed && record.type.wNumber == 0;
        if (bMarker)
        {
            // Type 0 is no resource type: only the empty record that opens
            // a 32-bit .res file has it.
            if (record.name.bNamed || record.name.wNumber != 0 || cbData != 0)
                return EParse::badId;
        }
        else
        {
            for (const SResRecord& other : aRecords)
            {
                if (SameKey(other, record))
                    return EParse::duplicate;
            }
            aRecords.push_back(std::move(record));
        }
        // The next record begins on a 4-byte boundary; the last one's padding
        // may be missing.
        const size_t offEnd = offHeaderEnd + cbData;
        off = std::min(AlignUp4(offEnd), cb);
    }
    m_aRecords = std::move(aRecords);
    return EParse::ok;
}

const SResRecord* CResDirectory::Find(const SResId& type, const SResId& name, std::span<const uint16_t> aLanguages,
                                      bool bAnyLanguage, EFind& result) const
{
    result = EFind::noType;
    const SResRecord* pLowest = nullptr;
    const SResRecord* pBest = nullptr;
    size_t iBest = aLanguages.size();
    for (const SResRecord& record : m_aRecords)
    {
        if (record.type != type)
            continue;
        if (result == EFind::noType)
            result = EFind::noName;
        if (record.name != name)
            continue;
        result = EFind::noLanguage;
        if (pLowest == nullptr || record.wLanguage < pLowest->wLanguage)
            pLowest = &record;
        const auto it = std::find(aLanguages.begin(), aLanguages.end(), record.wLanguage);
        const size_t i = static_cast<size_t>(it - aLanguages.begin());
        if (i < iBest)
        {
            iBest = i;
            pBest = &record;
        }
    }
    if (pBest == nullptr && bAnyLanguage)
        pBest = pLowest;
    if (pBest != nullptr)
        result = EFind::found;
    return pBest;
}

const SResRecord* CResDirectory::RecordAt(size_t offHeader) const
{
    const auto it = std::lower_bound(m_aRecords.begin(), m_aRecords.end(), offHeader,
                                     [](const SResRecord& r, size_t off) { return r.offHeader < off; });
    return it != m_aRecords.end() && it->offHeader == offHeader ? &*it : nullptr;
}

const char* ParseErrorText(EParse e)
{
    switch (e)
    {
    case EParse::ok: return "ok";
    case EParse::truncated: return "a record runs past the end";
    case EParse::badHeader: return "a record header is too small";
    case EParse::badId: return "a type or name is malformed";
    case EParse::duplicate: return "a resource appears twice";
    }
    return "unknown";
}

}  // namespace winstand::res
