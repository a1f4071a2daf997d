/*
 * Renders a window and its child controls as a grid of character cells, by asking the controls for
 * their rectangles, styles, texts and states. The pixel size of a cell comes from the dialog's
 * units; each control's rectangle is turned into cells with it, and a drawing function for its
 * class writes into the grid, which clips and remembers whether a text lost a part. The measuring
 * and the drawing share the same layout steps, so that the size asked for fits what is drawn.
 * Later drawing covers earlier, so the order is frame, group boxes, other controls, open lists.
 */
#include "dialogs/terminal/WindowCells.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

namespace wx_terminal
{
namespace
{

// Cells a character takes on a terminal: two for the wide ones of East Asian
// scripts, none for combining marks.
int CellsOf(char32_t ch)
{
    // wcwidth goes by the LC_CTYPE locale and gives -1 for a character it cannot print; that one
    // is counted as a single cell so that the text after it still advances.
    const int n = ::wcwidth(static_cast<wchar_t>(ch));
    return n < 0 ? 1 : n;
}

// Appends one character in one to four bytes. U+00E9 takes two: 0xC0 | 3 is 0xC3, then 0x80 | 0x29
// is 0xA9.
void AppendUtf8(std::string& s, char32_t ch)
{
    if (ch < 0x80)
    {
        s += static_cast<char>(ch);
        return;
    }
    if (ch < 0x800)
    {
        s += static_cast<char>(0xC0 | (ch >> 6));
    }
    else
    {
        if (ch < 0x10000)
        {
            s += static_cast<char>(0xE0 | (ch >> 12));
        }
        else
        {
            s += static_cast<char>(0xF0 | (ch >> 18));
            s += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        }
        // The three- and four-byte forms share this byte, and all the longer forms share the last
        // one below.
        s += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    }
    s += static_cast<char>(0x80 | (ch & 0x3F));
}

// A control's text as shown: "&x" makes x the mnemonic (underlined), "&&" is
// one ampersand. iMnemonic is the mnemonic's index in the result, or -1.
std::u32string ShownText(const std::u32string& s, bool bPrefix, int& iMnemonic)
{
    iMnemonic = -1;
    if (!bPrefix)
        return s;
    std::u32string out;
    for (size_t i = 0; i < s.size(); ++i)
    {
        // An ampersand at the very end has nothing to mark and is kept as a character. "&Save &&
        // exit" becomes "Save & exit" with the mnemonic at 0; of several marked letters the first
        // counts.
        if (s[i] == U'&' && i + 1 < s.size())
        {
            ++i;
            if (s[i] != U'&' && iMnemonic < 0)
                iMnemonic = static_cast<int>(out.size());
        }
        out += s[i];
    }
    return out;
}

// The width in cells, which differs from the number of characters as soon as wide characters or
// combining marks occur. Indexes into a text have to go through this to become columns.
int Width(const std::u32string& s)
{
    int n = 0;
    for (const char32_t ch : s)
        n += CellsOf(ch);
    return n;
}

// Where the window's client area falls in cells.
struct SLayout
{
    // These defaults hold when the window cannot map dialog units.
    double dCellX = 8;  // pixels per cell
    double dCellY = 16;
    double dScaleX = 1;  // below 1 when the window is compressed
    double dScaleY = 1;

    // The added 1 steps over the frame. With 8 pixels per cell, x = 20 gives floor(2.5) + 1 = 3.
    // Rounding down rather than towards zero puts x = -4 into column 0, outside the inner clip,
    // instead of into the first column.
    int Col(LONG x) const { return 1 + static_cast<int>(std::floor(x / dCellX * dScaleX)); }
    int Row(LONG y) const { return 1 + static_cast<int>(std::floor(y / dCellY * dScaleY)); }
};

struct SPlace
{
    int iCol, iRow, nCols, nRows;
};

// A control's cells. One-line controls take the row of their middle, so that
// a label and the list beside it share a row although their tops differ.
SPlace PlaceOf(const SLayout& layout, HWND hTop, HWND hCtl)
{
    RECT rc{};
    GetWindowRect(hCtl, &rc);
    // GetWindowRect answers in screen coordinates; both corners are moved into the client area of
    // hTop, which the layout counts from.
    MapWindowPoints(nullptr, hTop, reinterpret_cast<POINT*>(&rc), 2);
    SPlace place{};
    place.iCol = layout.Col(rc.left);
    // The width is the difference of two converted edges, so neighbours that touch in pixels also
    // touch in cells. A control narrower than a cell still gets one.
    place.nCols = std::max(1, layout.Col(rc.right) - place.iCol);
    const int iTop = layout.Row(rc.top);
    // The bottom edge is exclusive: its last pixel decides the row, or a control ending on a cell
    // border would take one row too many.
    const int iBottom = layout.Row(rc.bottom - 1);
    // The height is compared before any scaling, so compressing the window does not turn a tall
    // control into a one-line one.
    if ((rc.bottom - rc.top) <= layout.dCellY * 2)
    {
        // With 16-pixel cells, a label from 34 to 50 and a list from 30 to 54 both have their
        // middle at 42 and land on row 3; by their tops they would be on rows 3 and 2.
        place.iRow = layout.Row((rc.top + rc.bottom) / 2);
        place.nRows = 1;
    }
    else
    {
        place.iRow = iTop;
        place.nRows = iBottom - iTop + 1;
    }
    return place;
}

std::string ClassOf(HWND hWnd)
{
    // A longer class name is cut to 31 characters, which still tells the classes that are drawn
    // specially from others.
    char szClass[32] = {};
    GetClassNameA(hWnd, szClass, sizeof szClass);
    return szClass;
}

// Words of a text laid into lines of at most nWidth cells.
std::vector<std::u32string> Wrap(const std::u32string& s, int nWidth, int nLines)
{
    // Fills each line with as many words as fit: "one two three" at width 7 gives "one two" and
    // "three". A word wider than the line gets a line of its own, and CCellGrid::Text cuts it
    // later. Words beyond nLines are left out without notice; DrawStatic finds that out from the
    // lengths.
    std::vector<std::u32string> lines;
    std::u32string line;
    size_t i = 0;
    while (i < s.size() && static_cast<int>(lines.size()) < nLines)
    {
        size_t iEnd = s.find(U' ', i);
        if (iEnd == std::u32string::npos)
            iEnd = s.size();
        const std::u32string word = s.substr(i, iEnd - i);
        if (!line.empty() && Width(line) + 1 + Width(word) > nWidth)
        {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? U"" : U" ") + word;
        i = iEnd + 1;
    }
    if (!line.empty() && static_cast<int>(lines.size()) < nLines)
        lines.push_back(line);
    return lines;
}

void DrawLabel(CCellGrid& grid, const SPlace& place, int iCol, const std::u32string& s, int iMnemonic, unsigned uLook)
{
    // The room runs from iCol to the right edge of the place, so a label that starts further in
    // gets correspondingly less.
    const int nWidth = place.iCol + place.nCols - iCol;
    grid.Text(iCol, place.iRow, s, nWidth, uLook);
    // The mnemonic is a character index; the width of the text before it gives its column.
    if (iMnemonic >= 0)
        grid.AddLook(iCol + Width(s.substr(0, static_cast<size_t>(iMnemonic))), place.iRow, 1, k_lookUnderline);
}

void DrawButton(CCellGrid& grid, HWND hCtl, const SPlace& place, unsigned uLook, bool bFocus)
{
    const auto dwStyle = static_cast<DWORD>(GetWindowLongA(hCtl, GWL_STYLE));
    const DWORD dwType = dwStyle & BS_TYPEMASK;
    int iMnemonic = -1;
    const std::u32string sText = ShownText(WindowText(hCtl), true, iMnemonic);
    const LRESULT lCheck = SendMessageA(hCtl, BM_GETCHECK, 0, 0);
    const unsigned uFocus = bFocus ? k_lookReverse : k_lookPlain;
    if (dwType == BS_GROUPBOX)
    {
        // A low group box is placed as a single row, and Frame draws nothing on fewer than two.
        grid.Frame(place.iCol, place.iRow, place.nCols, std::max(2, place.nRows), uLook);
        // The blanks around the title part it from the frame line; the leading one moves the
        // mnemonic on by one.
        if (!sText.empty())
            DrawLabel(grid, {place.iCol + 1, place.iRow, place.nCols - 2, 1}, place.iCol + 1, U" " + sText + U" ",
                      iMnemonic < 0 ? -1 : iMnemonic + 1, uLook);
        return;
    }
    const bool bCheck =
        dwType == BS_CHECKBOX || dwType == BS_AUTOCHECKBOX || dwType == BS_3STATE || dwType == BS_AUTO3STATE;
    const bool bRadio = dwType == BS_RADIOBUTTON || dwType == BS_AUTORADIOBUTTON;
    // Check boxes and radio buttons with BS_PUSHLIKE go on to be drawn as push buttons below.
    if ((bCheck || bRadio) && (dwStyle & BS_PUSHLIKE) == 0)
    {
        std::u32string sBox = bRadio ? (lCheck == BST_CHECKED ? U"(*)" : U"( )")
                                     : (lCheck == BST_CHECKED         ? U"[x]"
                                        : lCheck == BST_INDETERMINATE ? U"[-]"
                                                                      : U"[ ]");
        grid.Text(place.iCol, place.iRow, sBox, place.nCols, uLook);
        // Three cells for the box and one for the gap. ColumnsWithTexts reckons with the same 4,
        // so the two must change together. The focus shows on the label alone.
        DrawLabel(grid, place, place.iCol + 4, sText, iMnemonic, uLook | uFocus);
        return;
    }
    // A push button, and a check box that looks like one: its text centred
    // between brackets; the default button has angle brackets, a pushed
    // toggle is bold.
    const bool bDefault = dwType == BS_DEFPUSHBUTTON;
    const unsigned uPushed = (bCheck && lCheck == BST_CHECKED) ? k_lookBold : k_lookPlain;
    const int nInner = std::max(0, place.nCols - 2);
    // Text wider than the inside starts right after the bracket. With 12 columns, 10 are inside,
    // and "Cancel" gets (10 - 6) / 2 = 2 blanks before it.
    const int iText = place.iCol + 1 + std::max(0, (nInner - Width(sText)) / 2);
    grid.Text(place.iCol, place.iRow, std::u32string(1, bDefault ? U'<' : U'['), 1, uLook | uFocus | uPushed);
    // The blanks go first, so that focus and pushed looks cover the whole inside and not just the
    // letters.
    grid.Text(place.iCol + 1, place.iRow, std::u32string(static_cast<size_t>(nInner), U' '), nInner,
              uLook | uFocus | uPushed);
    grid.Text(place.iCol + 1 + nInner, place.iRow, std::u32string(1, bDefault ? U'>' : U']'), 1,
              uLook | uFocus | uPushed);
    DrawLabel(grid, {place.iCol + 1, place.iRow, nInner, 1}, iText, sText, iMnemonic, uLook | uFocus | uPushed);
}

std::u32string EntryText(HWND hCombo, int i)
{
    // A negative length is CB_ERR, for an index without an entry; the text is then empty.
    const LRESULT n = SendMessageA(hCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    if (n < 0)
        return {};
    std::string s(static_cast<size_t>(n) + 1, '\0');
    SendMessageA(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
    s.resize(std::strlen(s.c_str()));
    std::u32string out;
    std::vector<WCHAR> wide(s.size() + 1);
    const int nWide = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    // The count that MultiByteToWideChar returns includes the terminating zero, which is left out
    // here. After a failed conversion it is 0 and nothing is added.
    for (int k = 0; k + 1 < nWide; ++k)
        out += static_cast<char32_t>(wide[static_cast<size_t>(k)]);
    return out;
}

void DrawComboBox(CCellGrid& grid, HWND hCtl, const SPlace& place, unsigned uLook, bool bFocus)
{
    // One cell for the left bracket and two for "v]" on the right are taken off the width.
    const int nInner = std::max(0, place.nCols - 3);
    grid.Text(place.iCol, place.iRow, U"[", 1, uLook);
    grid.Text(place.iCol + 1, place.iRow, std::u32string(static_cast<size_t>(nInner), U' '), nInner,
              uLook | (bFocus ? k_lookReverse : k_lookPlain));
    // Written over the blanks in the same look, so the highlighted field keeps its full width
    // behind a short text.
    grid.Text(place.iCol + 1, place.iRow, WindowText(hCtl), nInner, uLook | (bFocus ? k_lookReverse : k_lookPlain));
    grid.Text(place.iCol + 1 + nInner, place.iRow, U"v]", 2, uLook);
}

// An open list under its field, over whatever lies there.
void DrawOpenList(CCellGrid& grid, HWND hCtl, const SPlace& place)
{
    const int nEntries = static_cast<int>(SendMessageA(hCtl, CB_GETCOUNT, 0, 0));
    const int iSel = static_cast<int>(SendMessageA(hCtl, CB_GETCURSEL, 0, 0));
    // The list's frame starts one row below the field and takes two rows itself. In a grid of 24
    // rows with the field on row 10, 11 entries fit and the lower frame line falls on row 23, the
    // last.
    const int nRoom = std::max(1, grid.Rows() - place.iRow - 3);
    // With 20 entries, 11 shown and entry 14 chosen, the first is 14 - 11 + 1 = 4, so the chosen
    // one is at the bottom. Without a choice iSel is -1 and the clamp starts the list at 0.
    const int nShown = std::min(nEntries, nRoom);
    // The chosen entry stays in view.
    const int iFirst = std::clamp(iSel - nShown + 1, 0, std::max(0, nEntries - nShown));
    const int nInner = std::max(1, place.nCols - 2);
    grid.Frame(place.iCol, place.iRow + 1, place.nCols, nShown + 2, k_lookPlain);
    for (int i = 0; i < nShown; ++i)
    {
        const int iEntry = iFirst + i;
        const unsigned uLook = iEntry == iSel ? k_lookReverse : k_lookPlain;
        grid.Text(place.iCol + 1, place.iRow + 2 + i, std::u32string(static_cast<size_t>(nInner), U' '), nInner, uLook);
        grid.Text(place.iCol + 1, place.iRow + 2 + i, EntryText(hCtl, iEntry), nInner, uLook);
    }
}

void DrawStatic(CCellGrid& grid, HWND hCtl, const SPlace& place, unsigned uLook)
{
    const auto dwStyle = static_cast<DWORD>(GetWindowLongA(hCtl, GWL_STYLE));
    const DWORD dwType = dwStyle & SS_TYPEMASK;
    if (dwType == SS_ETCHEDHORZ)
    {
        grid.Text(place.iCol, place.iRow, std::u32string(static_cast<size_t>(place.nCols), U'-'), place.nCols, uLook);
        return;
    }
    int iMnemonic = -1;
    const std::u32string sText = ShownText(WindowText(hCtl), (dwStyle & SS_NOPREFIX) == 0, iMnemonic);
    // A one-line text runs on over the blank cells to its right: the
    // dialog's font is proportional, a cell is its average letter, so a text
    // that fits its control there may take a few cells more here.
    if (place.nRows == 1 && dwType == SS_LEFT)
    {
        // The room grows cell by cell until the text fits or a cell is taken. Controls drawn
        // earlier therefore stop it, and so does the window's frame, because IsBlank says no
        // outside the clip. A text of 13 cells in a control of 10 needs three blank ones.
        int nRoom = place.nCols;
        while (nRoom < Width(sText) && grid.IsBlank(place.iCol + nRoom, place.iRow))
            ++nRoom;
        DrawLabel(grid, {place.iCol, place.iRow, nRoom, 1}, place.iCol, sText, iMnemonic, uLook);
        return;
    }
    const std::vector<std::u32string> lines = Wrap(sText, place.nCols, place.nRows);
    // Each line counts one more for the space lost at its break. "one two three" has 13
    // characters: in two lines the sum is 8 + 6 = 14 and nothing is missing; with only the first
    // line it is 8, so words were dropped.
    size_t nShown = 0;
    for (const std::u32string& sLine : lines)
        nShown += sLine.size() + 1;
    if (nShown < sText.size())
        grid.NoteCut();
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const int nPad = place.nCols - Width(lines[i]);
        int iCol = place.iCol;
        if (dwType == SS_CENTER)
            iCol += std::max(0, nPad / 2);
        else if (dwType == SS_RIGHT)
            iCol += std::max(0, nPad);
        // The mnemonic's index counts from the start of the whole text, so it can be used as it is
        // only in the first line; if it lies further on, it is not underlined.
        DrawLabel(grid, {place.iCol, place.iRow + static_cast<int>(i), place.nCols, 1}, iCol, lines[i],
                  i == 0 && iMnemonic < static_cast<int>(lines[i].size()) ? iMnemonic : -1, uLook);
    }
}

}  // namespace

// Negative sizes make an empty grid, and drawing is at first allowed on all of it.
CCellGrid::CCellGrid(int nCols, int nRows)
    : m_nCols(std::max(0, nCols)),
      m_nRows(std::max(0, nRows)),
      m_cells(static_cast<size_t>(m_nCols * m_nRows)),
      m_clip{0, 0, m_nCols, m_nRows}
{
}

void CCellGrid::Clip(int iCol, int iRow, int nCols, int nRows)
{
    // Stored with exclusive right and bottom edges. The rectangle must lie within the grid,
    // because Put and AddLook test only the clip before they index the cells.
    m_clip = {iCol, iRow, iCol + nCols, iRow + nRows};
}

bool CCellGrid::IsBlank(int iCol, int iRow) const
{
    // Cells outside the clip count as taken, which ends the search for room in DrawStatic at the
    // edge.
    if (iCol < m_clip.left || iRow < m_clip.top || iCol >= m_clip.right || iRow >= m_clip.bottom)
        return false;
    const SCell& cell = At(iCol, iRow);
    // A space with a look, such as the inside of a focused field, is part of a control and not
    // blank.
    return cell.ch == U' ' && cell.uLook == k_lookPlain;
}

void CCellGrid::Put(int iCol, int iRow, char32_t ch, unsigned uLook)
{
    // Drawing outside the clip is dropped silently; it does not count as a cut text.
    if (iCol < m_clip.left || iRow < m_clip.top || iCol >= m_clip.right || iRow >= m_clip.bottom)
        return;
    m_cells[static_cast<size_t>(iRow * m_nCols + iCol)] = {ch, uLook};
}

void CCellGrid::Text(int iCol, int iRow, const std::u32string& s, int nWidth, unsigned uLook)
{
    int iAt = iCol;
    for (size_t i = 0; i < s.size(); ++i)
    {
        const char32_t ch = s[i];
        const int nCells = CellsOf(ch);
        // A cell holds one character, so a combining mark has no place to go and is left out.
        if (nCells == 0)
            continue;
        // A wide character is drawn whole or not at all: with one cell left, the text ends before
        // it.
        if (iAt + nCells > iCol + nWidth || iAt + nCells > m_clip.right)
        {
            // Only lost characters other than spaces make a cut: "Name" with trailing spaces fits
            // 4 cells, "Names" does not. The mark stays with the grid, and the front end decides
            // by it whether the window can be shown.
            if (s.find_first_not_of(U' ', i) != std::u32string::npos)
                m_bCut = true;
            break;
        }
        Put(iAt, iRow, ch, uLook);
        // The second cell of a wide character holds nothing of its own.
        for (int k = 1; k < nCells; ++k)
            Put(iAt + k, iRow, U'\0', uLook);
        iAt += nCells;
    }
}

void CCellGrid::AddLook(int iCol, int iRow, int nWidth, unsigned uLook)
{
    // Adds to the look that is there and keeps the character, so a dim or reversed label stays so
    // when its mnemonic is underlined.
    for (int i = iCol; i < iCol + nWidth; ++i)
        if (i >= m_clip.left && iRow >= m_clip.top && i < m_clip.right && iRow < m_clip.bottom)
            m_cells[static_cast<size_t>(iRow * m_nCols + i)].uLook |= uLook;
}

void CCellGrid::Frame(int iCol, int iRow, int nCols, int nRows, unsigned uLook)
{
    if (nCols < 2 || nRows < 2)
        return;
    const int iRight = iCol + nCols - 1;
    const int iBottom = iRow + nRows - 1;
    // The edges leave out the corners, which are set at the end.
    for (int i = iCol + 1; i < iRight; ++i)
    {
        Put(i, iRow, U'-', uLook);
        Put(i, iBottom, U'-', uLook);
    }
    for (int j = iRow + 1; j < iBottom; ++j)
    {
        Put(iCol, j, U'|', uLook);
        Put(iRight, j, U'|', uLook);
    }
    for (const auto& [i, j] : {std::pair{iCol, iRow}, {iRight, iRow}, {iCol, iBottom}, {iRight, iBottom}})
        Put(i, j, U'+', uLook);
}

std::vector<std::string> CCellGrid::Lines() const
{
    std::vector<std::string> lines;
    for (int j = 0; j < m_nRows; ++j)
    {
        std::string s;
        // Skipping the zero cells keeps a wide character, which fills two cells, from being
        // followed by a stray character.
        for (int i = 0; i < m_nCols; ++i)
            if (At(i, j).ch != U'\0')
                AppendUtf8(s, At(i, j).ch);
        // For a row of spaces only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole row is erased.
        s.erase(s.find_last_not_of(' ') + 1);
        lines.push_back(s);
    }
    return lines;
}

std::u32string WindowText(HWND hWnd)
{
    const int n = GetWindowTextLengthA(hWnd);
    // One byte more for the terminating zero, which GetWindowTextA counts as part of the buffer's
    // size.
    std::string s(static_cast<size_t>(std::max(0, n)) + 1, '\0');
    GetWindowTextA(hWnd, s.data(), static_cast<int>(s.size()));
    s.resize(std::strlen(s.c_str()));
    std::vector<WCHAR> wide(s.size() + 1);
    const int nWide = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    std::u32string out;
    for (int i = 0; i + 1 < nWide; ++i)
    {
        char32_t ch = wide[static_cast<size_t>(i)];
        // A surrogate pair is one character.
        if (ch >= 0xD800 && ch < 0xDC00 && i + 2 < nWide)
        {
            const char32_t low = wide[static_cast<size_t>(i + 1)];
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The test above keeps
            // the terminating zero from being taken for the second half.
            ch = 0x10000 + ((ch - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        }
        out += ch;
    }
    return out;
}

namespace
{

// The pixels of a cell, and the window's client area in cells.
SLayout LayoutOf(HWND hTop, RECT& rcClient, int& nCols, int& nRows)
{
    SLayout layout;
    // Four by eight dialog units are the average width and the height of a character in the
    // dialog's font, so a cell stands for about one letter.
    RECT rcUnit{0, 0, 4, 8};
    if (MapDialogRect(hTop, &rcUnit) && rcUnit.right > 0 && rcUnit.bottom > 0)
    {
        layout.dCellX = rcUnit.right;
        layout.dCellY = rcUnit.bottom;
    }
    GetClientRect(hTop, &rcClient);
    // A cell begun counts as a whole one: 300 pixels at 8 per cell are 37.5, so 38 columns. At
    // least 1 also keeps DrawWindow from dividing by zero when it scales.
    nCols = std::max(1, static_cast<int>(std::ceil(rcClient.right / layout.dCellX)));
    nRows = std::max(1, static_cast<int>(std::ceil(rcClient.bottom / layout.dCellY)));
    return layout;
}

}  // namespace

namespace
{

// The client area's columns, more where a one-line text runs on past it.
int ColumnsWithTexts(const SLayout& layout, HWND hTop, const RECT& rcClient, int nCols)
{
    for (HWND h = GetWindow(hTop, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
    {
        RECT rc{};
        GetWindowRect(h, &rc);
        MapWindowPoints(nullptr, hTop, reinterpret_cast<POINT*>(&rc), 2);
        // The same test as in DrawWindow, so that a control that is not drawn does not widen the
        // window.
        if (!IsWindowVisible(h) || rc.top >= rcClient.bottom || rc.left >= rcClient.right)
            continue;
        const auto dwStyle = static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE));
        const std::string sClass = ClassOf(h);
        int iText = -1;
        const SPlace place = PlaceOf(layout, hTop, h);
        // Taller texts are wrapped within their control and need no more columns.
        if (place.nRows != 1)
            continue;
        if (sClass == "Static" && (dwStyle & SS_TYPEMASK) == SS_LEFT)
            iText = place.iCol;
        const DWORD dwType = dwStyle & BS_TYPEMASK;
        if (sClass == "Button" && (dwStyle & BS_PUSHLIKE) == 0 &&
            (dwType == BS_CHECKBOX || dwType == BS_AUTOCHECKBOX || dwType == BS_3STATE || dwType == BS_AUTO3STATE ||
             dwType == BS_RADIOBUTTON || dwType == BS_AUTORADIOBUTTON))
            iText = place.iCol + 4;
        if (iText < 0)
            continue;
        int iMnemonic = -1;
        const std::u32string sText = ShownText(WindowText(h), (dwStyle & SS_NOPREFIX) == 0, iMnemonic);
        // A text of 10 cells from column 5 ends in column 14; as the frame has column 0, that is
        // also the number of inner columns needed.
        nCols = std::max(nCols, iText + Width(sText) - 1);  // columns count from the frame's
    }
    return nCols;
}

}  // namespace

SIZE WindowCellsNeeded(HWND hTop)
{
    RECT rcClient{};
    int nCols = 0;
    int nRows = 0;
    const SLayout layout = LayoutOf(hTop, rcClient, nCols, nRows);
    // The size at full scale, with two columns and two rows for the frame.
    return {ColumnsWithTexts(layout, hTop, rcClient, nCols) + 2, nRows + 2};
}

CCellGrid DrawWindow(HWND hTop, int nMaxCols, int nMaxRows)
{
    RECT rcClient{};
    int nCols = 0;
    int nRows = 0;
    SLayout layout = LayoutOf(hTop, rcClient, nCols, nRows);
    // Measured before the scales are set below, so that it agrees with WindowCellsNeeded.
    const int nTextCols = ColumnsWithTexts(layout, hTop, rcClient, nCols);
    const int nGridCols = std::min(nTextCols + 2, nMaxCols);
    const int nGridRows = std::min(nRows + 2, nMaxRows);
    // If 80 columns are needed and 72 are given, 70 remain inside the frame and the scale is
    // 0.875; a control at cell 40 moves to 35. The scale never exceeds 1, so a large terminal does
    // not stretch the window.
    layout.dScaleX = std::min(1.0, (nGridCols - 2) / static_cast<double>(nTextCols));
    layout.dScaleY = std::min(1.0, (nGridRows - 2) / static_cast<double>(nRows));
    CCellGrid grid(nGridCols, nGridRows);
    // Fewer rows would push controls onto each other, so this counts as a cut at once. Fewer
    // columns count only when Text really loses a part.
    if (layout.dScaleY < 1.0)
        grid.NoteCut();
    grid.Frame(0, 0, nGridCols, nGridRows, k_lookPlain);
    const std::u32string sCaption = WindowText(hTop);
    // The caption leaves two cells free at either end, so the corners and a piece of the line
    // beside them stay.
    if (!sCaption.empty())
        grid.Text(2, 0, U" " + sCaption + U" ", nGridCols - 4, k_lookBold);
    // From here on the controls cannot overwrite the frame.
    grid.Clip(1, 1, nGridCols - 2, nGridRows - 2);

    const HWND hFocus = GetFocus();
    std::vector<HWND> controls;
    // Controls wholly outside the client area are cut off, as the window's
    // edge cuts them on screen (the collapsed settings dialog's expert part).
    for (HWND h = GetWindow(hTop, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
    {
        RECT rc{};
        GetWindowRect(h, &rc);
        MapWindowPoints(nullptr, hTop, reinterpret_cast<POINT*>(&rc), 2);
        if (IsWindowVisible(h) && rc.top < rcClient.bottom && rc.left < rcClient.right)
            controls.push_back(h);
    }
    auto isGroupBox = [](HWND h) {
        return ClassOf(h) == "Button" &&
               (static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)) & BS_TYPEMASK) == BS_GROUPBOX;
    };
    // Group boxes lie behind the controls they hold; open lists over everything.
    std::stable_partition(controls.begin(), controls.end(), isGroupBox);
    // Lists found open are only noted in the loop, since a control drawn after them would cover
    // them.
    std::vector<std::pair<HWND, SPlace>> openLists;
    for (const HWND hCtl : controls)
    {
        const SPlace place = PlaceOf(layout, hTop, hCtl);
        const unsigned uLook = IsWindowEnabled(hCtl) ? k_lookPlain : k_lookDim;
        const bool bFocus = hCtl == hFocus;
        const std::string sClass = ClassOf(hCtl);
        if (sClass == "Button")
        {
            DrawButton(grid, hCtl, place, uLook, bFocus);
        }
        else if (sClass == "ComboBox")
        {
            DrawComboBox(grid, hCtl, place, uLook, bFocus);
            if (SendMessageA(hCtl, CB_GETDROPPEDSTATE, 0, 0))
                openLists.emplace_back(hCtl, place);
        }
        else if (sClass == "Static")
        {
            DrawStatic(grid, hCtl, place, uLook);
        }
        else
        {
            // A control of another class is shown by its bare text, without mnemonic handling.
            grid.Text(place.iCol, place.iRow, WindowText(hCtl), place.nCols,
                      uLook | (bFocus ? k_lookReverse : k_lookPlain));
        }
    }
    // An open list may reach over the window's edge.
    grid.Clip(0, 0, nGridCols, nGridRows);
    for (const auto& [hCtl, place] : openLists)
        DrawOpenList(grid, hCtl, place);
    return grid;
}

}  // namespace wx_terminal
