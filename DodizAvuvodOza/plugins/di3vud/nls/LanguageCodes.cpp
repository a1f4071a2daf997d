// The three-letter code of each Windows language identifier that the module
// knows. Identifiers are compared in all 16 bits: one with a zero sublanguage
// is a language of its own here, never the primary language of another.
#include "Localiser.h"

namespace
{

struct SLanguageCode
{
    LANGID wLanguageId;
    const char* pszCode;
};

// A table, laid out by hand.
// clang-format off
constexpr SLanguageCode k_aLanguageCodes[] = {
    {0x0409, "ENU"},
    {0x0804, "CHS"},
    {0x0404, "CHT"},
    {0x0405, "CSY"},
    {0x0006, "DAN"}, {0x0406, "DAN"},
    {0x0007, "DEU"}, {0x0407, "DEU"},
    {0x0008, "ELL"}, {0x0408, "ELL"},
    {0x000A, "ESP"}, {0x040A, "ESP"}, {0x0C0A, "ESP"},
    {0x080A, "ESL"}, {0x100A, "ESL"}, {0x140A, "ESL"}, {0x180A, "ESL"}, {0x1C0A, "ESL"}, {0x200A, "ESL"},
    {0x240A, "ESL"}, {0x280A, "ESL"}, {0x2C0A, "ESL"}, {0x300A, "ESL"}, {0x340A, "ESL"}, {0x380A, "ESL"},
    {0x3C0A, "ESL"}, {0x400A, "ESL"}, {0x440A, "ESL"}, {0x480A, "ESL"}, {0x4C0A, "ESL"}, {0x500A, "ESL"},
    {0x000B, "FIN"}, {0x040B, "FIN"},
    {0x000C, "FRA"}, {0x040C, "FRA"},
    {0x000E, "HUN"}, {0x040E, "HUN"},
    {0x0010, "ITA"}, {0x0410, "ITA"},
    {0x0011, "JPN"}, {0x0411, "JPN"},
    {0x0012, "KOR"}, {0x0412, "KOR"},
    {0x0013, "NLD"}, {0x0413, "NLD"},
    {0x0414, "NOR"},
    {0x0015, "PLK"}, {0x0415, "PLK"},
    {0x0416, "PTB"},
    {0x0016, "PTG"}, {0x0816, "PTG"},
    {0x0019, "RUS"}, {0x0419, "RUS"},
    {0x041B, "SKY"},
    {0x0024, "SLV"}, {0x0424, "SLV"},
    {0x001D, "SVE"}, {0x041D, "SVE"},
    {0x041E, "THA"},
    {0x041F, "TRK"},
    {0x0018, "ROM"},
    {0x0022, "UKR"}, {0x0422, "UKR"},
    {0x041A, "HRV"},
    {0x0401, "ARA"}, {0x0801, "ARA"}, {0x0C01, "ARA"}, {0x1001, "ARA"}, {0x1401, "ARA"}, {0x1801, "ARA"},
    {0x1C01, "ARA"}, {0x2001, "ARA"}, {0x2401, "ARA"}, {0x2801, "ARA"}, {0x2C01, "ARA"}, {0x3001, "ARA"},
    {0x3401, "ARA"}, {0x3801, "ARA"}, {0x3C01, "ARA"}, {0x4001, "ARA"},
    {0x040D, "HEB"},
};
// clang-format on

}  // namespace

const char* LanguageCodeOf(LANGID wLanguageId)
{
    const char* pszCode = "ENU";
    for (const SLanguageCode& row : k_aLanguageCodes)
    {
        if (row.wLanguageId == wLanguageId)
            pszCode = row.pszCode;
    }
    return pszCode;
}
