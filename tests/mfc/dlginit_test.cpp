// Dialog init data read from its bytes: the records that add strings to
// combo and list boxes, the records passed over, and data that is cut short
// or malformed, which fails without reading past its end.
#include <afxwin.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

constexpr WORD k_idCombo = 10;
constexpr WORD k_idList = 11;

// The bytes of one record: id, message, length, data.
std::string Record(WORD wID, WORD wMessage, const std::string& data, DWORD cbClaimed)
{
    std::string bytes;
    auto put = [&](const void* p, size_t cb) { bytes.append(static_cast<const char*>(p), cb); };
    // Eight header bytes without padding: two for the id, two for the message, four for the
    // length, in the machine's byte order. Record(10, 0x0403, k_128) gives 0A 00 03 04 04 00 00 00
    // 31 32 33 00.
    put(&wID, sizeof wID);
    put(&wMessage, sizeof wMessage);
    // Kept apart from data.size() so that a case can claim a length the data does not have.
    put(&cbClaimed, sizeof cbClaimed);
    return bytes + data;
}
std::string Record(WORD wID, WORD wMessage, const std::string& data)
{
    return Record(wID, wMessage, data, static_cast<DWORD>(data.size()));
}
// The explicit length is needed, as a string built from the bare literal would stop at its first
// NUL. A zero word in the place of the next record's id ends the data.
const std::string k_end("\0\0", 2);
const std::string k_128("128\0", 4);
const std::string k_mono("Mono\0", 5);

class DlgInitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HWND hWnd = ::CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_wnd.Attach(hWnd));
        for (const auto& [pszClass, id] : {std::pair{"ComboBox", k_idCombo}, std::pair{"ListBox", k_idList}})
        {
            ASSERT_NE(::CreateWindowExA(0, pszClass, "", WS_CHILD | (id == k_idCombo ? CBS_DROPDOWNLIST : 0), 0, 0, 100,
                                        80, hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr),
                      nullptr);
        }
    }
    void TearDown() override
    {
        m_wnd.DestroyWindow();
        CWnd::DeleteTempMap();
    }

    std::vector<std::string> Entries(int id, UINT uCount, UINT uText)
    {
        // The count and text messages are parameters, so one reader serves the combo box and the
        // list box, whose messages take their arguments alike.
        std::vector<std::string> entries;
        const int n = static_cast<int>(m_wnd.SendDlgItemMessage(id, uCount));
        for (int i = 0; i < n; ++i)
        {
            char sz[64] = {};
            m_wnd.SendDlgItemMessage(id, uText, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(sz));
            entries.push_back(sz);
        }
        return entries;
    }

    CWnd m_wnd;
};

TEST_F(DlgInitTest, RecordsFillTheBoxesAndMalformedDataFails)
{
    using Strings = std::vector<std::string>;
    // The expected entries matter in failing cases too. Records before a failure keep their
    // effect, and after a control that is missing the later records still run, though the result
    // is false. The length case claims 400 bytes where 6 follow, and the cut header has 3 of its 8
    // bytes.
    const struct
    {
        const char* pszWhat;
        std::string data;
        bool bResult;
        Strings combo;
        Strings list;
    } cases[] = {
        {"both kinds",
         Record(k_idCombo, 0x0403, k_128) + Record(k_idList, 0x0401, k_mono) + k_end,
         true,
         {"128"},
         {"Mono"}},
        {"only the end", k_end, true, {}, {}},
        {"another message is passed over",
         Record(k_idCombo, 0x1234, "xyz") + Record(k_idCombo, 0x0403, k_128) + k_end,
         true,
         {"128"},
         {}},
        {"a control it lacks",
         Record(99, 0x0403, k_128) + Record(k_idCombo, 0x0403, k_128) + k_end,
         false,
         {"128"},
         {}},
        {"a text without its NUL", Record(k_idCombo, 0x0403, "128") + k_end, false, {}, {}},
        {"a length past the end", Record(k_idCombo, 0x0403, k_128, 400) + k_end, false, {}, {}},
        {"a cut header", Record(k_idCombo, 0x0403, k_128) + std::string("\x0a\x00\x03", 3), false, {"128"}, {}},
        {"no end", Record(k_idCombo, 0x0403, k_128), false, {"128"}, {}},
        {"nothing", std::string(), false, {}, {}},
    };
    for (const auto& c : cases)
    {
        // All cases share one pair of boxes, so entries of the case before have to go first.
        m_wnd.SendDlgItemMessage(k_idCombo, CB_RESETCONTENT);
        m_wnd.SendDlgItemMessage(k_idList, LB_RESETCONTENT);
        // A copy of exactly the data's size, so that a read past its end is
        // a fault that the sanitizers see.
        std::vector<char> bytes(c.data.begin(), c.data.end());
        // For the empty case the vector's pointer must not be read at all; the size of 0 has to be
        // enough to fail.
        EXPECT_EQ(m_wnd.ExecuteDlgInit(bytes.data(), static_cast<DWORD>(bytes.size())) != FALSE, c.bResult)
            << c.pszWhat;
        EXPECT_EQ(Entries(k_idCombo, CB_GETCOUNT, CB_GETLBTEXT), c.combo) << c.pszWhat;
        EXPECT_EQ(Entries(k_idList, LB_GETCOUNT, LB_GETTEXT), c.list) << c.pszWhat;
    }
}

TEST_F(DlgInitTest, NoInitDataOfThatNameIsNoFailure)
{
    // Looked up as a resource this time. A dialog without init data is normal, so the absence
    // succeeds, unlike data that is present but empty.
    EXPECT_TRUE(m_wnd.ExecuteDlgInit(MAKEINTRESOURCEA(4321)));
    EXPECT_EQ(m_wnd.SendDlgItemMessage(k_idCombo, CB_GETCOUNT), 0);
}

}  // namespace
