#include "report/Progress.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{

// The code point at s[i] (advancing i past it); a byte that begins no
// sequence counts as itself.
char32_t NextCodePoint(const std::string& s, size_t& i)
{
    const auto b = static_cast<unsigned char>(s[i++]);
    const int nMore = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = nMore == 0 ? b : b & (0x3F >> nMore);
    for (int k = 0; k < nMore && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; ++k)
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return c;
}

// Cells of one code point, as terminals draw them (the East Asian wide and
// full-width ranges, emoji, combining marks).
int CellsOf(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return 0;
    static constexpr std::pair<char32_t, char32_t> k_aZero[] = {
        {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
        {0x200B, 0x200F}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xE0100, 0xE01EF},
    };
    static constexpr std::pair<char32_t, char32_t> k_aWide[] = {
        {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
        {0xA000, 0xA4CF}, {0xA960, 0xA97F}, {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},
        {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
    };
    for (const auto& [low, high] : k_aZero)
        if (c >= low && c <= high)
            return 0;
    for (const auto& [low, high] : k_aWide)
        if (c >= low && c <= high)
            return 2;
    return 1;
}

// The longest front of s of at most iCells cells (bFromEnd: the longest end),
// cut between code points.
std::string FitCells(const std::string& s, int iCells, bool bFromEnd)
{
    std::vector<std::pair<size_t, int>> aPoints;  // start byte, cells
    for (size_t i = 0; i < s.size();)
    {
        const size_t iStart = i;
        aPoints.emplace_back(iStart, CellsOf(NextCodePoint(s, i)));
    }
    int iUsed = 0;
    if (!bFromEnd)
    {
        size_t k = 0;
        for (; k < aPoints.size() && iUsed + aPoints[k].second <= iCells; ++k)
            iUsed += aPoints[k].second;
        return s.substr(0, k < aPoints.size() ? aPoints[k].first : s.size());
    }
    size_t k = aPoints.size();
    for (; k > 0 && iUsed + aPoints[k - 1].second <= iCells; --k)
        iUsed += aPoints[k - 1].second;
    return k < aPoints.size() ? s.substr(aPoints[k].first) : std::string();
}

}  // namespace

int CProgressDisplay::DisplayWidth(const std::string& s)
{
    int iCells = 0;
    for (size_t i = 0; i < s.size();)
        iCells += CellsOf(NextCodePoint(s, i));
    return iCells;
}

std::vector<std::string> CProgressDisplay::DistinctLabels(const std::vector<std::string>& aNames)
{
    const auto IsSeparator = [](char c) {
#ifdef _WIN32
        return c == '/' || c == '\\';
#else
        return c == '/';
#endif
    };
    // The longest front every name shares, back to its last separator.
    size_t nCommon = aNames.empty() ? 0 : aNames.front().size();
    for (const std::string& sName : aNames)
    {
        size_t n = 0;
        while (n < nCommon && n < sName.size() && sName[n] == aNames.front()[n])
            ++n;
        nCommon = n;
    }
    while (nCommon > 0 && !IsSeparator(aNames.front()[nCommon - 1]))
        --nCommon;
    std::vector<std::string> aLabels;
    for (const std::string& sName : aNames)
        aLabels.push_back(sName.size() > nCommon ? sName.substr(nCommon) : sName);
    return aLabels;
}

#include "platform/Text.h"

CProgressDisplay::CProgressDisplay(std::FILE* pStream, bool bEnabled, int iColumns)
    : m_pStream(pStream), m_bEnabled(bEnabled), m_iColumns(iColumns)
{
}

std::string CProgressDisplay::FormatLine(const std::string& sLabel, int iPermille, const char* pszState, int iColumns,
                                         double dSpeed, double dSecondsLeft)
{
    const int iWidth = std::max(iColumns - 1, 20);
    char szTail[64];
    if (pszState != nullptr)
    {
        std::snprintf(szTail, sizeof szTail, " %s", pszState);
    }
    else
    {
        int n = std::snprintf(szTail, sizeof szTail, " %3d%%", std::clamp(iPermille, 0, 1000) / 10);
        if (dSpeed > 0.0)
            n += std::snprintf(szTail + n, sizeof szTail - static_cast<size_t>(n), " %5.1fx", std::min(dSpeed, 9999.9));
        if (dSecondsLeft >= 0.0)
        {
            const long long nLeft = std::llround(std::min(dSecondsLeft, 359999.0));
            std::snprintf(szTail + n, sizeof szTail - static_cast<size_t>(n), " %lld:%02lld left", nLeft / 60,
                          nLeft % 60);
        }
    }
    const int iTail = static_cast<int>(std::char_traits<char>::length(szTail));
    // Label, a bar of at least 10 cells, the tail.
    // On a narrow terminal the bar gives way first, so that the line fits.
    int iBar = std::clamp(iWidth / 3, 10, 40);
    iBar = std::max(std::min(iBar, iWidth - 3 - iTail - 8), 1);
    const int iLabelRoom = std::max(iWidth - iBar - 3 - iTail, 8);
    // Measured in terminal cells and cut between code points; a label too
    // long loses its middle, so that its start and its file name show.
    std::string sShown = sLabel;
    if (DisplayWidth(sShown) > iLabelRoom)
    {
        const int iHead = (iLabelRoom - 3) / 3;
        const std::string sHead = FitCells(sShown, iHead, false);
        sShown = sHead + "..." + FitCells(sShown, iLabelRoom - 3 - DisplayWidth(sHead), true);
    }
    sShown.append(static_cast<size_t>(std::max(iLabelRoom - DisplayWidth(sShown), 0)), ' ');
    const int iFilled = std::clamp(iPermille, 0, 1000) * iBar / 1000;
    std::string sLine = sShown + " [";
    sLine.append(static_cast<size_t>(iFilled), '#');
    sLine.append(static_cast<size_t>(iBar - iFilled), '.');
    sLine += "]";
    sLine += szTail;
    return sLine;
}

int CProgressDisplay::Begin(const std::string& sLabel)
{
    std::lock_guard lock(m_mutex);
    // The label is a file's name: shown escaped, so that it cannot move the cursor.
    m_aLines.push_back({ShownText(sLabel), 0, nullptr, std::chrono::steady_clock::now()});
    if (m_bEnabled)
    {
        std::fprintf(m_pStream, "%s\n", FormatLine(m_aLines.back().sLabel, 0, nullptr, m_iColumns).c_str());
        std::fflush(m_pStream);
    }
    return static_cast<int>(m_aLines.size() - 1);
}

void CProgressDisplay::Update(int iLine, double fFraction, double dAudioSeconds)
{
    std::lock_guard lock(m_mutex);
    SLine& line = m_aLines.at(static_cast<size_t>(iLine));
    const int iPermille = static_cast<int>(std::clamp(fFraction, 0.0, 1.0) * 1000.0);
    if (iPermille == line.iPermille || line.pszState != nullptr)
        return;
    line.iPermille = iPermille;
    const double dElapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - line.start).count();
    if (dElapsed > 0.0 && fFraction > 0.0)
    {
        line.dSpeed = dAudioSeconds / dElapsed;
        line.dSecondsLeft = dElapsed * (1.0 - std::min(fFraction, 1.0)) / fFraction;
    }
    Draw(static_cast<size_t>(iLine));
}

void CProgressDisplay::End(int iLine, bool bSucceeded)
{
    std::lock_guard lock(m_mutex);
    SLine& line = m_aLines.at(static_cast<size_t>(iLine));
    if (bSucceeded)
        line.iPermille = 1000;
    line.pszState = bSucceeded ? "done" : "failed";
    Draw(static_cast<size_t>(iLine));
}

void CProgressDisplay::Draw(size_t iLine)
{
    if (!m_bEnabled)
        return;
    const SLine& line = m_aLines[iLine];
    // The cursor waits below the last line: go up to the line, redraw it, come back.
    const size_t nUp = m_aLines.size() - iLine;
    std::fprintf(
        m_pStream, "\x1b[%zuA\r%s\x1b[K\x1b[%zuB\r", nUp,
        FormatLine(line.sLabel, line.iPermille, line.pszState, m_iColumns, line.dSpeed, line.dSecondsLeft).c_str(),
        nUp);
    std::fflush(m_pStream);
}
