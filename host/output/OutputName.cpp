#include "output/OutputName.h"

#include <algorithm>
#include <array>

namespace
{

std::string Padded(const std::optional<int>& iNumber, int iWidth)
{
    if (!iNumber)
        return {};
    std::string s = std::to_string(*iNumber);
    if (static_cast<int>(s.size()) < iWidth)
        s.insert(0, static_cast<size_t>(iWidth - static_cast<int>(s.size())), '0');
    return s;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

bool ExpandNamePattern(const std::string& sPattern, const STagSet& tags, const std::string& sInputStem,
                       std::string& sName, std::string& sError)
{
    sName.clear();
    for (size_t i = 0; i < sPattern.size(); ++i)
    {
        if (sPattern[i] != '{')
        {
            sName += sPattern[i];
            continue;
        }
        const size_t iEnd = sPattern.find('}', i);
        if (iEnd == std::string::npos)
        {
            sError = "--name: a '{' without its '}' in '" + sPattern + "'";
            return false;
        }
        std::string sField = sPattern.substr(i + 1, iEnd - i - 1);
        int iWidth = 0;
        const bool bWidthGiven = sField.find(':') != std::string::npos;
        if (const size_t iColon = sField.find(':'); iColon != std::string::npos)
        {
            const std::string sWidth = sField.substr(iColon + 1);
            if (sWidth.empty() || sWidth.size() > 2 || !std::all_of(sWidth.begin(), sWidth.end(), ::isdigit))
            {
                sError = "--name: '{" + sField + "}' wants a width of digits such as {track:02}";
                return false;
            }
            iWidth = std::stoi(sWidth);
            sField.resize(iColon);
        }
        const auto Text = [](const std::optional<std::string>& s) { return s.value_or(""); };
        std::optional<std::string> sYear;
        if (tags.sDate)
            if (const auto iYear = YearOfDate(*tags.sDate))
                sYear = std::to_string(*iYear);
        const std::pair<const char*, std::string> aFields[] = {
            {"title", Text(tags.sTitle)},
            {"artist", Text(tags.sArtist)},
            {"album", Text(tags.sAlbum)},
            {"albumartist", Text(tags.sAlbumArtist)},
            {"year", Text(sYear)},
            {"genre", Text(tags.sGenre)},
            {"track", Padded(tags.iTrack, iWidth)},
            {"disc", Padded(tags.iDisc, iWidth)},
            {"name", sInputStem},
        };
        const auto it = std::find_if(std::begin(aFields), std::end(aFields),
                                     [&](const auto& field) { return sField == field.first; });
        if (it == std::end(aFields))
        {
            sError = "--name: no tag field '" + sField +
                     "' (title, artist, album, albumartist, year, genre, track, disc, name)";
            return false;
        }
        if (bWidthGiven && sField != "track" && sField != "disc")
        {
            sError = "--name: '{" + sPattern.substr(i + 1, iEnd - i - 1) +
                     "}': a width is for the numbers {track} and " + "{disc} (such as {track:02}), not for {" + sField +
                     "}";
            return false;
        }
        sName += it->second;
        i = iEnd;
    }
    return true;
}

std::string SafeFileName(const std::string& sName, const std::string& sFallback)
{
    std::string s;
    for (const char c : sName)
    {
        const auto u = static_cast<unsigned char>(c);
        const bool bBad = u < 0x20 || u == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        s += bBad ? '_' : c;
    }
    const auto IsTrimmed = [](char c) { return c == ' ' || c == '.'; };
    while (!s.empty() && IsTrimmed(s.back()))
        s.pop_back();
    const size_t iStart = static_cast<size_t>(std::find_if_not(s.begin(), s.end(), IsTrimmed) - s.begin());
    s.erase(0, iStart);
    constexpr size_t k_nMax = 200;
    if (s.size() > k_nMax)
    {
        size_t n = k_nMax;
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
            --n;
        s.resize(n);
        while (!s.empty() && IsTrimmed(s.back()))
            s.pop_back();
    }
    if (s.empty())
        return sFallback;
    static constexpr std::array k_apszDevices = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                                 "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                                 "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    const std::string sBase = Upper(s.substr(0, s.find('.')));
    if (std::find(k_apszDevices.begin(), k_apszDevices.end(), sBase) != k_apszDevices.end())
    {
        std::string sPrefixed(1, '_');
        sPrefixed += s;
        s = std::move(sPrefixed);
    }
    return s;
}
