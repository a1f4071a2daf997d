/*
 * Turns a --name pattern and a file's tags into folder and file names. ExpandNamePath checks the
 * pattern, picks the real one for the library layout, splits it at its own separators, and expands
 * and cleans each piece separately, so a separator inside a tag cannot open a folder. During
 * expansion two strings of equal length run side by side: the text, and a kind for each byte that
 * tells pattern text, tag text and empty fields apart. Collapsed needs those kinds to shrink the
 * pattern's punctuation while leaving the same characters in a tag alone.
 */
#include "output/OutputName.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/Text.h"

namespace
{

// A missing number gives an empty string, not zeros, so that the field counts as empty. With width
// 2, 7 becomes "07" and 123 stays "123"; width 0 pads nothing.
std::string Padded(const std::optional<int>& iNumber, int iWidth)
{
    if (!iNumber)
        return {};
    std::string s = std::to_string(*iNumber);
    if (static_cast<int>(s.size()) < iWidth)
        s.insert(0, static_cast<size_t>(iWidth - static_cast<int>(s.size())), '0');
    return s;
}

// Changes ASCII letters alone, independent of the locale; bytes of UTF-8 sequences pass through
// unchanged.
std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The names offered in the message for an unknown field. The table in FieldValue decides what is
// accepted, so a new field has to be added in both places.
constexpr const char* k_pszFieldList = "title, artist, album, albumartist, year, genre, track, disc, stem";

bool IsFolderSeparator(char c)
{
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

// The pattern's own names: split at its folder separators outside braces.
std::vector<std::string> PatternNames(const std::string& sPattern)
{
    // Starts with one name, so a pattern without a separator gives one entry. "a//b" gives "a", ""
    // and "b": empty names are kept here for CheckNamePattern to refuse.
    std::vector<std::string> aNames(1);
    bool bInField = false;
    for (const char c : sPattern)
    {
        if (c == '{')
            bInField = true;
        else if (c == '}')
            bInField = false;
        if (!bInField && IsFolderSeparator(c))
            aNames.emplace_back();
        else
            aNames.back() += c;
    }
    return aNames;
}

// The value of one field: the first of its alternatives that is not empty.
bool FieldValue(const std::string& sField, const STagSet& tags, const std::string& sInputStem, std::string& sValue,
                std::string& sError)
{
    sValue.clear();
    size_t iStart = 0;
    // Goes through the alternatives to the last one even when a value is already found. A mistake
    // in a later alternative is thus reported whatever the tags hold, which lets CheckNamePattern
    // test a pattern with no tags at all.
    for (;;)
    {
        const size_t iBar = sField.find('|', iStart);
        std::string sName = sField.substr(iStart, iBar == std::string::npos ? std::string::npos : iBar - iStart);
        int iWidth = 0;
        const size_t iColon = sName.find(':');
        if (iColon != std::string::npos)
        {
            const std::string sWidth = sName.substr(iColon + 1);
            // At most two digits get through, so stoi below cannot overflow and the padding is at
            // most 99 characters wide.
            if (sWidth.empty() || sWidth.size() > 2 || !std::all_of(sWidth.begin(), sWidth.end(), ::isdigit))
            {
                sError = "--name: '{" + sField + "}' wants a width of digits such as {track:02}";
                return false;
            }
            iWidth = std::stoi(sWidth);
            sName.resize(iColon);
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
            {"stem", sInputStem},
            {"name", sInputStem},
        };
        const auto it = std::find_if(std::begin(aFields), std::end(aFields),
                                     [&](const auto& field) { return sName == field.first; });
        if (it == std::end(aFields))
        {
            sError = "--name: no tag field '" + sName + "' (" + k_pszFieldList + ")";
            return false;
        }
        // Tested after the lookup, so that an unknown name with a width is reported as an unknown
        // field.
        if (iColon != std::string::npos && sName != "track" && sName != "disc")
        {
            sError = "--name: '{" + sField +
                     "}': a width is for the numbers {track} and {disc} (such as {track:02}), " + "not for {" + sName +
                     "}";
            return false;
        }
        if (sValue.empty())
            sValue = it->second;
        if (iBar == std::string::npos)
            return true;
        iStart = iBar + 1;
    }
}

// A name as it is put together: each character from the pattern's own text
// (k_cText), from a tag (k_cTag), or the place of a field that gave nothing
// (k_cEmpty, one character).
constexpr char k_cText = 'T';
constexpr char k_cTag = 'V';
constexpr char k_cEmpty = 'E';

bool IsSeparator(char c)
{
    return std::string_view(" -_.,;:~").find(c) != std::string_view::npos;
}

// The pattern's text around the fields that gave nothing shrinks (the rule
// in OutputName.h); tags are never touched.
std::string Collapsed(std::string s, std::string kinds)
{
    // Brackets of the pattern that hold only empty fields go with them.
    for (bool bChanged = true; bChanged;)
    {
        // Another pass runs while something changed, because inner brackets have to go first: in
        // "[({year})]" without a year the first pass empties "()", and the second finds "[" and
        // "]" with nothing but empty places between. Each change turns two text characters into
        // empty ones, so the loop ends.
        bChanged = false;
        for (size_t i = 0; i + 1 < s.size(); ++i)
        {
            if (kinds[i] != k_cText || (s[i] != '(' && s[i] != '['))
                continue;
            size_t iEnd = i + 1;
            while (iEnd < s.size() && kinds[iEnd] == k_cEmpty)
                ++iEnd;
            if (iEnd > i + 1 && iEnd < s.size() && kinds[iEnd] == k_cText && s[iEnd] == (s[i] == '(' ? ')' : ']'))
            {
                kinds[i] = kinds[iEnd] = k_cEmpty;
                bChanged = true;
            }
        }
    }
    const auto IsShrinking = [&](size_t i) {
        return kinds[i] == k_cEmpty || (kinds[i] == k_cText && IsSeparator(s[i]));
    };
    const size_t n = s.size();
    std::string sOut;
    for (size_t i = 0; i < n;)
    {
        if (kinds[i] != k_cEmpty)
        {
            // Separators are kept unless an empty field follows them.
            size_t iEnd = i;
            // Looks ahead over separators of the pattern. If the scan stops at an empty field, the
            // separators belong to a run that shrinks and are handled below; otherwise they are
            // copied as they stand.
            while (iEnd < n && IsShrinking(iEnd) && kinds[iEnd] != k_cEmpty)
                ++iEnd;
            if (iEnd == i || iEnd == n || kinds[iEnd] != k_cEmpty)
            {
                // iEnd is still i when the character is no separator of the pattern; one character
                // is then copied so that the loop moves on.
                iEnd = std::max(iEnd, i + 1);
                sOut.append(s, i, iEnd - i);
                i = iEnd;
                continue;
            }
        }
        // A run of separators and empty fields, from i: what the pattern
        // wrote before its first empty field stays (else what it wrote after
        // the last), unless the run begins or ends the name.
        size_t iFirstEmpty = i;
        // Needs no bound: either i itself is an empty place, or the scan above has just stopped at
        // one.
        while (kinds[iFirstEmpty] != k_cEmpty)
            ++iFirstEmpty;
        size_t iEnd = iFirstEmpty;
        while (iEnd < n && IsShrinking(iEnd))
            ++iEnd;
        size_t iAfterLastEmpty = iEnd;
        while (kinds[iAfterLastEmpty - 1] != k_cEmpty)
            --iAfterLastEmpty;
        // "Artist - ", an empty album and " - Title" make a run from 6 to 13 with its empty place
        // at 9: the three characters from 6, " - ", are kept and the rest goes. With
        // "{artist}{album} - {title}" nothing stands before the empty place, so the " - " behind
        // it is kept.
        if (i > 0 && iEnd < n)
            sOut += iFirstEmpty > i ? s.substr(i, iFirstEmpty - i) : s.substr(iAfterLastEmpty, iEnd - iAfterLastEmpty);
        i = iEnd;
    }
    return sOut;
}

}  // namespace

std::string NamePatternFor(const std::string& sPattern, const STagSet& tags)
{
    if (sPattern != k_pszLibraryLayout)
        return sPattern;
    // A missing number counts as 1. Disc 1 of 2 and disc 2 of an unknown total both take the
    // layout with the disc number. If only the total is known, the empty {disc} begins the name
    // and its "-" goes with it, which leaves "03 Title".
    const bool bSeveralDiscs = tags.iDisc.value_or(1) > 1 || tags.iDiscTotal.value_or(1) > 1;
    return bSeveralDiscs ? "{albumartist|artist}/{album}/{disc}-{track:02} {title|stem}"
                         : "{albumartist|artist}/{album}/{track:02} {title|stem}";
}

bool ExpandNamePattern(const std::string& sPattern, const STagSet& tags, const std::string& sInputStem,
                       std::string& sName, std::string& sError)
{
    std::string s;
    std::string kinds;
    // s and kinds grow by the same number of bytes in every branch; Collapsed indexes both with
    // one position. Values go into s and are not read again as pattern, so a brace in a tag stays
    // a plain character.
    for (size_t i = 0; i < sPattern.size(); ++i)
    {
        if (sPattern[i] != '{')
        {
            s += sPattern[i];
            kinds += k_cText;
            continue;
        }
        const size_t iEnd = sPattern.find('}', i);
        if (iEnd == std::string::npos)
        {
            sError = "--name: a '{' without its '}' in '" + sPattern + "'";
            return false;
        }
        std::string sValue;
        if (!FieldValue(sPattern.substr(i + 1, iEnd - i - 1), tags, sInputStem, sValue, sError))
            return false;
        if (sValue.empty())
        {
            // The zero byte only keeps a place for the empty field. Collapsed leaves out whatever
            // is marked k_cEmpty, so it does not reach the name.
            s += '\0';
            kinds += k_cEmpty;
        }
        else
        {
            s += sValue;
            kinds.append(sValue.size(), k_cTag);
        }
        i = iEnd;
    }
    sName = Collapsed(std::move(s), std::move(kinds));
    return true;
}

bool CheckNamePattern(const std::string& sPattern, std::string& sError)
{
    if (sPattern == k_pszLibraryLayout)
        return true;
    for (const std::string& sName : PatternNames(sPattern))
    {
        if (sName.empty())
        {
            sError = "--name: '" + sPattern + "' has an empty folder name (a '/' at its start or end, or two together)";
            return false;
        }
        // Catches names made of dots alone: ".", ".." and longer ones too.
        if (sName.find_first_not_of('.') == std::string::npos)
        {
            sError = "--name: '" + sPattern + "': the folders it names lie under the output folder; no '" + sName +
                     "' among them";
            return false;
        }
        std::string sExpanded;
        // A trial run with no tags, made for its error alone. It finds unknown fields, wrong
        // widths and open braces, since none of these depends on what the tags hold.
        if (!ExpandNamePattern(sName, STagSet(), "stem", sExpanded, sError))
            return false;
    }
    return true;
}

bool ExpandNamePath(const std::string& sPattern, const STagSet& tags, const std::string& sInputStem,
                    std::vector<std::string>& aNames, std::string& sError)
{
    // The check sees the pattern as the user gave it, before a tag is put in, so a bad pattern
    // fails the same way for each input file.
    if (!CheckNamePattern(sPattern, sError))
        return false;
    aNames.clear();
    const std::vector<std::string> aPatternNames = PatternNames(NamePatternFor(sPattern, tags));
    for (size_t i = 0; i < aPatternNames.size(); ++i)
    {
        std::string sName;
        if (!ExpandNamePattern(aPatternNames[i], tags, sInputStem, sName, sError))
            return false;
        const bool bFile = i + 1 == aPatternNames.size();
        // The last name falls back to the cleaned stem, and that to "_", so the file always has a
        // name. A folder falls back to nothing and is skipped below.
        std::string sSafe = SafeFileName(sName, bFile ? SafeFileName(sInputStem, "_") : std::string());
        if (!sSafe.empty())
            aNames.push_back(std::move(sSafe));
    }
    return true;
}

std::string SafeFileName(const std::string& sName, const std::string& sFallback)
{
    // Well-formed UTF-8 first (bytes that are none read as Latin-1), so that
    // no name holds a broken sequence; then the controls, C1 ones too.
    const std::string sText = Utf8FromUnknown(sName);
    std::string s;
    for (size_t i = 0; i < sText.size(); ++i)
    {
        const char c = sText[i];
        const auto u = static_cast<unsigned char>(c);
        // In UTF-8 the controls U+0080 to U+009F are 0xC2 and a second byte of 0x80 to 0x9F. Both
        // bytes become one "_"; 0xC2 0xA0, the no-break space, is kept.
        if (u == 0xC2 && i + 1 < sText.size() && static_cast<unsigned char>(sText[i + 1]) < 0xA0)
        {
            s += '_';  // U+0080 ... U+009F
            ++i;
            continue;
        }
        const bool bBad = u < 0x20 || u == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        s += bBad ? '_' : c;
    }
    const auto IsTrimmed = [](char c) { return c == ' ' || c == '.'; };
    // Runs after the replacements, and leaves nothing of a name that is only dots: a tag of ".."
    // ends in the fallback and cannot name the parent folder.
    while (!s.empty() && IsTrimmed(s.back()))
        s.pop_back();
    const size_t iStart = static_cast<size_t>(std::find_if_not(s.begin(), s.end(), IsTrimmed) - s.begin());
    s.erase(0, iStart);
    constexpr size_t k_nMax = 200;
    if (s.size() > k_nMax)
    {
        size_t n = k_nMax;
        // s[n] is the first byte to be dropped. While it is a continuation byte the cut would
        // split a character, so it moves back: with a two-byte character at 199 and 200, n goes to
        // 199 and the whole character is left out.
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
            --n;
        s.resize(n);
        // The cut can leave a blank or a dot at the new end.
        while (!s.empty() && IsTrimmed(s.back()))
            s.pop_back();
    }
    if (s.empty())
        return sFallback;
    static constexpr std::array k_apszDevices = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                                 "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                                 "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    // Compares the part before the first dot, because Windows reserves the device names with an
    // extension too: "con.live" becomes "_con.live", while "Contact" stays.
    const std::string sBase = Upper(s.substr(0, s.find('.')));
    if (std::find(k_apszDevices.begin(), k_apszDevices.end(), sBase) != k_apszDevices.end())
    {
        std::string sPrefixed(1, '_');
        sPrefixed += s;
        s = std::move(sPrefixed);
    }
    return s;
}
