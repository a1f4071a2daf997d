// A top-level window and its controls drawn as character cells: one cell for
// every 4 x 8 dialog units (the width and height of an average character of
// the dialog's font), as a terminal shows them. No terminal is involved here,
// so the drawing can be looked at and tested on its own.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace wx_terminal
{

// How a cell is shown: a combination of these.
inline constexpr unsigned k_lookPlain = 0;
inline constexpr unsigned k_lookDim = 1U << 0;        // a disabled control
inline constexpr unsigned k_lookReverse = 1U << 1;    // the focused control; the chosen entry of an open list
inline constexpr unsigned k_lookUnderline = 1U << 2;  // a mnemonic
inline constexpr unsigned k_lookBold = 1U << 3;       // the caption; a pushed toggle

struct SCell
{
    char32_t ch = U' ';
    unsigned uLook = k_lookPlain;
};

class CCellGrid
{
public:
    CCellGrid(int nCols, int nRows);

    int Cols() const { return m_nCols; }
    int Rows() const { return m_nRows; }
    const SCell& At(int iCol, int iRow) const { return m_cells[static_cast<size_t>(iRow * m_nCols + iCol)]; }

    // Limits the writing below to the rectangle (at first the whole grid).
    void Clip(int iCol, int iRow, int nCols, int nRows);
    // Whether the cell lies inside the clip rectangle and holds nothing yet.
    bool IsBlank(int iCol, int iRow) const;
    // Writes one cell; outside the clip rectangle nothing happens.
    void Put(int iCol, int iRow, char32_t ch, unsigned uLook);
    // Writes text from a column, at most nWidth cells of it.
    void Text(int iCol, int iRow, const std::u32string& s, int nWidth, unsigned uLook);
    // Adds a look to cells that are already written.
    void AddLook(int iCol, int iRow, int nWidth, unsigned uLook);
    // A frame of '+', '-' and '|' around the rectangle.
    void Frame(int iCol, int iRow, int nCols, int nRows, unsigned uLook);

    // The rows as UTF-8 text, trailing blanks removed.
    std::vector<std::string> Lines() const;

    // Whether a text lost a part for want of room (or the rows were
    // compressed, which moves controls off their labels' rows).
    bool Cut() const { return m_bCut; }
    void NoteCut() { m_bCut = true; }

private:
    int m_nCols;
    int m_nRows;
    std::vector<SCell> m_cells;
    RECT m_clip;
    bool m_bCut = false;
};

// Draws a top-level window (its frame with the caption on its top edge, its
// visible controls inside) in a grid at most nMaxCols x nMaxRows large. A
// window wider or higher than that is drawn compressed: its cells stand for
// proportionally more dialog units, so everything stays on screen and the
// longest texts lose their ends.
CCellGrid DrawWindow(HWND hTop, int nMaxCols, int nMaxRows);

// The cells a window takes drawn whole, its frame included, and room for
// the one-line texts that run on past its right edge (a cell is the font's
// average letter, so a text may take more cells than its control).
SIZE WindowCellsNeeded(HWND hTop);

// A window's text in UTF-32, from the process's ANSI code page.
std::u32string WindowText(HWND hWnd);

}  // namespace wx_terminal
