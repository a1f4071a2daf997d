// The registry: values of every kind, names ignoring case, errors, handles and the rights
// they carry, and what the registry file says.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "TestSupport.h"
#include "standin_differs.h"

namespace
{

using winstand_test::CScopedEnv;
using winstand_test::CScratchFolder;
using winstand_test::ReadAll;
using winstand_test::WriteAll;

// Under Win32 the values go to the real HKEY_CURRENT_USER, and the file stays empty.
constexpr const char* k_pszOwnFile =
    "the stand-in keeps HKEY_CURRENT_USER in a file of its own in the regedit export syntax; Win32 keeps it in its "
    "hive";

// Subkeys are made through a handle that may make them.
constexpr const char* k_pszCreateNeedsTheRight =
    "a subkey made through a handle without KEY_CREATE_SUB_KEY: the stand-in refuses, as the access rights say; "
    "Wine makes it";
// What the real registry has and the stand-in's, by design, has not.
constexpr const char* k_pszWhatTheStandInHasNot =
    "the stand-in has HKEY_CURRENT_USER only, no volatile keys and no line breaks in names (its file could not hold "
    "them), and wants a subkey name; the real registry has all of them";

// A registry file of its own for each test.
class RegistryTest : public ::testing::Test
{
protected:
    // Setting WEXA_HKCU to a path in a scratch folder gives each test a registry that starts with
    // no file; one appears there only once something is written.
    RegistryTest() : m_sFile(m_scratch / "hkcu.reg"), m_file("WEXA_HKCU", m_sFile) {}

    // Makes missing parent keys as well, and hands the caller a handle it must close. The check is
    // an EXPECT because an ASSERT can't be used in a function that returns a value, so after a
    // failure the test goes on with whatever the call left in the handle.
    static HKEY Create(const char* pszKey)
    {
        HKEY hKey = nullptr;
        EXPECT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, pszKey, &hKey), ERROR_SUCCESS) << pszKey;
        return hKey;
    }

    static void SetDword(HKEY hKey, const char* pszName, DWORD dwValue)
    {
        EXPECT_EQ(RegSetValueExA(hKey, pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), 4),
                  ERROR_SUCCESS);
    }

    static void SetString(HKEY hKey, const char* pszName, const char* pszValue)
    {
        // The size counts the terminating zero, as REG_SZ expects, so "hello" is stored as 6
        // bytes. A null name sets the key's default value.
        EXPECT_EQ(RegSetValueExA(hKey, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszValue),
                                 static_cast<DWORD>(std::strlen(pszValue) + 1)),
                  ERROR_SUCCESS);
    }

    // The value's type and bytes, or "error N".
    static std::string Query(HKEY hKey, const char* pszName, DWORD* pdwType = nullptr)
    {
        // The value is read in two calls: the first has no buffer and only learns the size, the
        // second fetches the bytes. Either one can fail, and its code ends up in the text: "error
        // 2" is not found, "error 5" access denied, "error 6" an invalid handle.
        DWORD cbData = 0;
        DWORD dwType = 0;
        LSTATUS lError = RegQueryValueExA(hKey, pszName, nullptr, &dwType, nullptr, &cbData);
        if (lError != ERROR_SUCCESS)
            return "error " + std::to_string(lError);
        std::string sData(cbData, '\0');
        lError = RegQueryValueExA(hKey, pszName, nullptr, &dwType, reinterpret_cast<BYTE*>(sData.data()), &cbData);
        if (lError != ERROR_SUCCESS)
            return "error " + std::to_string(lError);
        // Written only on success, so after an error the caller's variable keeps what it held.
        if (pdwType != nullptr)
            *pdwType = dwType;
        // The second call sets cbData again, and the result is cut to what it reported rather than
        // to the size first asked for.
        return sData.substr(0, cbData);
    }

    // The order of these members matters: the path is built from the folder and the variable is
    // set from the path. Destruction runs in reverse, so the folder goes last.
    CScratchFolder m_scratch;
    const std::string m_sFile;
    const CScopedEnv m_file;
};

TEST_F(RegistryTest, ValuesOfEveryKindComeBackAsTheyWereSet)
{
    // Data with embedded zeros is given with an explicit length, since a plain literal would stop
    // at the first one. The table also holds cases that don't fit their type: a REG_DWORD of two
    // bytes, a type number with no name, and an empty REG_BINARY. The entry with the empty name is
    // the key's default value.
    const struct
    {
        const char* pszName;
        DWORD dwType;
        std::string sData;
        // Set for a string stored without its final zero, the one case where the bytes read back
        // may differ from those set.
        bool bStringWithoutZero = false;
    } aValues[] = {
        {"iCBR", REG_DWORD, std::string("\xc0\0\0\0", 4)},
        {"Negative", REG_DWORD, std::string("\xff\xff\xff\xff", 4)},
        {"Title", REG_SZ, std::string("A \"quoted\" C:\\path\0", 20)},
        {"Empty", REG_SZ, std::string("\0", 1)},
        {"NoZero", REG_SZ, "abc", true},
        {"Lines", REG_SZ, std::string("one\r\ntwo\0", 9)},
        {"Blob", REG_BINARY, std::string("\0\x01\x7f\x80\xff", 5)},
        {"Nothing", REG_BINARY, ""},
        {"Big", REG_QWORD, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
        {"List", REG_MULTI_SZ, std::string("a\0bc\0\0", 6)},
        {"Expand", REG_EXPAND_SZ, std::string("%HOME%\\x\0", 9)},
        {"ShortDword", REG_DWORD, "\x01\x02"},
        {"Odd", 0x12345, "xyz"},
        {"", REG_SZ, std::string("the default\0", 12)},
    };
    // The path ends in a backslash here and in the open below; both calls must accept it.
    HKEY hKey = Create("Software\\Host\\Second\\Ruro RE3 Zurirer\\");
    for (const auto& value : aValues)
    {
        EXPECT_EQ(
            RegSetValueExA(hKey, value.pszName, 0, value.dwType, reinterpret_cast<const BYTE*>(value.sData.data()),
                           static_cast<DWORD>(value.sData.size())),
            ERROR_SUCCESS)
            << value.pszName;
    }
    // Closing and opening again makes the reads go through a new handle, not the one that wrote
    // the values.
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);

    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Host\\Second\\Ruro RE3 Zurirer\\", &hKey), ERROR_SUCCESS);
    for (const auto& value : aValues)
    {
        DWORD dwType = 0;
        const std::string sData = Query(hKey, value.pszName, &dwType);
        if (value.bStringWithoutZero)
        {
            WX_STANDIN_DIFFERS(
                "a REG_SZ stored without its terminating zero: the stand-in gives back the bytes as "
                "stored; Wine adds the zero when it reads it through the ANSI functions")
            {
                EXPECT_EQ(sData, value.sData) << value.pszName;
            }
            else
            {
                // One zero is added on reading, so the three bytes of "abc" come back as four.
                EXPECT_EQ(sData, value.sData + '\0') << value.pszName;
            }
        }
        else
        {
            EXPECT_EQ(sData, value.sData) << value.pszName;
        }
        EXPECT_EQ(dwType, value.dwType) << value.pszName;
    }
    // A null name reads the same default value that was set above under the empty name.
    EXPECT_EQ(Query(hKey, nullptr), std::string("the default\0", 12));
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
}

// Sets one value for each form of line the file can hold, then compares the whole file, so the
// order of keys and values, the blank lines and the escapes are all fixed by this test.
TEST_F(RegistryTest, WritesTheFileInRegeditExportSyntax)
{
    HKEY hKey = Create("Software\\Wexa\\Host\\");
    // 192 is 0xc0, written as eight hex digits: dword:000000c0.
    SetDword(hKey, "iCBR", 192);
    // Backslashes and quotes each get a backslash in front in the file, so \" in the value becomes
    // \\\" there.
    SetString(hKey, "Path", "C:\\Music\\\"best\"");
    const BYTE aBlob[] = {0x00, 0x01, 0xfe, 0xff};
    EXPECT_EQ(RegSetValueExA(hKey, "Blob", 0, REG_BINARY, aBlob, sizeof aBlob), ERROR_SUCCESS);
    // The bytes are written in memory order, lowest first, so 1 becomes 01 followed by seven 00.
    const uint64_t uBig = 1;
    EXPECT_EQ(RegSetValueExA(hKey, "Big", 0, REG_QWORD, reinterpret_cast<const BYTE*>(&uBig), 8), ERROR_SUCCESS);
    // The five bytes are a, CR, LF, b and the terminating zero. A line break doesn't fit in a
    // quoted one-line string, so the value is expected as hex(1), the type number of REG_SZ with
    // its raw bytes.
    EXPECT_EQ(RegSetValueExA(hKey, "Lines", 0, REG_SZ, reinterpret_cast<const BYTE*>("a\r\nb"), 5), ERROR_SUCCESS);
    // Two bytes, 01 and fe, are too few for the dword: form, so they are expected as hex(4) and
    // keep both their type and their length.
    EXPECT_EQ(RegSetValueExA(hKey, "Short", 0, REG_DWORD, aBlob + 1, 2), ERROR_SUCCESS);
    // Forty bytes are enough to need a second line: 22 of them (00 to 15) fit on the first, which
    // ends in a backslash, and the other 18 (16 to 27) follow after two spaces.
    std::vector<BYTE> long40(40);
    for (size_t i = 0; i < long40.size(); ++i)
        long40[i] = static_cast<BYTE>(i);
    EXPECT_EQ(RegSetValueExA(hKey, "Long", 0, REG_BINARY, long40.data(), 40), ERROR_SUCCESS);
    // The default value is written as @ and comes last because it was set last; values stay in the
    // order they were set.
    SetString(hKey, nullptr, "default");
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
    HKEY hOther = Create("Software\\Wexa\\Other");
    SetDword(hOther, "ePaddingType", 0);
    EXPECT_EQ(RegCloseKey(hOther), ERROR_SUCCESS);

    WX_STANDIN_DIFFERS(k_pszOwnFile)
    {
        // Software and Software\Wexa get sections of their own though they hold no values, and
        // making the second key doesn't repeat them.
        EXPECT_EQ(ReadAll(m_sFile),
                  "REGEDIT4\n"
                  "\n"
                  "[HKEY_CURRENT_USER\\Software]\n"
                  "\n"
                  "[HKEY_CURRENT_USER\\Software\\Wexa]\n"
                  "\n"
                  "[HKEY_CURRENT_USER\\Software\\Wexa\\Host]\n"
                  "\"iCBR\"=dword:000000c0\n"
                  "\"Path\"=\"C:\\\\Music\\\\\\\"best\\\"\"\n"
                  "\"Blob\"=hex:00,01,fe,ff\n"
                  "\"Big\"=hex(b):01,00,00,00,00,00,00,00\n"
                  "\"Lines\"=hex(1):61,0d,0a,62,00\n"
                  "\"Short\"=hex(4):01,fe\n"
                  "\"Long\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n"
                  "  16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27\n"
                  "@=\"default\"\n"
                  "\n"
                  "[HKEY_CURRENT_USER\\Software\\Wexa\\Other]\n"
                  "\"ePaddingType\"=dword:00000000\n"
                  "\n");
    }
}

TEST_F(RegistryTest, NamesCompareIgnoringCaseAndKeepTheirFirstSpelling)
{
    HKEY hKey = Create("Software\\MixedCase\\Key");
    SetDword(hKey, "ValueName", 1);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);

    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "SOFTWARE\\mixedcase\\KEY", &hKey), ERROR_SUCCESS);
    // Changes the existing value from 1 to 2 instead of adding a second one; the file below has a
    // single line, still spelled ValueName.
    SetDword(hKey, "VALUENAME", 2);
    EXPECT_EQ(Query(hKey, "valuename"), std::string("\x02\0\0\0", 4));
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
    // Only Sub is new. The rest of the path matches existing keys, so its section is written under
    // their first spelling, not the one used here.
    HKEY hSub = Create("software\\MIXEDCASE\\key\\Sub");
    EXPECT_EQ(RegCloseKey(hSub), ERROR_SUCCESS);

    WX_STANDIN_DIFFERS(k_pszOwnFile)
    {
        EXPECT_EQ(ReadAll(m_sFile),
                  "REGEDIT4\n\n"
                  "[HKEY_CURRENT_USER\\Software]\n\n"
                  "[HKEY_CURRENT_USER\\Software\\MixedCase]\n\n"
                  "[HKEY_CURRENT_USER\\Software\\MixedCase\\Key]\n"
                  "\"ValueName\"=dword:00000002\n\n"
                  "[HKEY_CURRENT_USER\\Software\\MixedCase\\Key\\Sub]\n\n");
    }
}

TEST_F(RegistryTest, NonAsciiNamesAndStringsAreUtf8InTheFile)
{
    // The bytes in the names below stand for the intended letters only in this code page: \xe9 is
    // é, \xc4 is Ä, \xfc is ü and \xdf is ß.
    if (GetACP() != 1252)
        GTEST_SKIP() << "needs the process code page 1252";
    HKEY hKey = Create("Software\\Caf\xe9");
    // The literal is split because a hex escape takes in every hex digit after it: "\xdfe" would
    // be read as one number, not as \xdf and the letter e.
    SetString(hKey, "\xc4rger",
              "Gr\xfc\xdf"
              "e");
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
    WX_STANDIN_DIFFERS(k_pszOwnFile)
    {
        EXPECT_NE(
            ReadAll(m_sFile).find("[HKEY_CURRENT_USER\\Software\\Caf\u00e9]\n\"\u00c4rger\"=\"Gr\u00fc\u00dfe\"\n"),
            std::string::npos);
    }
    // Case is ignored beyond ASCII too.
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "SOFTWARE\\CAF\xc9", &hKey), ERROR_SUCCESS);
    // \xe4 is the small form of the \xc4 the name was set with. The data comes back in the code
    // page, one byte a letter: five letters and the zero make 6, though the file holds ü and ß as
    // two bytes each.
    EXPECT_EQ(Query(hKey, "\xe4RGER"), std::string("Gr\xfc\xdf"
                                                   "e\0",
                                                   6));
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
}

TEST_F(RegistryTest, MissingKeysAndValuesAreNotFoundAndWriteNothing)
{
    // Starts as a value that isn't null, so the check below shows that a failed open sets the
    // handle to null.
    HKEY hKey = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Nobody", &hKey), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(hKey, nullptr);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Nobody", 0, KEY_READ, &hKey), ERROR_FILE_NOT_FOUND);
    struct stat st = {};
    // Must come before the key is made below: failed opens alone may not create the file.
    EXPECT_NE(stat(m_sFile.c_str(), &st), 0);

    hKey = Create("Software\\Somebody");
    // Marker values for the type, the data and the size, so that a write by the failing query
    // would show.
    DWORD dwType = 77;
    DWORD dwField = 0x11223344;
    DWORD cbField = 4;
    EXPECT_EQ(RegQueryValueExA(hKey, "iQuality", nullptr, &dwType, reinterpret_cast<BYTE*>(&dwField), &cbField),
              ERROR_FILE_NOT_FOUND);
    WX_STANDIN_DIFFERS(
        "the type of a value that is not there: the stand-in leaves the caller's variable alone; "
        "Win32 (as Wine shows it) sets it to 0")
    {
        EXPECT_EQ(dwType, 77u);
    }
    EXPECT_EQ(dwField, 0x11223344u);
    EXPECT_EQ(cbField, 4u);
    EXPECT_EQ(Query(hKey, nullptr), "error 2");  // no default value
    EXPECT_EQ(RegDeleteValueA(hKey, "iQuality"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
}

TEST_F(RegistryTest, SmallBufferGivesMoreDataAndTheSizeAndCopiesNothing)
{
    HKEY hKey = Create("Software\\Sizes");
    SetString(hKey, "iQuality", "hello");
    SetDword(hKey, "iCBR", 192);

    // A string of more than 4 bytes read into a 32-bit field leaves the field alone.
    DWORD dwField = 5;
    DWORD cbField = sizeof dwField;
    DWORD dwType = 0;
    EXPECT_EQ(RegQueryValueExA(hKey, "iQuality", nullptr, &dwType, reinterpret_cast<BYTE*>(&dwField), &cbField),
              ERROR_MORE_DATA);
    // Nothing is copied, not even the part that would fit, while the size needed (five letters and
    // the zero) and the type are still reported.
    EXPECT_EQ(dwField, 5u);
    EXPECT_EQ(cbField, 6u);
    EXPECT_EQ(dwType, static_cast<DWORD>(REG_SZ));

    // Without a buffer the call only asks for the size, so a size of 0 is no error here.
    cbField = 0;
    EXPECT_EQ(RegQueryValueExA(hKey, "iQuality", nullptr, nullptr, nullptr, &cbField), ERROR_SUCCESS);
    EXPECT_EQ(cbField, 6u);
    char aBuffer[6];
    cbField = sizeof aBuffer;
    EXPECT_EQ(RegQueryValueExA(hKey, "iQuality", nullptr, nullptr, reinterpret_cast<BYTE*>(aBuffer), &cbField),
              ERROR_SUCCESS);
    EXPECT_STREQ(aBuffer, "hello");

    // A larger buffer receives the value and learns its size.
    uint64_t uWide = ~uint64_t(0);
    cbField = sizeof uWide;
    EXPECT_EQ(RegQueryValueExA(hKey, "iCBR", nullptr, &dwType, reinterpret_cast<BYTE*>(&uWide), &cbField),
              ERROR_SUCCESS);
    EXPECT_EQ(cbField, 4u);
    // All bits were set beforehand. Only the first four bytes were overwritten with 192 (0xC0), so
    // the upper half still holds its ones.
    EXPECT_EQ(uWide, 0xFFFFFFFF000000C0u);
    EXPECT_EQ(dwType, static_cast<DWORD>(REG_DWORD));

    // A buffer without a size is refused, since the call couldn't tell how much fits.
    EXPECT_EQ(RegQueryValueExA(hKey, "iCBR", nullptr, nullptr, reinterpret_cast<BYTE*>(&uWide), nullptr),
              ERROR_INVALID_PARAMETER);
    DWORD dwReserved = 0;
    // The reserved argument must be null; with null there, asking for neither type, data nor size
    // would be no reason to fail.
    EXPECT_EQ(RegQueryValueExA(hKey, "iCBR", &dwReserved, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
}

TEST_F(RegistryTest, HandlesCarryTheirKeyAndRights)
{
    HKEY hKey = nullptr;
    DWORD dwDisposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Rights", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                              &dwDisposition),
              ERROR_SUCCESS);
    EXPECT_EQ(dwDisposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    SetDword(hKey, "v", 1);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
    // The other spelling finds the key just made, so the disposition changes from created to
    // opened.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "software\\rights", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                              &dwDisposition),
              ERROR_SUCCESS);
    EXPECT_EQ(dwDisposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);

    // A handle to read with cannot write, one to write with cannot read.
    HKEY hRead = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Rights", 0, KEY_READ, &hRead), ERROR_SUCCESS);
    const DWORD dwValue = 2;
    EXPECT_EQ(RegSetValueExA(hRead, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), 4),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(hRead, "v"), ERROR_ACCESS_DENIED);
    HKEY hSub = nullptr;
    WX_STANDIN_DIFFERS(k_pszCreateNeedsTheRight)
    {
        EXPECT_EQ(RegCreateKeyA(hRead, "Sub", &hSub), ERROR_ACCESS_DENIED);
    }
    // Still 1: neither the refused write of 2 nor the refused deletion changed anything.
    EXPECT_EQ(Query(hRead, "v"), std::string("\x01\0\0\0", 4));
    HKEY hWrite = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Rights", 0, KEY_SET_VALUE, &hWrite), ERROR_SUCCESS);
    // KEY_SET_VALUE doesn't include the right to query, so even asking for the size is denied.
    EXPECT_EQ(Query(hWrite, "v"), "error 5");

    // Subkeys open relative to a handle; an empty subkey gives the same key.
    WX_STANDIN_DIFFERS(k_pszCreateNeedsTheRight)
    {
        ASSERT_EQ(RegCreateKeyA(hWrite, "Sub", &hSub), ERROR_ACCESS_DENIED);
    }
    HKEY hSame = nullptr;
    EXPECT_EQ(RegOpenKeyA(hRead, "", &hSame), ERROR_SUCCESS);
    // It is the same handle and not a second one, so hSame is left out of the closing loop below;
    // closing it too would be closing hRead twice.
    EXPECT_EQ(hSame, hRead);
    HKEY hSoftware = nullptr;
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software", &hSoftware), ERROR_SUCCESS);
    // The name is looked up below the hSoftware handle, again ignoring case, and KEY_QUERY_VALUE
    // alone is enough for the read that follows.
    ASSERT_EQ(RegOpenKeyExA(hSoftware, "RIGHTS", 0, KEY_QUERY_VALUE, &hSub), ERROR_SUCCESS);
    EXPECT_EQ(Query(hSub, "V"), std::string("\x01\0\0\0", 4));

    for (const HKEY h : {hRead, hWrite, hSoftware, hSub})
        EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
    // Closed and made-up handles are invalid; the root stays usable after closing it.
    for (const HKEY h : {hRead, reinterpret_cast<HKEY>(0x4444), static_cast<HKEY>(nullptr)})
    {
        // hRead was closed in the loop above, so this is a second close of the same handle; it
        // must fail just as a number that was never a handle and null do.
        EXPECT_EQ(RegCloseKey(h), ERROR_INVALID_HANDLE);
        EXPECT_EQ(Query(h, "v"), "error 6");
        EXPECT_EQ(RegOpenKeyA(h, "x", &hSub), ERROR_INVALID_HANDLE);
    }
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Rights", &hKey), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
}

TEST_F(RegistryTest, OtherRootsAndBadArgumentsFail)
{
    HKEY hKey = nullptr;
    WX_STANDIN_DIFFERS(k_pszWhatTheStandInHasNot)
    {
        for (const HKEY hRoot : {HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT, HKEY_USERS, HKEY_CURRENT_CONFIG})
        {
            // Other roots give access denied rather than not found, for opening, creating and
            // querying alike.
            EXPECT_EQ(RegOpenKeyA(hRoot, "Software", &hKey), ERROR_ACCESS_DENIED);
            EXPECT_EQ(RegCreateKeyA(hRoot, "Software\\Wexa", &hKey), ERROR_ACCESS_DENIED);
            EXPECT_EQ(Query(hRoot, "x"), "error 5");
        }
    }
    // A path may end in a backslash but not begin with one.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "\\Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
              ERROR_BAD_PATHNAME);
    WX_STANDIN_DIFFERS(k_pszWhatTheStandInHasNot)
    {
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, nullptr, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
                  ERROR_INVALID_PARAMETER);
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Volatile", 0, nullptr, REG_OPTION_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
                  ERROR_NOT_SUPPORTED);
        EXPECT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Line\nBreak", &hKey), ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software", nullptr), ERROR_INVALID_PARAMETER);
    hKey = Create("Software\\Args");
    // Null data with a length of 4 is an error; the file check at the end shows that no value x
    // was left behind.
    EXPECT_EQ(RegSetValueExA(hKey, "x", 0, REG_BINARY, nullptr, 4), ERROR_NOACCESS);
    WX_STANDIN_DIFFERS(k_pszWhatTheStandInHasNot)
    {
        // Null data with a length of 0 leaves only the line break in the name to object to.
        EXPECT_EQ(RegSetValueExA(hKey, "a\nb", 0, REG_BINARY, nullptr, 0), ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
    WX_STANDIN_DIFFERS(k_pszOwnFile)
    {
        // Only Software and Args are there, so none of the refused calls above left a key or a
        // value in the file.
        EXPECT_EQ(ReadAll(m_sFile),
                  "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\n[HKEY_CURRENT_USER\\Software\\Args]\n\n");
    }
}

TEST_F(RegistryTest, DeletingAValueRemovesItsLine)
{
    HKEY hKey = Create("Software\\Del");
    SetDword(hKey, "a", 1);
    SetDword(hKey, "b", 2);
    // Deletes by a different case than the value was set with; a is gone afterwards and b keeps
    // its line.
    EXPECT_EQ(RegDeleteValueA(hKey, "A"), ERROR_SUCCESS);
    EXPECT_EQ(Query(hKey, "a"), "error 2");
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
    WX_STANDIN_DIFFERS(k_pszOwnFile)
    {
        EXPECT_EQ(ReadAll(m_sFile),
                  "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\n[HKEY_CURRENT_USER\\Software\\Del]\n\"b\"=dword:"
                  "00000002\n\n");
    }
}

}  // namespace
