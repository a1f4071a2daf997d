// The modal dialog in which the user edits one or several encoder settings
// records at once, in place. Where the records disagree on a value the dialog
// shows it as mixed (no selection, no radio button, an indeterminate check
// box) and leaves that field of every record alone unless the user sets it.
// OK writes what is set into every record; Cancel writes nothing.
#pragma once

#include <afxwin.h>

#include <cstdint>

#include <wexa/mp3encset.h>

class CLocaliser;

class CMp3EncSettingsDlg : public CDialog
{
public:
    // Neither the array nor the records are owned: the caller keeps them
    // alive until the dialog is destroyed.
    CMp3EncSettingsDlg(SMp3EncSet** ppSettings, int32_t nSettings);
    ~CMp3EncSettingsDlg() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnBitrateModeClicked();
    afx_msg void OnExpertClicked();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The language the dialog speaks: the host's, else English.
    void MakeLocaliser();
    // Fills the four lists the dialog builds itself and works out the values
    // that the records share.
    void FillListsAndValues();
    // List 2210 is usable only for constant, list 2211 only for variable
    // bitrate; with the mode mixed neither is.
    void ApplyEnablingRule();
    // Collapsed, the window ends at the expert group box's top edge;
    // expanded, it shows the whole group box and as much margin below it as
    // the box has on its left.
    void ApplyExpertLayout();

    SMp3EncSet** m_ppSettings;
    int32_t m_nSettings;
    CLocaliser* m_pLocaliser = nullptr;  // owned
    CButton m_grpExpert;
    CButton m_btnExpert;
    CComboBox m_cbCBR;
    CComboBox m_cbVBR;
    CComboBox m_cbChannelMode;
    CComboBox m_cbQuality;
    // Selected indexes and checked states; -1 is nothing selected, a check
    // state of 2 is indeterminate.
    int32_t m_iQuality = -1;
    int32_t m_iChannelMode = -1;
    int32_t m_iVBR = -1;
    int32_t m_iCBR = -1;
    int32_t m_iBitrateMode = -1;
    int32_t m_iOriginal = 0;
    int32_t m_iPrivate = 0;
    int32_t m_iWriteCRC = 0;
    int32_t m_iCopyright = 0;
    int32_t m_iPadding = -1;
    int32_t m_bExpert = 0;
};
