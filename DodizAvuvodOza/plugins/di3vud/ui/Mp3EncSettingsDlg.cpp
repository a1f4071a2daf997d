/*
 * Edits one or more settings records through a single dialog. On opening, each field is reduced to
 * the value the records share, or to -1 when they differ, and shown in its control. UpdateData
 * carries values between the members and the controls; for channel mode and constant bitrate the
 * members then hold list indexes, not record values. OnOK translates those indexes and writes
 * every field that is not -1 into all records, which are not changed before that point. The
 * localiser has to exist before the lists are filled, and the lists before values are sent to the
 * controls.
 */
#include "Mp3EncSettingsDlg.h"

#include <iterator>

#include <wexa/comptr.h>
#include <wexa/host.h>

#include "frame/HostContext.h"
#include "nls/Localiser.h"
#include "resources/resource.h"

namespace
{

constexpr LANGID k_wEnglish = 0x0409;

// The MPEG-1 Layer III bitrates in kbit/s, in list order.
constexpr int32_t k_aiBitrates[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};

// List position and record value differ, so the value travels as item data: mono is entry 2 but is
// stored as 3.
struct SChannelModeEntry
{
    UINT nTextId;
    int32_t iValue;
};
constexpr SChannelModeEntry k_aChannelModes[] = {
    {IDS_CHANNEL_STEREO, 0}, {IDS_CHANNEL_JOINT_STEREO, 1}, {IDS_CHANNEL_MONO, 3}};

// The controls that only the expanded dialog shows, in the order they are
// shown or hidden.
constexpr int k_aiExpertControls[] = {IDC_ORIGINAL, IDC_PRIVATE, IDC_COPYRIGHT, IDC_WRITE_CRC, IDC_PADDING_LIST};

// The value that the records share, walking them in order: the first value
// that is not -1 is the candidate, and a later record that differs from it
// makes the field mixed (-1). With no records every value is mixed.
int32_t CommonValue(SMp3EncSet* const* ppSettings, int32_t nSettings, int32_t SMp3EncSet::*pField)
{
    // The values 128, 128, 192 give -1. Order matters when a record itself holds -1: the values
    // -1, 128 give 128, while 128, -1 give -1.
    int32_t iCandidate = -1;
    for (int32_t i = 0; i < nSettings; ++i)
    {
        const int32_t iValue = ppSettings[i]->*pField;
        if (iCandidate == -1)
            iCandidate = iValue;
        else if (iValue != iCandidate)
            return -1;
    }
    return iCandidate;
}

// A check box shows a mixed field as indeterminate.
int32_t CheckStateOf(int32_t iCommon)
{
    return iCommon == -1 ? BST_INDETERMINATE : iCommon;
}

// An indeterminate check box leaves its field as it was.
int32_t FieldValueOf(int32_t iCheckState)
{
    return iCheckState == BST_INDETERMINATE ? -1 : iCheckState;
}

// Here -1 means that the field was mixed or nothing was selected, so each record keeps its own
// value.
void WriteIfSet(int32_t& iField, int32_t iValue)
{
    if (iValue != -1)
        iField = iValue;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMp3EncSettingsDlg, CDialog)
    ON_BN_CLICKED(IDC_CBR_RADIO, &CMp3EncSettingsDlg::OnBitrateModeClicked)
    ON_BN_CLICKED(IDC_VBR_RADIO, &CMp3EncSettingsDlg::OnBitrateModeClicked)
    ON_BN_CLICKED(IDC_EXPERT_TOGGLE, &CMp3EncSettingsDlg::OnExpertClicked)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMp3EncSettingsDlg::CMp3EncSettingsDlg(SMp3EncSet** ppSettings, int32_t nSettings)
    : CDialog(IDD_MP3ENC_SETTINGS, nullptr), m_ppSettings(ppSettings), m_nSettings(nSettings)
{
}

CMp3EncSettingsDlg::~CMp3EncSettingsDlg()
{
    // Normally gone with the window already.
    delete m_pLocaliser;
}

void CMp3EncSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The controls are attached on the first exchange, before any value is moved; later exchanges
    // find them attached already.
    DDX_Control(pDX, IDC_EXPERT_GROUP, m_grpExpert);
    DDX_Control(pDX, IDC_EXPERT_TOGGLE, m_btnExpert);
    DDX_Control(pDX, IDC_CBR_LIST, m_cbCBR);
    DDX_Control(pDX, IDC_VBR_LIST, m_cbVBR);
    DDX_Control(pDX, IDC_CHANNEL_MODE_LIST, m_cbChannelMode);
    DDX_Control(pDX, IDC_QUALITY_LIST, m_cbQuality);
    DDX_CBIndex(pDX, IDC_QUALITY_LIST, m_iQuality);
    DDX_CBIndex(pDX, IDC_CHANNEL_MODE_LIST, m_iChannelMode);
    DDX_CBIndex(pDX, IDC_VBR_LIST, m_iVBR);
    DDX_CBIndex(pDX, IDC_CBR_LIST, m_iCBR);
    // The member is the position within the radio group: 0 for constant bitrate, 1 for variable,
    // -1 when neither is set.
    DDX_Radio(pDX, IDC_CBR_RADIO, m_iBitrateMode);
    DDX_Check(pDX, IDC_ORIGINAL, m_iOriginal);
    DDX_Check(pDX, IDC_PRIVATE, m_iPrivate);
    DDX_Check(pDX, IDC_WRITE_CRC, m_iWriteCRC);
    DDX_Check(pDX, IDC_COPYRIGHT, m_iCopyright);
    DDX_CBIndex(pDX, IDC_PADDING_LIST, m_iPadding);
    DDX_Check(pDX, IDC_EXPERT_TOGGLE, m_bExpert);
}

void CMp3EncSettingsDlg::MakeLocaliser()
{
    // Without a host language, or a localiser for it, the dialog speaks
    // English rather than staying half set up: a dialog left empty would
    // write cleared check boxes into every record on OK.
    const auto pHostLanguage = TComPtr<IHostLanguage>::Query(GetHostContext(), IID_IHostLanguage);
    if (pHostLanguage)
        m_pLocaliser = CreateLocaliser(static_cast<LANGID>(pHostLanguage->GetLanguageId() & 0xFFFF));
    if (m_pLocaliser == nullptr)
        m_pLocaliser = CreateLocaliser(k_wEnglish);
}

BOOL CMp3EncSettingsDlg::OnInitDialog()
{
    // The base call runs the first data exchange, which attaches the list members that
    // FillListsAndValues adds to.
    CDialog::OnInitDialog();
    MakeLocaliser();
    if (m_pLocaliser == nullptr)
        return FALSE;
    FillListsAndValues();
    // Towards the controls and back: a value that has no entry reads -1.
    UpdateData(FALSE);
    // A stored quality of 12, for example, selects nothing among the ten entries, comes back as -1
    // and is then left alone by OnOK.
    UpdateData(TRUE);
    ApplyEnablingRule();
    m_pLocaliser->LocaliseWindow(m_hWnd);
    // Runs last, so that the caption it gives the toggle button is the one that stays.
    ApplyExpertLayout();
    return TRUE;
}

void CMp3EncSettingsDlg::FillListsAndValues()
{
    const auto common = [this](int32_t SMp3EncSet::*pField) { return CommonValue(m_ppSettings, m_nSettings, pField); };

    // The position is both the number shown and the quality stored; entries 0, 5 and 9 get a
    // localised text appended, and a zero id means the number stands alone.
    const UINT anSuffixes[] = {IDS_QUALITY_HIGHEST, 0, 0, 0, 0, IDS_QUALITY_GOOD, 0, 0, 0, IDS_QUALITY_LOWEST};
    for (int i = 0; i < static_cast<int>(std::size(anSuffixes)); ++i)
    {
        CString sEntry;
        sEntry.Format("%d", i);
        if (anSuffixes[i] != 0)
        {
            CString sSuffix;
            m_pLocaliser->LoadText(anSuffixes[i], sSuffix);
            sEntry += sSuffix;
        }
        m_cbQuality.AddString(sEntry);
    }
    m_iQuality = common(&SMp3EncSet::iQuality);

    const int32_t iChannelMode = common(&SMp3EncSet::ChannelMode);
    for (int i = 0; i < static_cast<int>(std::size(k_aChannelModes)); ++i)
    {
        CString sText;
        m_pLocaliser->LoadText(k_aChannelModes[i].nTextId, sText);
        m_cbChannelMode.AddString(sText);
        // The table position serves as list index here and as the selection below, so the list has
        // to keep the order of insertion.
        m_cbChannelMode.SetItemData(i, static_cast<DWORD_PTR>(k_aChannelModes[i].iValue));
        if (k_aChannelModes[i].iValue == iChannelMode)
            m_iChannelMode = i;
    }

    m_iBitrateMode = common(&SMp3EncSet::eBitrateMode);

    const int32_t iCBR = common(&SMp3EncSet::iCBR);
    for (int p = 0; p < static_cast<int>(std::size(k_aiBitrates)); ++p)
    {
        CString sEntry;
        sEntry.Format("%d kBit", k_aiBitrates[p]);
        const int iIndex = m_cbCBR.AddString(sEntry);
        m_cbCBR.SetItemData(iIndex, static_cast<DWORD_PTR>(k_aiBitrates[p]));
        // The member takes the position, not the bitrate: 128 selects entry 8, and OnOK gets 128
        // back from the item data. Without a match the member keeps its earlier value.
        if (k_aiBitrates[p] == iCBR)
            m_iCBR = p;
    }

    for (int i = 0; i <= 9; ++i)
    {
        CString sEntry;
        sEntry.Format("%d", i);
        m_cbVBR.AddString(sEntry);
    }
    // The entries run from 0 to 9, so index and stored value are the same and no item data is
    // needed.
    m_iVBR = common(&SMp3EncSet::iVBR);

    m_iOriginal = CheckStateOf(common(&SMp3EncSet::bOriginal));
    m_iPrivate = CheckStateOf(common(&SMp3EncSet::bPrivate));
    m_iCopyright = CheckStateOf(common(&SMp3EncSet::bCopyright));
    m_iWriteCRC = CheckStateOf(common(&SMp3EncSet::bWriteCRC));
    // The stored value is used directly as the list index, and OnOK writes the index back
    // unchanged.
    m_iPadding = common(&SMp3EncSet::ePaddingType);
}

// With mixed bitrate modes the member is -1, so both lists stay disabled until a mode is picked.
void CMp3EncSettingsDlg::ApplyEnablingRule()
{
    m_cbCBR.EnableWindow(m_iBitrateMode == 0);
    m_cbVBR.EnableWindow(m_iBitrateMode == 1);
}

void CMp3EncSettingsDlg::ApplyExpertLayout()
{
    if (m_pLocaliser == nullptr)
        return;
    CString sCaption;
    m_pLocaliser->LoadText(IDS_EXPERT, sCaption);

    RECT rcWindow = {};
    RECT rcClient = {};
    RECT rcGroup = {};
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    // The height of caption and borders, which turns a client height into the window height that
    // SetWindowPos takes.
    const int cyFrame = (rcWindow.bottom - rcWindow.top) - (rcClient.bottom - rcClient.top);
    m_grpExpert.GetWindowRect(&rcGroup);
    // The group's edges must be in client coordinates before they can serve as client heights.
    ScreenToClient(&rcGroup);

    int cyWindow = 0;
    if (m_bExpert != 0)
    {
        // The group's left margin is reused as the margin below it. With top 200, bottom 300, left
        // 10 and a frame of 30, the expanded window is 300 + 10 + 30 = 340 high and the collapsed
        // one 200 + 30 = 230.
        cyWindow = rcGroup.bottom + rcGroup.left + cyFrame;
        sCaption += " <<";
    }
    else
    {
        cyWindow = rcGroup.top + cyFrame;
        sCaption += " >>";
    }
    SetWindowPos(nullptr, 0, 0, rcWindow.right - rcWindow.left, cyWindow, SWP_NOMOVE | SWP_NOZORDER);
    m_btnExpert.SetWindowText(sCaption);
    // Cutting the window short is not enough: controls that are still visible below the edge could
    // be reached with the Tab key.
    for (const int iId : k_aiExpertControls)
    {
        if (CWnd* pControl = GetDlgItem(iId))
            pControl->ShowWindow(m_bExpert != 0 ? SW_SHOW : SW_HIDE);
    }
}

void CMp3EncSettingsDlg::OnBitrateModeClicked()
{
    // The new mode has to be read from the radio buttons first, since the enabling rule looks only
    // at the member.
    UpdateData(TRUE);
    ApplyEnablingRule();
}

void CMp3EncSettingsDlg::OnExpertClicked()
{
    // Fetches the toggle's new state into m_bExpert, from which the layout is chosen.
    UpdateData(TRUE);
    ApplyExpertLayout();
}

void CMp3EncSettingsDlg::OnOK()
{
    // A failed exchange leaves the dialog open and the records untouched.
    if (!UpdateData(TRUE))
        return;
    // From here on the member holds a record value instead of a list index, so it must not be sent
    // back to the controls. The same goes for m_iCBR below.
    if (m_iChannelMode != -1)
        m_iChannelMode = static_cast<int32_t>(m_cbChannelMode.GetItemData(m_iChannelMode));
    if (m_iCBR != -1)
        m_iCBR = static_cast<int32_t>(m_cbCBR.GetItemData(m_iCBR));
    m_iOriginal = FieldValueOf(m_iOriginal);
    m_iPrivate = FieldValueOf(m_iPrivate);
    m_iCopyright = FieldValueOf(m_iCopyright);
    m_iWriteCRC = FieldValueOf(m_iWriteCRC);

    // If two records hold bitrates 128 and 192 and the list is left alone, m_iCBR is -1 and both
    // keep their own, while a quality chosen in the same session reaches both.
    for (int32_t i = 0; i < m_nSettings; ++i)
    {
        SMp3EncSet& settings = *m_ppSettings[i];
        WriteIfSet(settings.iQuality, m_iQuality);
        WriteIfSet(settings.ChannelMode, m_iChannelMode);
        WriteIfSet(settings.eBitrateMode, m_iBitrateMode);
        WriteIfSet(settings.iCBR, m_iCBR);
        WriteIfSet(settings.iVBR, m_iVBR);
        WriteIfSet(settings.bOriginal, m_iOriginal);
        WriteIfSet(settings.bPrivate, m_iPrivate);
        WriteIfSet(settings.bCopyright, m_iCopyright);
        WriteIfSet(settings.bWriteCRC, m_iWriteCRC);
        WriteIfSet(settings.ePaddingType, m_iPadding);
    }
    // The base call reads the controls into the members again, which puts list indexes back, so
    // the records have to be written before it.
    CDialog::OnOK();
}

void CMp3EncSettingsDlg::OnDestroy()
{
    CDialog::OnDestroy();
    delete m_pLocaliser;
    // Cleared so that the delete in the destructor finds nothing left to free.
    m_pLocaliser = nullptr;
}
