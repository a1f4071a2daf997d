// The settings as words, and `configure --set NAME=VALUE`: the settings dialog
// driven as a user drives it, for scripts and machines without a terminal.
//
// Names and values (the same words that `configure` prints):
//   quality=0..9            the "Encoding quality" entry that begins with the number
//   bitrate=cbr:KBIT        the "Constant bitrate" button and the entry of that rate
//   bitrate=vbr:0..9        the "Variable bitrate" button and the entry of that level
//   mode=stereo|joint|mono  the "Channel mode" entry
//   original|private|copyright|crc=on|off   the expert check boxes
//   padding=no|all|adjust   the "Padding" entry
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wexa/mp3encset.h>

#include <windows.h>

// One change to make in the dialog.
struct SSettingChange
{
    enum class EKind
    {
        quality,
        cbr,
        vbr,
        mode,
        original,
        privateBit,
        copyright,
        crc,
        padding
    };
    EKind eKind;
    int iValue;  // the number, the stored channel mode, 0/1 for a check box, the padding's index
};

// Reads "NAME=VALUE"; false with a one-line reason in sError.
bool ParseSettingChange(const std::string& sText, SSettingChange& change, std::string& sError);

// The stored settings in the words above, one "name=value" per line.
std::string SettingsAsAssignments(const SMp3EncSet& settings);

// While it lives, a thread timer of the calling thread waits for the settings
// dialog that the thread shows, makes the changes in it as a user would (a
// click on the expert toggle, the radio buttons and check boxes; a choice in
// each list) and clicks OK. A change that the dialog offers no entry for
// cancels the dialog instead and is told by Error().
class CSettingsEditor
{
public:
    explicit CSettingsEditor(std::vector<SSettingChange> changes);
    ~CSettingsEditor();
    CSettingsEditor(const CSettingsEditor&) = delete;
    CSettingsEditor& operator=(const CSettingsEditor&) = delete;

    // False when the timer could not be set.
    bool Started() const { return m_uTimer != 0; }
    // Whether a dialog was found and worked on.
    bool Ran() const { return m_bRan; }
    // Empty, or why the dialog was cancelled.
    const std::string& Error() const { return m_sError; }

private:
    static void CALLBACK OnTimer(HWND hWnd, UINT uMsg, UINT_PTR idEvent, DWORD dwTime);
    void Edit(HWND hDlg);
    bool Apply(HWND hDlg, const SSettingChange& change);

    std::vector<SSettingChange> m_changes;
    UINT_PTR m_uTimer = 0;
    bool m_bRan = false;
    std::string m_sError;
};
