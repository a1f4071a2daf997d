// Parses any bytes as the stand-in's registry file, then checks that what it writes
// means the same, reads back the same, and keeps a change made to it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "regdoc.h"
#include "regnames.h"

using winstand::reg::CKeyPath;
using winstand::reg::CRegDocument;
using winstand::reg::NamesEqual;
using winstand::reg::SValue;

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

bool SameValues(const CRegDocument& a, const CRegDocument& b)
{
    const auto keysA = a.Values();
    const auto keysB = b.Values();
    if (keysA.size() != keysB.size())
        return false;
    for (size_t i = 0; i < keysA.size(); ++i)
    {
        if (keysA[i].key != keysB[i].key || keysA[i].values != keysB[i].values)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData)
{
    const std::string_view input(reinterpret_cast<const char*>(pData), cbData);
    CRegDocument document = CRegDocument::Parse(input);
    const std::string sWritten = document.Format();
    const CRegDocument reread = CRegDocument::Parse(sWritten);
    Check(SameValues(document, reread));
    Check(reread.Format() == sWritten);

    // Remove a value, change a value of a key that the input has (or of a new key), add
    // a key and a value with characters that need escaping: all of it survives writing
    // and reading.
    const auto keys = document.Values();
    const CKeyPath key = keys.empty() ? CKeyPath{"Software", "Fuzz"} : keys.front().key;
    const std::string sName =
        keys.empty() || keys.front().values.empty() ? std::string("iCBR") : keys.front().values.front().first;
    const bool bDeleted = document.DeleteValue(key, "iQuality");
    const CKeyPath newKey{"Software", "New \"]", "Key"};
    document.CreateKey(newKey);
    const SValue text{1, {'a', '\\', '"', 'b', 0}};
    document.SetValue(newKey, "a \"name\" \\", text);
    document.SetValue({}, "", text);
    SValue value;
    value.dwType = cbData % 2 == 0 ? 4 : 1;
    value.data.assign(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(cbData, 40)));
    document.SetValue(key, sName, value);

    const CRegDocument changed = CRegDocument::Parse(document.Format());
    Check(SameValues(document, changed));
    const SValue* pValue = changed.FindValue(key, sName);
    Check(pValue != nullptr && *pValue == value);
    Check(changed.KeyExists(newKey));
    const SValue* pText = changed.FindValue(newKey, "A \"NAME\" \\");
    Check(pText != nullptr && (*pText == text || *pText == value));
    Check(changed.FindValue({}, "") != nullptr);
    if (bDeleted && !NamesEqual(sName, "iQuality"))
        Check(changed.FindValue(key, "iquality") == nullptr);
    return 0;
}
