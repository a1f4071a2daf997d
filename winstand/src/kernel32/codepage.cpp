// Code-page conversions through iconv, with Windows' argument and result rules.
#include <errno.h>
#include <iconv.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <windows.h>
#include <winstand/codepage.h>

namespace
{

// Converts strings between Windows code pages and UTF-16 and works out which ANSI and OEM code
// page the process has. The exported calls check their arguments, resolve the symbolic code pages
// and pass the whole input to ToUtf16 or FromUtf16, which build the result in a temporary string
// before anything reaches the caller's buffer. Both borrow a cached iconv descriptor through
// CIconv, whose mutex stays locked until the conversion ends. The ANSI code page comes from the
// locale variables at first use and then stays fixed, and the OEM code page is derived from it.
struct SLanguageCodePage
{
    const char* pszLanguage;
    UINT uCodePage;
};

// ANSI code page of each language, as Windows assigns it to a system locale.
constexpr SLanguageCodePage k_aLanguageCodePages[] = {
    {"cs", 1250}, {"sk", 1250}, {"pl", 1250}, {"hu", 1250}, {"sl", 1250}, {"hr", 1250}, {"ro", 1250},
    {"sq", 1250}, {"bs", 1250}, {"ru", 1251}, {"uk", 1251}, {"be", 1251}, {"bg", 1251}, {"mk", 1251},
    {"sr", 1251}, {"kk", 1251}, {"ky", 1251}, {"mn", 1251}, {"tt", 1251}, {"el", 1253}, {"tr", 1254},
    {"az", 1254}, {"uz", 1254}, {"he", 1255}, {"yi", 1255}, {"ar", 1256}, {"fa", 1256}, {"ur", 1256},
    {"et", 1257}, {"lv", 1257}, {"lt", 1257}, {"vi", 1258}, {"th", 874},  {"ja", 932},  {"ko", 949},
};

// Pairs an ANSI code page with its OEM one. Those not listed, such as 932 or 949, come back
// unchanged because they serve in both roles.
UINT OemCodePageOf(UINT uAnsi)
{
    switch (uAnsi)
    {
    case 1250: return 852;
    case 1251: return 866;
    case 1253: return 737;
    case 1254: return 857;
    case 1255: return 862;
    case 1256: return 720;
    case 1257: return 775;
    case 1252: return 850;
    default: return uAnsi;
    }
}

// iconv's name for a Windows code page, or null when the stand-in does not know it.
const char* IconvNameOf(UINT uCodePage)
{
    // This table also decides what IsValidCodePage accepts, so a code page added here becomes
    // valid everywhere at once. Symbolic values such as CP_ACP are absent and must go through
    // ResolveCodePage first.
    switch (uCodePage)
    {
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1252: return "CP1252";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    case 437: return "IBM437";
    case 720: return "CP720";
    case 737: return "CP737";
    case 775: return "CP775";
    case 850: return "CP850";
    case 852: return "CP852";
    case 857: return "CP857";
    case 862: return "CP862";
    case 866: return "CP866";
    case 20127: return "ASCII";
    case 28591: return "ISO-8859-1";
    case CP_UTF8: return "UTF-8";
    default: return nullptr;
    }
}

// Replaces the symbolic code pages by real numbers. The thread's ANSI code page is taken to be
// that of the process; other numbers pass through unchecked and are refused later if IconvNameOf
// has no name for them.
UINT ResolveCodePage(UINT uCodePage)
{
    switch (uCodePage)
    {
    case CP_ACP:
    case CP_THREAD_ACP: return GetACP();
    case CP_OEMCP: return GetOEMCP();
    default: return uCodePage;
    }
}

// A conversion descriptor for one pair of encodings, opened at first use, kept for the
// life of the process and held by one conversion at a time. Opening loads a conversion
// module and closing may unload it: doing both at every call is slow, and threads that
// convert at once would load and unload modules under each other.
class CIconv
{
public:
    CIconv(const char* pszTo, const char* pszFrom) : m_pShared(Find(pszTo, pszFrom))
    {
        // Without a descriptor the lock stays empty, so a caller must test IsValid before it calls
        // Get, which dereferences the pointer.
        if (m_pShared == nullptr)
            return;
        // Held until this object is destroyed, because a descriptor carries shift state and must
        // not serve two conversions at once. A second CIconv for the same pair in the same thread
        // would lock a mutex that the thread already holds.
        m_lock = std::unique_lock<std::mutex>(m_pShared->mutex);
        iconv(m_pShared->cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    }
    CIconv(const CIconv&) = delete;
    CIconv& operator=(const CIconv&) = delete;

    bool IsValid() const { return m_pShared != nullptr; }
    iconv_t Get() const { return m_pShared->cd; }

private:
    struct SShared
    {
        iconv_t cd;
        std::mutex mutex;
    };

    // Looks up or opens the descriptor for a pair of encodings. The map's mutex is released on
    // return, before the constructor waits for the descriptor's own mutex, so a long conversion
    // does not hold up threads that use other pairs.
    static SShared* Find(const char* pszTo, const char* pszFrom)
    {
        static std::mutex s_mutex;
        // Allocated and never deleted, so that no static destructor takes the map away from
        // threads still converting while the process exits.
        static auto* const s_pOpen = new std::map<std::pair<std::string, std::string>, std::unique_ptr<SShared>>();
        const std::lock_guard<std::mutex> lock(s_mutex);
        // Everything that allocates comes before the descriptor is opened, so that a
        // failed allocation leaves nothing open behind.
        std::unique_ptr<SShared>& pShared = (*s_pOpen)[{pszTo, pszFrom}];
        // Empty for a new pair, and also for one whose opening failed before: a failure leaves the
        // empty entry in the map, and the next call tries again.
        if (!pShared)
        {
            auto pNew = std::make_unique<SShared>();
            pNew->cd = iconv_open(pszTo, pszFrom);
            // iconv_open reports failure as (iconv_t)-1, not as null.
            if (pNew->cd == reinterpret_cast<iconv_t>(-1))
                return nullptr;
            pShared = std::move(pNew);
        }
        return pShared.get();
    }

    // Owned by the map in Find, not by this object; entries are never erased, so the pointer stays
    // good.
    SShared* m_pShared;
    std::unique_lock<std::mutex> m_lock;
};

enum class EConvert
{
    ok,
    invalid,      // a character could not be converted and the caller asked for an error
    unsupported,  // unknown code page
};

constexpr char16_t k_wcReplacementUtf8 = 0xFFFD;

// Bytes of the code page to UTF-16 code units.
EConvert ToUtf16(UINT uCodePage, std::string_view in, bool bStrict, std::u16string& out)
{
    // Conversion goes in rounds: iconv advances pIn and cbIn past what it has converted, and each
    // round resumes there. In lenient mode the UTF-8 bytes "a", 0xFF, "b" give "a", U+FFFD, "b":
    // the first round stops at 0xFF, one replacement is added, one byte is skipped, and the second
    // round converts "b".
    const char* pszName = IconvNameOf(uCodePage);
    if (pszName == nullptr)
        return EConvert::unsupported;
    // The byte order is named explicitly because plain "UTF-16" may put a byte order mark in front
    // of the output.
    CIconv conv("UTF-16LE", pszName);
    if (!conv.IsValid())
        return EConvert::unsupported;
    const char16_t wcBad = uCodePage == CP_UTF8 ? k_wcReplacementUtf8 : u'?';

    out.clear();
    char* pIn = const_cast<char*>(in.data());
    size_t cbIn = in.size();
    char16_t buffer[256];
    while (cbIn > 0)
    {
        char* pOut = reinterpret_cast<char*>(buffer);
        size_t cbOut = sizeof buffer;
        const size_t r = iconv(conv.Get(), &pIn, &cbIn, &pOut, &cbOut);
        // Appended before the result is looked at, since a round that stops with an error may
        // still have converted the characters before it.
        out.append(buffer, static_cast<size_t>(reinterpret_cast<char16_t*>(pOut) - buffer));
        if (r != static_cast<size_t>(-1))
            continue;
        // Only the buffer is full. 300 ASCII bytes fill its 256 units in the first round, and the
        // second converts the remaining 44.
        if (errno == E2BIG)
            continue;
        if (bStrict)
            return EConvert::invalid;
        out.push_back(wcBad);
        if (errno == EINVAL)
            break;  // incomplete sequence at the end
        ++pIn;      // EILSEQ: skip the byte that starts no character
        --cbIn;
    }
    return EConvert::ok;
}

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// UTF-16 code units to bytes of the code page.
EConvert FromUtf16(UINT uCodePage, std::u16string_view in, bool bStrict, std::string_view defaultChar,
                   bool& bUsedDefault, std::string& out)
{
    // Mirrors ToUtf16 in the other direction, with one difference: what cannot be converted is
    // counted in whole characters of UTF-16, and bUsedDefault records that a replacement was made.
    // In strict mode the function returns at the first such character, and out then holds just the
    // part before it.
    const char* pszName = IconvNameOf(uCodePage);
    if (pszName == nullptr)
        return EConvert::unsupported;
    CIconv conv(pszName, "UTF-16LE");
    if (!conv.IsValid())
        return EConvert::unsupported;

    out.clear();
    bUsedDefault = false;
    char* pIn = reinterpret_cast<char*>(const_cast<char16_t*>(in.data()));
    size_t cbIn = in.size() * sizeof(char16_t);
    char buffer[512];
    while (cbIn > 0)
    {
        char* pOut = buffer;
        size_t cbOut = sizeof buffer;
        const size_t r = iconv(conv.Get(), &pIn, &cbIn, &pOut, &cbOut);
        out.append(buffer, static_cast<size_t>(pOut - buffer));
        if (r != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        if (bStrict)
            return EConvert::invalid;
        bUsedDefault = true;
        // UTF-8 ignores defaultChar and gets U+FFFD, written here as its three bytes.
        if (uCodePage == CP_UTF8)
            out.append("\xEF\xBF\xBD");
        else
            out.append(defaultChar);
        // EINVAL means that the input ends inside a character, such as a high surrogate with
        // nothing after it. One replacement stands for it and nothing is left to skip.
        if (errno == EINVAL || cbIn < sizeof(char16_t))
            break;
        // Skip one character: a surrogate pair counts as one.
        const char16_t* pUnit = reinterpret_cast<const char16_t*>(pIn);
        size_t cbSkip = sizeof(char16_t);
        // U+1F600 is the pair D83D DE00. For code page 1252 it gives one "?" and skips four bytes;
        // a high surrogate followed by an ordinary letter skips two, so that the letter is still
        // converted.
        if (IsHighSurrogate(pUnit[0]) && cbIn >= 2 * sizeof(char16_t) && IsLowSurrogate(pUnit[1]))
            cbSkip *= 2;
        pIn += cbSkip;
        cbIn -= cbSkip;
    }
    return EConvert::ok;
}

// Counts 16-bit units up to the terminator. wcslen will not do, because wchar_t has 32 bits on
// Linux.
size_t Utf16Length(LPCWSTR psz)
{
    size_t n = 0;
    while (psz[n] != 0)
        ++n;
    return n;
}

}  // namespace

// Takes a POSIX locale name apart as language_TERRITORY.codeset@modifier and goes by the language;
// the codeset is dropped. "ru_RU.UTF-8" gives 1251 and "zh_TW.UTF-8" gives 950, while "C", an
// unlisted language, an empty name or null gives 1252.
UINT WinstandCodePageFromLocale(const char* pszLocale)
{
    if (pszLocale == nullptr || *pszLocale == 0)
        return 1252;
    std::string_view locale(pszLocale);
    locale = locale.substr(0, locale.find_first_of(".@"));
    const std::string_view language = locale.substr(0, locale.find('_'));
    const std::string_view territory =
        locale.find('_') == std::string_view::npos ? std::string_view() : locale.substr(locale.find('_') + 1);
    // Chinese is the one language whose territory matters: Traditional characters need 950,
    // Simplified ones 936.
    if (language == "zh")
        return (territory == "TW" || territory == "HK" || territory == "MO") ? 950 : 936;
    for (const SLanguageCodePage& entry : k_aLanguageCodePages)
    {
        if (language == entry.pszLanguage)
            return entry.uCodePage;
    }
    return 1252;
}

UINT WINAPI GetACP(void)
{
    // Fixed for the life of the process, as the system locale is on Windows.
    static const UINT s_uAcp = [] {
        // The order is the precedence POSIX gives these variables, and one that is set but empty
        // counts as unset. Later changes to the environment have no effect, since the lambda runs
        // once.
        for (const char* pszVar : {"LC_ALL", "LC_CTYPE", "LANG"})
        {
            const char* pszValue = std::getenv(pszVar);
            if (pszValue != nullptr && *pszValue != 0)
                return WinstandCodePageFromLocale(pszValue);
        }
        return 1252u;
    }();
    return s_uAcp;
}

UINT WINAPI GetOEMCP(void)
{
    return OemCodePageOf(GetACP());
}

BOOL WINAPI IsValidCodePage(UINT CodePage)
{
    // CP_ACP and the other symbolic values are not resolved here, so they are reported as invalid.
    return IconvNameOf(CodePage) != nullptr ? TRUE : FALSE;
}

int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar)
{
    if (lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (lpWideCharStr == nullptr && cchWideChar != 0))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A length of -1 takes in the terminator, which is then converted and counted: "abc" gives 4.
    // With an explicit length the output has no terminator unless the input contains one.
    const size_t cbIn = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
    std::u16string wide;
    switch (ToUtf16(ResolveCodePage(CodePage), std::string_view(lpMultiByteStr, cbIn),
                    (dwFlags & MB_ERR_INVALID_CHARS) != 0, wide))
    {
    case EConvert::unsupported: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    case EConvert::invalid: SetLastError(ERROR_NO_UNICODE_TRANSLATION); return 0;
    case EConvert::ok: break;
    }
    if (wide.size() > 0x7FFFFFFF)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const int cchNeeded = static_cast<int>(wide.size());
    // A size query. The conversion has already run in full, so the count is exact and bad input
    // has been reported by now.
    if (cchWideChar == 0)
        return cchNeeded;
    // Nothing is copied when the buffer is too small, so the caller never sees a cut-off result.
    if (cchNeeded > cchWideChar)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(lpWideCharStr, wide.data(), wide.size() * sizeof(WCHAR));
    return cchNeeded;
}

int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar)
{
    const UINT uCodePage = ResolveCodePage(CodePage);
    // Windows refuses a default character, or a request to know of its use, for UTF-8. The test
    // needs the resolved code page, which is why that is worked out first.
    if (lpWideCharStr == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (lpMultiByteStr == nullptr && cbMultiByte != 0) ||
        (uCodePage == CP_UTF8 && (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr)))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const size_t cchIn = cchWideChar == -1 ? Utf16Length(lpWideCharStr) + 1 : static_cast<size_t>(cchWideChar);
    // Just the first byte of the caller's default is used; null or an empty string falls back to
    // "?".
    const std::string_view defaultChar =
        lpDefaultChar != nullptr && *lpDefaultChar != 0 ? std::string_view(lpDefaultChar, 1) : std::string_view("?");
    std::string narrow;
    bool bUsedDefault = false;
    switch (FromUtf16(uCodePage, std::u16string_view(lpWideCharStr, cchIn), (dwFlags & WC_ERR_INVALID_CHARS) != 0,
                      defaultChar, bUsedDefault, narrow))
    {
    case EConvert::unsupported: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    case EConvert::invalid: SetLastError(ERROR_NO_UNICODE_TRANSLATION); return 0;
    case EConvert::ok: break;
    }
    // Set before the size checks, so a size query or a buffer that is too small still tells the
    // caller whether characters were replaced. A failed conversion leaves it untouched.
    if (lpUsedDefaultChar != nullptr)
        *lpUsedDefaultChar = bUsedDefault ? TRUE : FALSE;
    if (narrow.size() > 0x7FFFFFFF)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const int cbNeeded = static_cast<int>(narrow.size());
    if (cbMultiByte == 0)
        return cbNeeded;
    if (cbNeeded > cbMultiByte)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(lpMultiByteStr, narrow.data(), narrow.size());
    return cbNeeded;
}
