// Common controls of the stand-in: tab control, header control and list view.
// Their classes are part of the window manager and always registered;
// InitCommonControlsEx only confirms that.
#pragma once

#include "windef.h"
#include "winuser.h"

// Gives the constants, message numbers and records through which a program drives tab, header and
// list view controls. A caller fills an item or column record, sets bits in its mask to say which
// fields count, and passes the record's address along with a message to the control's window. Each
// control numbers its messages from its own base, and the list view leaves its columns to a header
// child window. Field order and widths are the binary contract between caller and control, so
// neither may change on one side alone.
WINSTAND_DECLARE_HANDLE(HIMAGELIST);

typedef struct tagINITCOMMONCONTROLSEX
{
    // The caller sets this to sizeof(INITCOMMONCONTROLSEX) before the call.
    DWORD dwSize;
    DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_HOTKEY_CLASS 0x00000040
#define ICC_ANIMATE_CLASS 0x00000080
// The union of the eight bits above, 0x01 to 0x80; ICC_STANDARD_CLASSES lies outside it and must
// be added separately.
#define ICC_WIN95_CLASSES 0x000000FF
#define ICC_STANDARD_CLASSES 0x00004000

WINSTAND_API BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);

// An item text that the owner would supply on request; the stand-in's
// controls keep it as an empty text.
#define LPSTR_TEXTCALLBACKA ((LPSTR)-1L)

// ---------------------------------------------------------------------------
// Tab control

#define WC_TABCONTROLA "SysTabControl32"

// Zero, so it can't be tested with &: a control has tabs when TCS_BUTTONS is absent.
#define TCS_TABS 0x0000
#define TCS_BUTTONS 0x0100
#define TCS_MULTILINE 0x0200

#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_RTLREADING 0x0004
#define TCIF_PARAM 0x0008
#define TCIF_STATE 0x0010

#define TCIS_BUTTONPRESSED 0x0001
#define TCIS_HIGHLIGHTED 0x0002

typedef struct tagTCITEMA
{
    UINT mask;
    DWORD dwState;
    // Selects the bits of dwState that count, so one state can change without disturbing the
    // others.
    DWORD dwStateMask;
    LPSTR pszText;
    // Size of the buffer at pszText when an item is read; setting an item takes a NUL-terminated
    // text instead.
    int cchTextMax;
    int iImage;
    LPARAM lParam;
} TCITEMA, *LPTCITEMA;

#define TCM_FIRST 0x1300
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_GETITEMA (TCM_FIRST + 5)
#define TCM_SETITEMA (TCM_FIRST + 6)
#define TCM_INSERTITEMA (TCM_FIRST + 7)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)

// ---------------------------------------------------------------------------
// Header control

#define WC_HEADERA "SysHeader32"

#define HDS_HORZ 0x0000
#define HDS_BUTTONS 0x0002

#define HDI_WIDTH 0x0001
// Shares the bit of HDI_WIDTH because cxy holds either measure, depending on the header's
// orientation.
#define HDI_HEIGHT HDI_WIDTH
#define HDI_TEXT 0x0002
#define HDI_FORMAT 0x0004
#define HDI_LPARAM 0x0008
#define HDI_BITMAP 0x0010
#define HDI_IMAGE 0x0020
#define HDI_ORDER 0x0080

#define HDF_LEFT 0x0000
#define HDF_RIGHT 0x0001
#define HDF_CENTER 0x0002
// Alignment is a two-bit value, not separate flags: mask first, then compare. For a format of
// 0x4002, the mask leaves 2, HDF_CENTER.
#define HDF_JUSTIFYMASK 0x0003
#define HDF_STRING 0x4000

typedef struct tagHDITEMA
{
    UINT mask;
    int cxy;
    LPSTR pszText;
    HBITMAP hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    int iOrder;
    UINT type;
    void* pvFilter;
    UINT state;
} HDITEMA, *LPHDITEMA;

#define HDM_FIRST 0x1200
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)
#define HDM_INSERTITEMA (HDM_FIRST + 1)
#define HDM_DELETEITEM (HDM_FIRST + 2)
#define HDM_GETITEMA (HDM_FIRST + 3)
#define HDM_SETITEMA (HDM_FIRST + 4)

// ---------------------------------------------------------------------------
// List view: report view with its columns kept by a header child window,
// and items with sub-item texts.

#define WC_LISTVIEWA "SysListView32"

#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
// The view is a value under this mask. LVS_LIST (3) contains the bit of LVS_REPORT (1), so testing
// that bit alone would take a list for a report.
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_NOCOLUMNHEADER 0x4000

#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
// Column and item masks number their bits differently: text is 4 here but 1 in LVIF_TEXT, and 4
// there means lParam.
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008

#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002

typedef struct tagLVCOLUMNA
{
    UINT mask;
    int fmt;
    int cx;
    LPSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
    int cxMin;
    int cxDefault;
    int cxIdeal;
} LVCOLUMNA, *LPLVCOLUMNA;

#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008

typedef struct tagLVITEMA
{
    UINT mask;
    int iItem;
    // 0 means the item itself; sub-item texts count from 1.
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
    int iGroupId;
    UINT cColumns;
    UINT* puColumns;
    int* piColFmt;
    int iGroup;
} LVITEMA, *LPLVITEMA;

#define LVM_FIRST 0x1000
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_INSERTITEMA (LVM_FIRST + 7)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETCOLUMNA (LVM_FIRST + 25)
#define LVM_SETCOLUMNA (LVM_FIRST + 26)
#define LVM_INSERTCOLUMNA (LVM_FIRST + 27)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETHEADER (LVM_FIRST + 31)
#define LVM_GETITEMTEXTA (LVM_FIRST + 45)
#define LVM_SETITEMTEXTA (LVM_FIRST + 46)

// ---------------------------------------------------------------------------
// ANSI forms under their unsuffixed names.

#define WC_TABCONTROL WC_TABCONTROLA
#define WC_HEADER WC_HEADERA
#define WC_LISTVIEW WC_LISTVIEWA
// These are plain macros, so the same spelling used as an identifier after this header is replaced
// in every scope.
#define TCITEM TCITEMA
#define LPTCITEM LPTCITEMA
#define HDITEM HDITEMA
#define LPHDITEM LPHDITEMA
#define LVCOLUMN LVCOLUMNA
#define LVITEM LVITEMA
#define TCM_GETITEM TCM_GETITEMA
#define TCM_SETITEM TCM_SETITEMA
#define TCM_INSERTITEM TCM_INSERTITEMA
#define HDM_INSERTITEM HDM_INSERTITEMA
#define HDM_GETITEM HDM_GETITEMA
#define HDM_SETITEM HDM_SETITEMA
#define LVM_INSERTITEM LVM_INSERTITEMA
#define LVM_GETCOLUMN LVM_GETCOLUMNA
#define LVM_SETCOLUMN LVM_SETCOLUMNA
#define LVM_INSERTCOLUMN LVM_INSERTCOLUMNA
#define LVM_GETITEMTEXT LVM_GETITEMTEXTA
#define LVM_SETITEMTEXT LVM_SETITEMTEXTA
