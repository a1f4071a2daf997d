// Progress of the files being encoded, on a terminal: one line per file,
// redrawn in place while it is encoded, with the part done, the speed (times
// real time) and the time left. Lines appear in the order the files
// start; several files may be in progress at once. Does nothing when
// disabled (the stream is no terminal).
#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

class CProgressDisplay
{
public:
    CProgressDisplay(std::FILE* pStream, bool bEnabled, int iColumns);

    // Adds a line for a file and returns its number.
    int Begin(const std::string& sLabel);
    // fFraction: 0 ... 1 of the file done; dAudioSeconds: the audio done.
    void Update(int iLine, double fFraction, double dAudioSeconds = 0.0);
    void End(int iLine, bool bSucceeded);

    // The text of one line, fitted into iColumns (without the final column,
    // which some terminals wrap on). dSpeed: audio seconds per second, 0 for
    // none yet; dSecondsLeft below 0 for none yet.
    static std::string FormatLine(const std::string& sLabel, int iPermille, const char* pszState, int iColumns,
                                  double dSpeed = 0.0, double dSecondsLeft = -1.0);

    // The labels of files by the part that differs: the folder all of them
    // share left out ("/music/A/01.flac", "/music/B/01.flac": "A/01.flac",
    // "B/01.flac"); a single name keeps its own folder out too.
    static std::vector<std::string> DistinctLabels(const std::vector<std::string>& aNames);

    // Terminal cells of a UTF-8 text: 2 for wide East Asian characters, 0
    // for combining marks and controls, 1 for the others.
    static int DisplayWidth(const std::string& s);

private:
    struct SLine
    {
        std::string sLabel;
        int iPermille = -1;
        const char* pszState = nullptr;
        std::chrono::steady_clock::time_point start;
        double dSpeed = 0.0;
        double dSecondsLeft = -1.0;
    };
    void Draw(size_t iLine);

    std::FILE* m_pStream;
    bool m_bEnabled;
    int m_iColumns;
    std::mutex m_mutex;
    std::vector<SLine> m_aLines;
};
