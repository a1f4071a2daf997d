#include "report/Progress.h"

#include <algorithm>
#include <cmath>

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
    const int iBar = std::clamp(iWidth / 3, 10, 40);
    const int iLabelRoom = std::max(iWidth - iBar - 3 - iTail, 8);
    // Cut by code points, so that no UTF-8 sequence is split.
    auto CodePoints = [](const std::string& s) {
        return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    };
    std::string sShown = sLabel;
    if (CodePoints(sShown) > iLabelRoom)
    {
        size_t nKeep = 0;
        for (int iSeen = 0; nKeep < sShown.size(); ++nKeep)
            if ((sShown[nKeep] & 0xC0) != 0x80 && iSeen++ == iLabelRoom - 3)
                break;
        sShown = sShown.substr(0, nKeep) + "...";
    }
    sShown.append(static_cast<size_t>(std::max(iLabelRoom - CodePoints(sShown), 0)), ' ');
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
