// Comparisons of the contract's records for tests: field by field, so that a
// failure names the field that differs, and identifiers as identifiers.
#pragma once

#include <gtest/gtest.h>

#include <wexa/audioformat.h>
#include <wexa/mp3encset.h>

namespace wxtest
{
// Each field's name with its member, in record order.
template <class TRecord>
struct SField
{
    const char* pszName;
    int32_t TRecord::*pMember;
};

template <class TRecord, size_t N>
::testing::AssertionResult SameFields(const TRecord& actual, const TRecord& expected,
                                      const SField<TRecord> (&aFields)[N])
{
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    bool bSame = true;
    for (const SField<TRecord>& field : aFields)
    {
        if (actual.*field.pMember == expected.*field.pMember)
            continue;
        if (bSame)
            result = ::testing::AssertionFailure();
        bSame = false;
        result << field.pszName << " is " << actual.*field.pMember << ", expected " << expected.*field.pMember << "; ";
    }
    return result;
}

// The settings' fields by name, in record order (also the names of the
// stored registry values).
inline constexpr SField<SMp3EncSet> k_aSettingsFields[] = {
    {"iQuality", &SMp3EncSet::iQuality},
    {"ChannelMode", &SMp3EncSet::ChannelMode},
    {"eBitrateMode", &SMp3EncSet::eBitrateMode},
    {"iCBR", &SMp3EncSet::iCBR},
    {"iVBR", &SMp3EncSet::iVBR},
    {"bOriginal", &SMp3EncSet::bOriginal},
    {"bPrivate", &SMp3EncSet::bPrivate},
    {"bCopyright", &SMp3EncSet::bCopyright},
    {"bWriteCRC", &SMp3EncSet::bWriteCRC},
    {"ePaddingType", &SMp3EncSet::ePaddingType},
};

inline ::testing::AssertionResult SameSettings(const SMp3EncSet& actual, const SMp3EncSet& expected)
{
    return SameFields(actual, expected, k_aSettingsFields);
}

inline ::testing::AssertionResult SameFormat(const SAudioFormat& actual, const SAudioFormat& expected)
{
    static constexpr SField<SAudioFormat> k_aFields[] = {
        {"iSampleRate", &SAudioFormat::iSampleRate},
        {"iBitsPerSample", &SAudioFormat::iBitsPerSample},
        {"iChannels", &SAudioFormat::iChannels},
    };
    return SameFields(actual, expected, k_aFields);
}
}  // namespace wxtest
