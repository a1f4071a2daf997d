// Reads any bytes as the .res file of a module, the way the stand-in does when
// a module registers its resources, then checks what it read: every record
// lies inside the bytes, is found again by its offset and by its type, name
// and language, and writing the records out again reads back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "resfile.h"

using winstand::res::CResDirectory;
using winstand::res::EFind;
using winstand::res::EParse;
using winstand::res::SResId;
using winstand::res::SResRecord;

namespace
{

// Stops the run at a broken promise, naming the line of the check.
void Check(bool bHolds, int iLine = __builtin_LINE())
{
    if (!bHolds)
    {
        std::fprintf(stderr, "check at line %d failed\n", iLine);
        std::abort();
    }
}

void Put16(std::vector<std::byte>& out, uint16_t w)
{
    out.push_back(static_cast<std::byte>(w & 0xFF));
    out.push_back(static_cast<std::byte>(w >> 8));
}

void Put32(std::vector<std::byte>& out, uint32_t dw)
{
    Put16(out, static_cast<uint16_t>(dw & 0xFFFF));
    Put16(out, static_cast<uint16_t>(dw >> 16));
}

void PutId(std::vector<std::byte>& out, const SResId& id)
{
    if (!id.bNamed)
    {
        Put16(out, 0xFFFF);
        Put16(out, id.wNumber);
        return;
    }
    for (char16_t c : id.sName)
        Put16(out, static_cast<uint16_t>(c));
    Put16(out, 0);
}

// The records as a resource compiler writes them, without the marker record.
std::vector<std::byte> Written(const CResDirectory& directory, std::span<const std::byte> bytes)
{
    std::vector<std::byte> out;
    for (const SResRecord& record : directory.Records())
    {
        const size_t offStart = out.size();
        Put32(out, record.cbData);
        Put32(out, 0);
        PutId(out, record.type);
        PutId(out, record.name);
        while (out.size() % 4 != 0)
            out.push_back(std::byte{0});
        Put32(out, 0);
        Put16(out, 0x1030);
        Put16(out, record.wLanguage);
        Put32(out, 0);
        Put32(out, 0);
        const uint32_t cbHeader = static_cast<uint32_t>(out.size() - offStart);
        for (int i = 0; i < 4; ++i)
            out[offStart + 4 + static_cast<size_t>(i)] = static_cast<std::byte>((cbHeader >> (8 * i)) & 0xFF);
        const auto data = bytes.subspan(record.offData, record.cbData);
        out.insert(out.end(), data.begin(), data.end());
        while (out.size() % 4 != 0)
            out.push_back(std::byte{0});
    }
    return out;
}

bool SameRecords(const CResDirectory& a, std::span<const std::byte> bytesA, const CResDirectory& b,
                 std::span<const std::byte> bytesB)
{
    if (a.Records().size() != b.Records().size())
        return false;
    for (size_t i = 0; i < a.Records().size(); ++i)
    {
        const SResRecord& ra = a.Records()[i];
        const SResRecord& rb = b.Records()[i];
        if (ra.type != rb.type || ra.name != rb.name || ra.wLanguage != rb.wLanguage || ra.cbData != rb.cbData)
            return false;
        const auto da = bytesA.subspan(ra.offData, ra.cbData);
        const auto db = bytesB.subspan(rb.offData, rb.cbData);
        if (!std::equal(da.begin(), da.end(), db.begin()))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData)
{
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(pData), cbData);
    CResDirectory directory;
    if (directory.Parse(bytes) != EParse::ok)
    {
        Check(directory.Records().empty());
        return 0;
    }
    size_t offPrevious = 0;
    for (const SResRecord& record : directory.Records())
    {
        Check(record.offHeader % 4 == 0 && record.offData % 4 == 0);
        Check(record.offHeader >= offPrevious && record.offHeader < record.offData);
        Check(record.offData <= cbData && record.cbData <= cbData - record.offData);
        Check(record.type.bNamed ? !record.type.sName.empty() : record.type.wNumber != 0);
        Check(!record.name.bNamed || !record.name.sName.empty());
        Check(directory.RecordAt(record.offHeader) == &record);
        Check(directory.RecordAt(record.offHeader + 1) == nullptr);
        offPrevious = record.offData;

        EFind result = EFind::noType;
        const uint16_t aLanguage[] = {record.wLanguage};
        Check(directory.Find(record.type, record.name, aLanguage, false, result) == &record);
        Check(result == EFind::found);
        // Without a language of its own, some language of the same resource.
        const SResRecord* pAny = directory.Find(record.type, record.name, {}, true, result);
        Check(pAny != nullptr && pAny->type == record.type && pAny->name == record.name &&
              pAny->wLanguage <= record.wLanguage);
    }
    const std::vector<std::byte> again = Written(directory, bytes);
    CResDirectory reread;
    Check(reread.Parse(again) == EParse::ok);
    Check(SameRecords(directory, bytes, reread, again));
    return 0;
}
