// Reads any bytes as a text table and translates with it. Input: one byte
// choosing the language, one byte giving the length of a text to translate,
// that text, and the table.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "nls/Localiser.h"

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

const char* const k_apszLangs[] = {"ENU", "DEU", "CHT", "JPN", "NLD", "ARA", "deu", ""};

std::string WithoutAmpersands(const std::string& s)
{
    std::string out;
    for (const char ch : s)
    {
        if (ch != '&')
            out += ch;
    }
    return out;
}

std::string Translated(const CLocaliser& localiser, const std::string& sText)
{
    CString sResult("(unset)");
    localiser.Translate(sText.c_str(), &sResult);
    return sResult.Str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData)
{
    if (cbData < 2)
        return 0;
    const char* pszLang = k_apszLangs[pData[0] % std::size(k_apszLangs)];
    const size_t cchText = pData[1] < cbData - 2 ? pData[1] : cbData - 2;
    // The text as a C string: up to its first NUL.
    const std::string sText = std::string(reinterpret_cast<const char*>(pData + 2), cchText).c_str();
    const uint8_t* pTable = pData + 2 + cchText;
    const size_t cbTable = cbData - 2 - cchText;

    const CLocaliser localiser(pszLang, pTable, cbTable);
    const std::string sKey = WithoutAmpersands(sText);
    const std::string aTexts[] = {sText, "Cancel", "&OK", "", "Expert", " (highest/slowest)"};
    for (const std::string& s : aTexts)
    {
        const std::string sResult = Translated(localiser, s);
        // English has no language entries: every text comes back as its key.
        if (localiser.GetLang() == "ENU")
            Check(sResult == WithoutAmpersands(s));
        // A translation is never empty; only an empty key gives an empty result.
        Check(!sResult.empty() || WithoutAmpersands(s).empty());
    }
    // Reading is deterministic: the same bytes give the same texts.
    const CLocaliser again(pszLang, pTable, cbTable);
    Check(Translated(again, sText) == Translated(localiser, sText));
    return 0;
}
