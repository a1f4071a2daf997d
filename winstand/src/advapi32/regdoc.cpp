// Parsing and writing of the registry file.
#include "regdoc.h"

#include <algorithm>

#include "regnames.h"
#include "../kernel32/textconv.h"

namespace winstand::reg
{

namespace
{

// Turns registry text into sections of entries and back again. CRegDocument::Parse normalises the
// encoding, splits the text into lines and hands the value lines of current-user sections to
// ParseValue, while other lines stay as plain text. Format writes an entry's original text unless
// bRewrite is set, and then builds the line anew from the stored name and value, so a change to a
// value has to set that flag. Lookups and edits scan the sections in file order through SectionIs,
// and the last duplicate of a value is the one that counts. What the Format helpers write, the
// Parse helpers must read back as the same value.
constexpr std::string_view k_sHeader4 = "REGEDIT4";
constexpr std::string_view k_sHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view k_sRoot = "HKEY_CURRENT_USER";

// Carriage returns are not counted as blanks here; SplitLines has already taken them off the line
// ends.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view TrimRight(std::string_view text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view Trim(std::string_view text)
{
    return TrimRight(TrimLeft(text));
}

// The last line of a text of one or more lines.
std::string_view LastLine(std::string_view text)
{
    const size_t uBreak = text.rfind('\n');
    return uBreak == std::string_view::npos ? text : text.substr(uBreak + 1);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    // The size test has to come first: substr would quietly shorten a text that is too short, and
    // the lengths compared would differ.
    return text.size() >= prefix.size() && NamesEqual(text.substr(0, prefix.size()), prefix);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// 1 to 8 hex digits and nothing else.
bool ParseHex32(std::string_view digits, DWORD& dwValue)
{
    // The limit of eight digits keeps the shift below from pushing bits out of the 32-bit value.
    // "1f" goes 0x1, then 0x1f, which is 31. On failure dwValue may hold the digits read so far.
    if (digits.empty() || digits.size() > 8)
        return false;
    dwValue = 0;
    for (const char c : digits)
    {
        const int iDigit = HexValue(c);
        if (iDigit < 0)
            return false;
        dwValue = (dwValue << 4) | static_cast<DWORD>(iDigit);
    }
    return true;
}

// UTF-16LE bytes to UTF-8; an unpaired surrogate becomes U+FFFD, an odd last
// byte is dropped.
std::string Utf16LeToUtf8(std::string_view bytes)
{
    std::u16string wide(bytes.size() / 2, u'\0');
    // Each byte goes through unsigned char because a plain char may be signed: E9 00 must give
    // 0x00E9, while a sign-extended E9 would fill the high byte and give 0xFFE9.
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    std::string out;
    winstand::Utf16ToUtf8(wide, out);
    return out;
}

// The lines are views into text, so its storage must outlive them. A final line break adds no
// empty line: "a\n" gives one line and "a\n\nb" gives three, so the break that Format puts after
// the last line does not grow the file on each round trip.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t uStart = 0;
    while (uStart < text.size())
    {
        const size_t uBreak = text.find('\n', uStart);
        std::string_view line =
            text.substr(uStart, uBreak == std::string_view::npos ? text.size() - uStart : uBreak - uStart);
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (uBreak == std::string_view::npos)
            break;
        uStart = uBreak + 1;
    }
    return lines;
}

// A quoted text at text[uPos] with \\ and \" escapes; uPos ends after the closing quote.
// Any other backslash stands for itself.
bool ParseQuoted(std::string_view text, size_t& uPos, std::string& out)
{
    // The text is appended to out, which the caller must hand over empty. On failure out may hold
    // part of the text and uPos may have moved.
    if (uPos >= text.size() || text[uPos] != '"')
        return false;
    ++uPos;
    while (uPos < text.size())
    {
        const char c = text[uPos];
        if (c == '"')
        {
            ++uPos;
            return true;
        }
        // An escape is taken as a pair, so an escaped quote never reaches the test for the closing
        // one. In "C:\" the last two characters are therefore an escaped quote, the text runs out
        // unclosed and the result is false.
        if (c == '\\' && uPos + 1 < text.size() && (text[uPos + 1] == '\\' || text[uPos + 1] == '"'))
        {
            out += text[uPos + 1];
            uPos += 2;
            continue;
        }
        out += c;
        ++uPos;
    }
    return false;
}

// The reverse of ParseQuoted. C:\dir is written as "C:\\dir"; a lone backslash that ParseQuoted
// let stand for itself comes out doubled, which reads back as the same text.
std::string Quote(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text)
    {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// Comma-separated bytes on one line; bContinues tells that it ends in a backslash.
bool ParseHexLine(std::string_view data, std::vector<uint8_t>& bytes, bool& bContinues)
{
    bContinues = false;
    size_t uPos = 0;
    auto skipBlanks = [&data, &uPos] {
        while (uPos < data.size() && IsBlank(data[uPos]))
            ++uPos;
    };
    for (;;)
    {
        skipBlanks();
        // Data that ends here is complete, so an empty line of data succeeds with no bytes, as
        // does one with a comma after its last byte.
        if (uPos >= data.size())
            return true;
        if (data[uPos] == '\\')
        {
            bContinues = true;
            // Only blanks may follow the backslash. bContinues is already true when this fails, so
            // callers must look at the result first.
            return Trim(data.substr(uPos + 1)).empty();
        }
        int cDigits = 0;
        unsigned uByte = 0;
        // One or two digits make a byte: "1,2" gives 01 and 02. In "123" the third digit stands
        // where a comma or backslash has to be, and the line is refused. Two commas in a row fail
        // too, as no digit is found between them.
        while (uPos < data.size() && cDigits < 2 && HexValue(data[uPos]) >= 0)
        {
            uByte = (uByte << 4) | static_cast<unsigned>(HexValue(data[uPos]));
            ++uPos;
            ++cDigits;
        }
        if (cDigits == 0)
            return false;
        bytes.push_back(static_cast<uint8_t>(uByte));
        skipBlanks();
        if (uPos < data.size() && data[uPos] == ',')
            ++uPos;
        else if (uPos < data.size() && data[uPos] != '\\')
            return false;
    }
}

// The bytes of a hex value from lines[iLine] at data, continued on the following lines
// after a backslash. A continuation that is missing (the end of the file, a blank line)
// or is no line of bytes ends the value before it; bDangling tells so, since the value's
// text then reaches for a line that is not its own. cLines is how many lines it took.
bool ParseHexBytes(const std::vector<std::string_view>& lines, size_t iLine, std::string_view data,
                   std::vector<uint8_t>& bytes, size_t& cLines, bool& bDangling)
{
    bool bContinues = false;
    if (!ParseHexLine(data, bytes, bContinues))
        return false;
    cLines = 1;
    bDangling = false;
    while (bContinues)
    {
        // The bytes of a continuation go into a vector of their own because ParseHexLine may have
        // stored some before it fails, and those must not end up in the value.
        std::vector<uint8_t> more;
        // The blank line needs its own test, since ParseHexLine would accept it as a line of no
        // bytes and the value would swallow it. For "hex:01,\" followed by "02,\" and "03", the
        // value is 01 02 03 and cLines is 3. If a new value line follows the first one instead,
        // the value is 01, cLines stays 1 and that line is left to be parsed by itself.
        if (iLine + cLines >= lines.size() || Trim(lines[iLine + cLines]).empty() ||
            !ParseHexLine(lines[iLine + cLines], more, bContinues))
        {
            bDangling = true;
            break;
        }
        bytes.insert(bytes.end(), more.begin(), more.end());
        ++cLines;
    }
    return true;
}

bool IsStringType(DWORD dwType)
{
    return dwType == REG_SZ || dwType == REG_EXPAND_SZ || dwType == REG_MULTI_SZ;
}

// A value line (with its continuation lines) at lines[iLine].
// bRewrite tells that the text read no longer says what the value is: its UTF-16 data
// is UTF-8 now, or it reaches for a line that is not its own.
bool ParseValue(const std::vector<std::string_view>& lines, size_t iLine, bool bUtf16Strings, std::string& sName,
                SValue& value, size_t& cLines, bool& bRewrite)
{
    bRewrite = false;
    const std::string_view text = TrimLeft(lines[iLine]);
    size_t uPos = 0;
    sName.clear();
    if (text.empty())
        return false;
    // '@' leaves sName empty, and so does a quoted empty name; both mean the default value, and
    // FormatEntry writes either as '@'.
    if (text[0] == '@')
        uPos = 1;
    else if (!ParseQuoted(text, uPos, sName))
        return false;
    while (uPos < text.size() && IsBlank(text[uPos]))
        ++uPos;
    if (uPos >= text.size() || text[uPos] != '=')
        return false;
    const std::string_view data = TrimLeft(text.substr(uPos + 1));

    cLines = 1;
    value = SValue();
    if (!data.empty() && data[0] == '"')
    {
        size_t uEnd = 0;
        std::string sText;
        // Anything but blanks after the closing quote, even a comment, makes the line malformed,
        // and Parse then keeps it as text.
        if (!ParseQuoted(data, uEnd, sText) || !Trim(data.substr(uEnd)).empty())
            return false;
        value.dwType = REG_SZ;
        value.data.assign(sText.begin(), sText.end());
        // The quoted form does not show the terminating zero, but the stored data includes it;
        // FormatData takes it off again.
        value.data.push_back(0);
        return true;
    }
    if (StartsWithIgnoringCase(data, "dword:"))
    {
        DWORD dwValue = 0;
        if (!ParseHex32(Trim(data.substr(6)), dwValue))
            return false;
        value.dwType = REG_DWORD;
        // The lowest byte goes first: dword:00000102 is stored as 02 01 00 00. FormatData puts the
        // four bytes together in the same order.
        for (int i = 0; i < 4; ++i)
            value.data.push_back(static_cast<uint8_t>(dwValue >> (8 * i)));
        return true;
    }
    if (!StartsWithIgnoringCase(data, "hex"))
        return false;
    std::string_view rest = data.substr(3);
    value.dwType = REG_BINARY;
    if (!rest.empty() && rest[0] == '(')
    {
        const size_t uClose = rest.find(')');
        // The type in parentheses is hexadecimal, so hex(b) is type 11. Empty parentheses fail,
        // because ParseHex32 wants at least one digit.
        if (uClose == std::string_view::npos || !ParseHex32(rest.substr(1, uClose - 1), value.dwType))
            return false;
        rest.remove_prefix(uClose + 1);
    }
    if (rest.empty() || rest[0] != ':')
        return false;
    if (!ParseHexBytes(lines, iLine, rest.substr(1), value.data, cLines, bRewrite))
        return false;
    // Format always writes the REGEDIT4 header, under which hex strings are read as UTF-8. The
    // UTF-16 text must therefore not be written back as it was, hence bRewrite. For example,
    // 41,00,00,00 becomes the two bytes 41 00 and a REG_SZ is then written as "A". Data of odd
    // length is no whole number of UTF-16 units and stays as it is.
    if (bUtf16Strings && IsStringType(value.dwType) && value.data.size() % 2 == 0)
    {
        const std::string sUtf8 =
            Utf16LeToUtf8(std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size()));
        value.data.assign(sUtf8.begin(), sUtf8.end());
        bRewrite = true;
    }
    return true;
}

// A string that the quoted form holds exactly: one terminating zero, no other zero and no
// control character that would break the line.
bool IsQuotable(const std::vector<uint8_t>& data)
{
    // The empty test guards both back() here and end() - 1 below. A string without its terminating
    // zero is written as hex, so that the missing zero is not added when it is read again.
    if (data.empty() || data.back() != 0)
        return false;
    // The lower bound also refuses a zero inside the string. Bytes from 0x80 up pass, so UTF-8
    // text outside ASCII keeps the quoted form.
    return std::all_of(data.begin(), data.end() - 1, [](uint8_t u) { return u >= 0x20 || u == '\t'; });
}

std::string FormatData(std::string_view head, const SValue& value)
{
    std::string out(head);
    if (value.dwType == REG_SZ && IsQuotable(value.data))
    {
        out += Quote(std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size() - 1));
        return out;
    }
    constexpr char k_aDigits[] = "0123456789abcdef";
    // A REG_DWORD of any other size cannot be shown as eight digits and falls through to the
    // hex(4) form, which keeps its exact bytes.
    if (value.dwType == REG_DWORD && value.data.size() == 4)
    {
        const DWORD dwValue = static_cast<DWORD>(value.data[0]) | (static_cast<DWORD>(value.data[1]) << 8) |
                              (static_cast<DWORD>(value.data[2]) << 16) | (static_cast<DWORD>(value.data[3]) << 24);
        out += "dword:";
        for (int iShift = 28; iShift >= 0; iShift -= 4)
            out += k_aDigits[(dwValue >> iShift) & 0xF];
        return out;
    }
    if (value.dwType == REG_BINARY)
    {
        out += "hex:";
    }
    else
    {
        std::string sType;
        // Digits are put in front from the lowest up, without leading zeros: 0x1f gives "1f". The
        // test for an empty sType makes type 0 come out as "0" rather than as nothing.
        for (DWORD dwType = value.dwType; dwType != 0 || sType.empty(); dwType >>= 4)
            sType.insert(sType.begin(), k_aDigits[dwType & 0xF]);
        out += "hex(" + sType + "):";
    }
    // Long data goes on over lines of at most 80 characters, as regedit writes it.
    size_t cchLine = out.size();
    for (size_t i = 0; i < value.data.size(); ++i)
    {
        std::string sByte{k_aDigits[value.data[i] >> 4], k_aDigits[value.data[i] & 0xF]};
        if (i + 1 < value.data.size())
            sByte += ',';
        // The limit of 78 leaves room for the backslash. After a head of 8 characters, 23 bytes
        // with their commas reach 77 and the next would make 80, so the line breaks there; a
        // continuation line holds 25 bytes after its indent of 2. The first byte stays on the
        // head's line however long the name is.
        if (i > 0 && cchLine + sByte.size() > 78)
        {
            out += "\\\n  ";
            cchLine = 2;
        }
        out += sByte;
        cchLine += sByte.size();
    }
    return out;
}

}  // namespace

CRegDocument CRegDocument::Parse(std::string_view text)
{
    CRegDocument document;
    // Declared out here because text, and every line split from it, may point into this string
    // until the loop below is done.
    std::string sConverted;
    if (text.substr(0, 2) == "\xFF\xFE")
    {
        sConverted = Utf16LeToUtf8(text.substr(2));
        text = sConverted;
    }
    else if (text.substr(0, 3) == "\xEF\xBB\xBF")
    {
        text.remove_prefix(3);
    }
    const std::vector<std::string_view> lines = SplitLines(text);
    // The Unicode export keeps strings in hex form as UTF-16.
    const bool bUtf16Strings = !lines.empty() && Trim(lines[0]) == k_sHeader5;

    SSection* pSection = nullptr;
    for (size_t i = 0; i < lines.size();)
    {
        const std::string_view line = lines[i];
        const std::string_view trimmed = Trim(line);
        // The size test keeps a lone bracket from passing as both ends and the subtraction below
        // from wrapping around.
        if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']')
        {
            SSection section;
            section.sHeader = line;
            const std::string_view inner = trimmed.substr(1, trimmed.size() - 2);
            const size_t uRootEnd = std::min(inner.find('\\'), inner.size());
            if (NamesEqual(inner.substr(0, uRootEnd), k_sRoot))
            {
                section.bCurrentUser = true;
                size_t uStart = uRootEnd + 1;
                // Empty names are skipped: HKEY_CURRENT_USER\A\\B gives A and B. With no backslash
                // after the root, uStart begins past the end, the loop does not run and the empty
                // key stands for the root itself.
                while (uStart <= inner.size())
                {
                    const size_t uEnd = std::min(inner.find('\\', uStart), inner.size());
                    if (uEnd > uStart)
                        section.key.emplace_back(inner.substr(uStart, uEnd - uStart));
                    uStart = uEnd + 1;
                }
            }
            document.m_sections.push_back(std::move(section));
            // Adding a section may move the others in memory, so the pointer is taken afresh after
            // each push_back.
            pSection = &document.m_sections.back();
            ++i;
            continue;
        }
        // Under other roots even well-formed value lines stay text, so lookups and edits never
        // reach them.
        if (pSection != nullptr && pSection->bCurrentUser && !trimmed.empty() &&
            (trimmed[0] == '"' || trimmed[0] == '@'))
        {
            SEntry entry;
            size_t cLines = 1;
            // When this fails, the half-filled entry is dropped and only this one line is kept as
            // text; the lines after it are looked at afresh.
            if (ParseValue(lines, i, bUtf16Strings, entry.sName, entry.value, cLines, entry.bRewrite))
            {
                entry.bValue = true;
                for (size_t k = 0; k < cLines; ++k)
                {
                    if (k > 0)
                        entry.sText += '\n';
                    entry.sText += lines[i + k];
                }
                pSection->entries.push_back(std::move(entry));
                i += cLines;
                continue;
            }
        }
        if (pSection != nullptr)
        {
            SEntry entry;
            entry.sText = line;
            pSection->entries.push_back(std::move(entry));
        }
        else
        {
            document.m_preamble.emplace_back(line);
        }
        ++i;
    }
    return document;
}

// Uses only the name and the value, since SetValue does not bring sText up to date.
std::string CRegDocument::FormatEntry(const SEntry& entry)
{
    return FormatData((entry.sName.empty() ? std::string("@") : Quote(entry.sName)) + "=", entry.value);
}

std::string CRegDocument::Format() const
{
    std::vector<std::string> preamble = m_preamble;
    // The output needs REGEDIT4 as its first line. A version 5 header is replaced in place; any
    // other first line, such as a comment, is kept and gets the header and a blank line put above
    // it.
    if (preamble.empty() || Trim(preamble.front()) != k_sHeader4)
    {
        if (!preamble.empty() && Trim(preamble.front()) == k_sHeader5)
            preamble.front() = k_sHeader4;
        else
            preamble.insert(preamble.begin(), {std::string(k_sHeader4), std::string()});
    }
    std::string out;
    for (const std::string& sLine : preamble)
        out += sLine + '\n';
    for (const SSection& section : m_sections)
    {
        out += section.sHeader + '\n';
        for (const SEntry& entry : section.entries)
            out += (entry.bValue && entry.bRewrite ? FormatEntry(entry) : entry.sText) + '\n';
    }
    return out;
}

bool CRegDocument::SectionIs(const SSection& section, const CKeyPath& key) const
{
    if (!section.bCurrentUser || section.key.size() != key.size())
        return false;
    for (size_t i = 0; i < key.size(); ++i)
    {
        if (!NamesEqual(section.key[i], key[i]))
            return false;
    }
    return true;
}

// A key exists when it has a section or when a section lies below it: a section for A\B is enough
// for A to exist. The root exists even in an empty document.
bool CRegDocument::KeyExists(const CKeyPath& key) const
{
    if (key.empty())
        return true;
    for (const SSection& section : m_sections)
    {
        if (!section.bCurrentUser || section.key.size() < key.size())
            continue;
        bool bPrefix = true;
        for (size_t i = 0; i < key.size() && bPrefix; ++i)
            bPrefix = NamesEqual(section.key[i], key[i]);
        if (bPrefix)
            return true;
    }
    return false;
}

const SValue* CRegDocument::FindValue(const CKeyPath& key, std::string_view name) const
{
    const SValue* pFound = nullptr;
    for (const SSection& section : m_sections)
    {
        if (!SectionIs(section, key))
            continue;
        for (const SEntry& entry : section.entries)
        {
            // The search goes on after a match so that the last duplicate wins, across sections
            // too. The pointer returned leads into the document and may not survive the next
            // change to it.
            if (entry.bValue && NamesEqual(entry.sName, name))
                pFound = &entry.value;
        }
    }
    return pFound;
}

// Each depth takes its name from the first section whose path matches that far under NamesEqual;
// names with no match stay as the caller wrote them. A new section thus repeats its parents' names
// as the file spells them.
CKeyPath CRegDocument::SpellingOf(const CKeyPath& key) const
{
    CKeyPath spelled = key;
    for (size_t i = 0; i < key.size(); ++i)
    {
        for (const SSection& section : m_sections)
        {
            if (!section.bCurrentUser || section.key.size() <= i)
                continue;
            bool bPrefix = true;
            for (size_t k = 0; k <= i && bPrefix; ++k)
                bPrefix = NamesEqual(section.key[k], key[k]);
            if (bPrefix)
            {
                spelled[i] = section.key[i];
                break;
            }
        }
    }
    return spelled;
}

// The reference returned holds only until the next section is added, which may move them all.
CRegDocument::SSection& CRegDocument::AppendSection(const CKeyPath& key)
{
    // A blank line between the last section and the new one.
    if (!m_sections.empty())
    {
        SSection& last = m_sections.back();
        const std::string& sLastText = last.entries.empty() ? last.sHeader : last.entries.back().sText;
        // A value always gets a blank line after it, whatever its text says: one added by SetValue
        // has an empty sText and would otherwise pass for a blank line.
        if (!Trim(LastLine(sLastText)).empty() || (!last.entries.empty() && last.entries.back().bValue))
            last.entries.push_back(SEntry());
    }
    else if (!m_preamble.empty() && !Trim(m_preamble.back()).empty())
    {
        m_preamble.emplace_back();
    }
    SSection section;
    section.key = SpellingOf(key);
    section.sHeader = "[" + std::string(k_sRoot);
    for (const std::string& sName : section.key)
        section.sHeader += "\\" + sName;
    section.sHeader += "]";
    section.bCurrentUser = true;
    section.entries.push_back(SEntry());  // the blank line that ends a section
    m_sections.push_back(std::move(section));
    return m_sections.back();
}

bool CRegDocument::CreateKey(const CKeyPath& key)
{
    if (KeyExists(key))
        return false;
    // Goes from the top down, so parents come before their children in the file. With only A
    // present, creating A\B\C adds a section for A\B and then one for A\B\C.
    for (size_t cNames = 1; cNames <= key.size(); ++cNames)
    {
        const CKeyPath prefix(key.begin(), key.begin() + static_cast<ptrdiff_t>(cNames));
        if (!KeyExists(prefix))
            AppendSection(prefix);
    }
    return true;
}

void CRegDocument::SetValue(const CKeyPath& key, std::string_view name, const SValue& value)
{
    SEntry* pFound = nullptr;
    SSection* pLastSection = nullptr;
    for (SSection& section : m_sections)
    {
        if (!SectionIs(section, key))
            continue;
        pLastSection = &section;
        for (SEntry& entry : section.entries)
        {
            // The last match is the one changed, as it is the one FindValue returns; changing an
            // earlier duplicate would have no effect on lookups.
            if (entry.bValue && NamesEqual(entry.sName, name))
                pFound = &entry;
        }
    }
    if (pFound != nullptr)
    {
        // Setting an equal value leaves the entry alone, so its original text and layout are
        // written back.
        if (pFound->value != value)
        {
            pFound->value = value;
            pFound->bRewrite = true;
        }
        return;
    }
    if (pLastSection == nullptr)
    {
        CreateKey(key);
        // The section is looked up only after CreateKey, which may move the sections. CreateKey
        // adds nothing for the root or for a key known only through its children, so there may
        // still be none to find.
        for (SSection& section : m_sections)
        {
            if (SectionIs(section, key))
                pLastSection = &section;
        }
        if (pLastSection == nullptr)
            pLastSection = &AppendSection(key);  // the key existed only as the parent of others
    }
    // The new value goes behind the last value, or right under the header when there is none, and
    // so ahead of comments and blank lines at the section's end. With entries value, comment,
    // value, blank, it lands before the blank.
    auto itInsert = pLastSection->entries.begin();
    for (auto it = pLastSection->entries.begin(); it != pLastSection->entries.end(); ++it)
    {
        if (it->bValue)
            itInsert = it + 1;
    }
    SEntry entry;
    entry.bValue = true;
    entry.bRewrite = true;
    entry.sName = name;
    entry.value = value;
    pLastSection->entries.insert(itInsert, std::move(entry));
}

bool CRegDocument::DeleteValue(const CKeyPath& key, std::string_view name)
{
    bool bDeleted = false;
    for (SSection& section : m_sections)
    {
        if (!SectionIs(section, key))
            continue;
        // Every duplicate in every section of the key has to go, or an earlier one would become
        // the current value. Sections are kept even when they have no values left, so the key
        // still exists.
        const auto itEnd = std::remove_if(section.entries.begin(), section.entries.end(), [name](const SEntry& entry) {
            return entry.bValue && NamesEqual(entry.sName, name);
        });
        bDeleted = bDeleted || itEnd != section.entries.end();
        section.entries.erase(itEnd, section.entries.end());
    }
    return bDeleted;
}

std::vector<CRegDocument::SKeyValues> CRegDocument::Values() const
{
    std::vector<SKeyValues> keys;
    for (const SSection& section : m_sections)
    {
        if (!section.bCurrentUser)
            continue;
        auto itKey = std::find_if(keys.begin(), keys.end(),
                                  [&](const SKeyValues& known) { return SectionIs(section, known.key); });
        if (itKey == keys.end())
        {
            keys.push_back({section.key, {}});
            // Taken again after push_back, which may have moved the keys and left the old iterator
            // invalid.
            itKey = keys.end() - 1;
        }
        for (const SEntry& entry : section.entries)
        {
            if (!entry.bValue)
                continue;
            auto itValue = std::find_if(itKey->values.begin(), itKey->values.end(),
                                        [&](const auto& known) { return NamesEqual(known.first, entry.sName); });
            if (itValue == itKey->values.end())
                itKey->values.emplace_back(entry.sName, entry.value);
            else
                itValue->second = entry.value;
        }
    }
    return keys;
}

}  // namespace winstand::reg
