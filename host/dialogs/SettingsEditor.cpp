/*
 * Works the module's settings dialog through window messages, and turns settings into NAME=VALUE
 * text and back. A caller makes a CSettingsEditor from a list of changes and then opens the dialog
 * on the same thread. A timer fires inside the dialog's own message loop, finds the dialog,
 * applies the changes in order and clicks OK, or Cancel at the first one that fails. The timer
 * callback has no argument for the editor, so it finds it through a file-wide pointer, which
 * allows one editor at a time. The outcome is read from the editor once the dialog has closed.
 */
#include "dialogs/SettingsEditor.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

namespace
{

// The settings dialog's controls (its template's identifiers).
constexpr int k_idCbrRadio = 2167;
constexpr int k_idVbrRadio = 4001;
constexpr int k_idQualityList = 2212;
constexpr int k_idCbrList = 2210;
constexpr int k_idVbrList = 2211;
constexpr int k_idChannelModeList = 2214;
constexpr int k_idPaddingList = 2215;
constexpr int k_idOriginal = 2183;
constexpr int k_idPrivate = 2184;
constexpr int k_idCopyright = 2188;
constexpr int k_idWriteCrc = 2178;
constexpr int k_idExpertToggle = 4004;

using EKind = SSettingChange::EKind;

struct SWord
{
    const char* pszWord;
    int iValue;
};

// The values are not consecutive: 2 has no word, so it cannot be asked for, and a record that
// holds it prints as "unknown (2)".
constexpr SWord k_aModes[] = {{"stereo", 0}, {"joint", 1}, {"mono", 3}};
constexpr SWord k_aPaddings[] = {{"no", 0}, {"all", 1}, {"adjust", 2}};
constexpr SWord k_aSwitches[] = {{"off", 0}, {"on", 1}};

// One row ties a check box's name on the command line to its change kind, its field in the record
// and its control. Parsing, printing and applying all walk the same table, so they cannot disagree
// about a box.
struct SCheckName
{
    const char* pszName;
    EKind eKind;
    int32_t SMp3EncSet::*pField;
    int idControl;
};

constexpr SCheckName k_aChecks[] = {
    {"original", EKind::original, &SMp3EncSet::bOriginal, k_idOriginal},
    {"private", EKind::privateBit, &SMp3EncSet::bPrivate, k_idPrivate},
    {"copyright", EKind::copyright, &SMp3EncSet::bCopyright, k_idCopyright},
    {"crc", EKind::crc, &SMp3EncSet::bWriteCRC, k_idWriteCrc},
};

// The match is exact, including case: "Stereo" finds nothing.
template <size_t N>
std::optional<int> FindWord(const SWord (&aWords)[N], const std::string& sWord)
{
    for (const SWord& word : aWords)
        if (sWord == word.pszWord)
            return word.iValue;
    return std::nullopt;
}

// Null when the value has no word; the caller must handle that before making a string of it.
template <size_t N>
const char* WordOf(const SWord (&aWords)[N], int iValue)
{
    for (const SWord& word : aWords)
        if (word.iValue == iValue)
            return word.pszWord;
    return nullptr;
}

template <size_t N>
std::string WordList(const SWord (&aWords)[N])
{
    std::string s;
    for (const SWord& word : aWords)
        s += (s.empty() ? "" : ", ") + std::string(word.pszWord);
    return s;
}

// A whole decimal number in lo..hi.
std::optional<int> NumberIn(const std::string& s, int iLow, int iHigh)
{
    // Four digits at most keep atoi far from overflow. Signs, spaces and an empty text are
    // refused; "0005" passes as 5.
    if (s.empty() || s.size() > 4 || s.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int i = std::atoi(s.c_str());
    if (i < iLow || i > iHigh)
        return std::nullopt;
    return i;
}

// A left-button click in the middle of a control, as the mouse gives it.
void Click(HWND hCtl)
{
    RECT rc = {};
    GetClientRect(hCtl, &rc);
    // The point is relative to the control's own client area: one of 100 by 20 is clicked at (50,
    // 10).
    const LPARAM lPoint = MAKELPARAM((rc.right - rc.left) / 2, (rc.bottom - rc.top) / 2);
    SendMessageA(hCtl, WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
    SendMessageA(hCtl, WM_LBUTTONUP, 0, lPoint);
}

// Chooses the entry of a drop-down list as the keyboard does: the list gets
// the focus, the entry is selected and the dialog hears of the choice.
void Choose(HWND hDlg, HWND hList, int iIndex)
{
    // TRUE says that the first parameter is a window handle, not a direction. The message also
    // lets the dialog manager keep its default button right, which a bare SetFocus would not.
    SendMessageA(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hList), TRUE);
    SendMessageA(hList, CB_SETCURSEL, static_cast<WPARAM>(iIndex), 0);
    const auto wId = static_cast<WORD>(GetDlgCtrlID(hList));
    // CB_SETCURSEL sends the parent no notification, so without these two the list would show the
    // entry while the dialog did not know of it.
    for (const WORD wCode : {static_cast<WORD>(CBN_SELENDOK), static_cast<WORD>(CBN_SELCHANGE)})
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(wId, wCode), reinterpret_cast<LPARAM>(hList));
}

// The entry whose text begins with the number, or -1.
int EntryWithNumber(HWND hList, int iNumber)
{
    const int n = static_cast<int>(SendMessageA(hList, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
    {
        char szText[64] = {};
        // CB_GETLBTEXT takes no buffer size, so a text that would not fit with its terminator, 64
        // characters or more, is passed over.
        if (SendMessageA(hList, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= static_cast<LRESULT>(sizeof szText))
            continue;
        SendMessageA(hList, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(szText));
        // strtol gives 0 for a text without a number, which would otherwise match a search for
        // level 0.
        if (szText[0] < '0' || szText[0] > '9')
            continue;
        char* pEnd = nullptr;
        // The whole leading number is compared: "128 kbit" matches 128 but not 12.
        if (std::strtol(szText, &pEnd, 10) == iNumber)
            return i;
    }
    return -1;
}

// The entry that carries the value as its item data, or -1.
int EntryWithData(HWND hList, int iValue)
{
    const int n = static_cast<int>(SendMessageA(hList, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
        if (SendMessageA(hList, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == iValue)
            return i;
    return -1;
}

// The kinds for which Edit switches the expert toggle on before it applies anything.
bool IsExpert(EKind eKind)
{
    return eKind == EKind::original || eKind == EKind::privateBit || eKind == EKind::copyright || eKind == EKind::crc ||
           eKind == EKind::padding;
}

BOOL CALLBACK FindDialog(HWND hWnd, LPARAM lParam)
{
    char szClass[16] = {};
    GetClassNameA(hWnd, szClass, sizeof szClass);
    // "#32770" is the system's window class for dialogs. A hidden or disabled one is passed over,
    // as a user could not work it either; FALSE ends the enumeration at the first match.
    if (std::strcmp(szClass, "#32770") == 0 && IsWindowVisible(hWnd) && IsWindowEnabled(hWnd))
    {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

// The editor of the calling thread's dialog; the host runs one at a time.
CSettingsEditor* g_pEditor = nullptr;

}  // namespace

// On success only change is written, on failure only sError.
bool ParseSettingChange(const std::string& sText, SSettingChange& change, std::string& sError)
{
    // The first equals sign divides the text, so any later one belongs to the value.
    const size_t iEquals = sText.find('=');
    if (iEquals == std::string::npos)
    {
        sError = "--set '" + sText + "': expected NAME=VALUE";
        return false;
    }
    const std::string sName = sText.substr(0, iEquals);
    const std::string sValue = sText.substr(iEquals + 1);
    auto fail = [&](const std::string& sExpected) {
        sError = "--set " + sName + ": '" + sValue + "' is not " + sExpected;
        return false;
    };
    if (sName == "quality")
    {
        const auto i = NumberIn(sValue, 0, 9);
        if (!i)
            return fail("a quality of 0 to 9");
        change = {EKind::quality, *i};
        return true;
    }
    if (sName == "bitrate")
    {
        const std::string sMode = sValue.substr(0, 4);
        // "cbr:128" splits into "cbr:" and 128. A bare "cbr:" hands NumberIn an empty text, which
        // it refuses. Any constant bitrate up to 9999 passes here; whether it exists is decided by
        // the dialog's list in Apply.
        const auto i = NumberIn(sValue.size() > 4 ? sValue.substr(4) : std::string(), 0, sMode == "vbr:" ? 9 : 9999);
        if ((sMode != "cbr:" && sMode != "vbr:") || !i)
            return fail("cbr:KBIT or vbr:0..9");
        change = {sMode == "cbr:" ? EKind::cbr : EKind::vbr, *i};
        return true;
    }
    if (sName == "mode")
    {
        const auto i = FindWord(k_aModes, sValue);
        if (!i)
            return fail("one of " + WordList(k_aModes));
        change = {EKind::mode, *i};
        return true;
    }
    if (sName == "padding")
    {
        const auto i = FindWord(k_aPaddings, sValue);
        if (!i)
            return fail("one of " + WordList(k_aPaddings));
        change = {EKind::padding, *i};
        return true;
    }
    for (const SCheckName& check : k_aChecks)
        if (sName == check.pszName)
        {
            const auto i = FindWord(k_aSwitches, sValue);
            if (!i)
                return fail("on or off");
            change = {check.eKind, *i};
            return true;
        }
    sError =
        "--set: unknown setting '" + sName + "' (quality, bitrate, mode, original, private, copyright, crc, padding)";
    return false;
}

// One line per setting in a fixed order, so that two records can be compared line by line. Only
// the bitrate of the mode in force is printed; the other one is left out.
std::string SettingsAsAssignments(const SMp3EncSet& settings)
{
    auto line = [](const char* pszName, const std::string& sValue) {
        return std::string(pszName) + "=" + sValue + "\n";
    };
    auto word = [](const char* pszWord, int iValue) {
        return pszWord != nullptr ? std::string(pszWord) : "unknown (" + std::to_string(iValue) + ")";
    };
    std::string s = line("quality", std::to_string(settings.iQuality));
    s += line("bitrate", settings.eBitrateMode == 0 ? "cbr:" + std::to_string(settings.iCBR)
                                                    : "vbr:" + std::to_string(settings.iVBR));
    s += line("mode", word(WordOf(k_aModes, settings.ChannelMode), settings.ChannelMode));
    for (const SCheckName& check : k_aChecks)
        s += line(check.pszName, settings.*check.pField != 0 ? "on" : "off");
    s += line("padding", word(WordOf(k_aPaddings, settings.ePaddingType), settings.ePaddingType));
    return s;
}

CSettingsEditor::CSettingsEditor(std::vector<SSettingChange> changes) : m_changes(std::move(changes))
{
    g_pEditor = this;
    // A timer without a window calls back when its thread dispatches messages, so it runs while
    // the modal dialog holds the caller inside its loop.
    m_uTimer = SetTimer(nullptr, 0, 10, &CSettingsEditor::OnTimer);
}

CSettingsEditor::~CSettingsEditor()
{
    // Zero here means that OnTimer has already ended the timer, or that it was never made.
    if (m_uTimer != 0)
        KillTimer(nullptr, m_uTimer);
    if (g_pEditor == this)
        g_pEditor = nullptr;
}

void CALLBACK CSettingsEditor::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    CSettingsEditor* pEditor = g_pEditor;
    if (pEditor == nullptr || pEditor->m_bRan)
        return;
    HWND hDlg = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&hDlg));
    // No dialog is up yet: the timer stays and looks again at the next tick.
    if (hDlg == nullptr)
        return;
    // Both the mark and the end of the timer come before Edit. Its clicks run the dialog's code,
    // and messages dispatched there could otherwise bring another tick and start a second edit.
    pEditor->m_bRan = true;
    KillTimer(nullptr, pEditor->m_uTimer);
    pEditor->m_uTimer = 0;
    pEditor->Edit(hDlg);
}

void CSettingsEditor::Edit(HWND hDlg)
{
    bool bExpert = false;
    for (const SSettingChange& change : m_changes)
        bExpert = bExpert || IsExpert(change.eKind);
    const HWND hToggle = GetDlgItem(hDlg, k_idExpertToggle);
    // Clicked only when it is off, since a click on a checked toggle would switch it off again.
    if (bExpert && hToggle != nullptr && SendMessageA(hToggle, BM_GETCHECK, 0, 0) != BST_CHECKED)
        Click(hToggle);
    for (const SSettingChange& change : m_changes)
        if (!Apply(hDlg, change))
        {
            // Cancel, not OK, so that the changes already made in the dialog are not confirmed
            // without the rest.
            Click(GetDlgItem(hDlg, IDCANCEL));
            return;
        }
    Click(GetDlgItem(hDlg, IDOK));
}

bool CSettingsEditor::Apply(HWND hDlg, const SSettingChange& change)
{
    auto choose = [&](int idList, int iIndex, const char* pszWhat) {
        const HWND hList = GetDlgItem(hDlg, idList);
        // An index of -1 means that no entry fits. A disabled list is refused as well, because
        // messages would change it where a user could not.
        if (hList == nullptr || iIndex < 0 || !IsWindowEnabled(hList))
        {
            m_sError = std::string("the settings dialog offers no ") + pszWhat + " " + std::to_string(change.iValue);
            return false;
        }
        Choose(hDlg, hList, iIndex);
        return true;
    };
    auto list = [&](int idList) { return GetDlgItem(hDlg, idList); };
    switch (change.eKind)
    {
    case EKind::quality:
        return choose(k_idQualityList, EntryWithNumber(list(k_idQualityList), change.iValue), "quality");
    case EKind::cbr:
        // The button goes first, since choose refuses a list that is disabled. When the changes
        // hold both kinds of bitrate, the later one leaves its button chosen.
        Click(GetDlgItem(hDlg, k_idCbrRadio));
        return choose(k_idCbrList, EntryWithNumber(list(k_idCbrList), change.iValue), "constant bitrate");
    case EKind::vbr:
        Click(GetDlgItem(hDlg, k_idVbrRadio));
        return choose(k_idVbrList, EntryWithNumber(list(k_idVbrList), change.iValue), "variable bitrate level");
    case EKind::mode:
        return choose(k_idChannelModeList, EntryWithData(list(k_idChannelModeList), change.iValue), "channel mode");
    case EKind::padding:
    {
        // The padding value is itself the entry's index: 2 needs a list of at least three entries,
        // else -1 makes choose report it.
        const int n = static_cast<int>(SendMessageA(list(k_idPaddingList), CB_GETCOUNT, 0, 0));
        return choose(k_idPaddingList, change.iValue < n ? change.iValue : -1, "padding");
    }
    default: break;
    }
    for (const SCheckName& check : k_aChecks)
    {
        if (check.eKind != change.eKind)
            continue;
        const HWND hBox = GetDlgItem(hDlg, check.idControl);
        const LRESULT lWanted = change.iValue != 0 ? BST_CHECKED : BST_UNCHECKED;
        // A three-state box goes through its states one click at a time.
        for (int i = 0; i < 3 && hBox != nullptr && SendMessageA(hBox, BM_GETCHECK, 0, 0) != lWanted; ++i)
            Click(hBox);
        // The state is read once more, because the dialog may not have followed the clicks.
        if (hBox == nullptr || SendMessageA(hBox, BM_GETCHECK, 0, 0) != lWanted)
        {
            m_sError = std::string("the settings dialog would not set ") + check.pszName;
            return false;
        }
        return true;
    }
    return false;
}
