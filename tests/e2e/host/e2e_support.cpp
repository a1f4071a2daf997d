#include "e2e_support.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>

#include <sndfile.h>

extern char** environ;

namespace e2e
{

namespace
{

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string FromHex(const std::string& sHex)
{
    std::string s;
    for (size_t i = 0; i + 1 < sHex.size(); i += 2)
        s += static_cast<char>(std::stoi(sHex.substr(i, 2), nullptr, 16));
    return s;
}

}  // namespace

namespace
{

// The environment with the given variables set (replacing any of their names).
std::vector<std::string> EnvironmentWith(const TEnvironment& env)
{
    std::vector<std::string> aEnv;
    for (char** pp = environ; *pp != nullptr; ++pp)
    {
        const std::string sVar = *pp;
        const std::string sName = sVar.substr(0, sVar.find('='));
        bool bReplaced = false;
        for (const auto& [sKey, sValue] : env)
            bReplaced = bReplaced || sKey == sName;
        if (!bReplaced)
            aEnv.push_back(sVar);
    }
    for (const auto& [sKey, sValue] : env)
        aEnv.push_back(sKey + "=" + sValue);
    return aEnv;
}

std::vector<char*> Pointers(const std::vector<std::string>& aTexts)
{
    std::vector<char*> ap;
    for (const std::string& s : aTexts)
        ap.push_back(const_cast<char*>(s.c_str()));
    ap.push_back(nullptr);
    return ap;
}

int ExitOfStatus(int iStatus)
{
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 128 + WTERMSIG(iStatus);
}

int WaitFor(int pid)
{
    int iStatus = 0;
    while (waitpid(pid, &iStatus, 0) < 0 && errno == EINTR)
    {
    }
    return ExitOfStatus(iStatus);
}

}  // namespace

SRun RunProgram(const std::vector<std::string>& argv, const TEnvironment& env)
{
    CRunningProgram program;
    SRun run;
    if (!program.Start(argv, env, run.sErr))
        return run;
    return program.Wait();
}

CRunningProgram::~CRunningProgram()
{
    if (m_pid > 0)
    {
        kill(m_pid, SIGKILL);
        WaitFor(m_pid);
    }
    std::error_code ec;
    if (!m_dir.empty())
        fs::remove_all(m_dir, ec);
}

bool CRunningProgram::Start(const std::vector<std::string>& argv, const TEnvironment& env, std::string& sError)
{
    char szDir[] = "/tmp/di3vud_e2e_run.XXXXXX";
    if (mkdtemp(szDir) == nullptr)
    {
        sError = "cannot make a folder for the output";
        return false;
    }
    m_dir = szDir;
    const std::string sOut = (m_dir / "out").string();
    const std::string sErr = (m_dir / "err").string();
    const std::vector<std::string> aEnv = EnvironmentWith(env);
    std::vector<char*> apArgs = Pointers(argv);
    std::vector<char*> apEnv = Pointers(aEnv);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, sOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, sErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int iSpawn = posix_spawnp(&pid, apArgs[0], &actions, nullptr, apArgs.data(), apEnv.data());
    posix_spawn_file_actions_destroy(&actions);
    if (iSpawn != 0)
    {
        sError = std::string("cannot start ") + argv[0] + ": " + std::strerror(iSpawn);
        return false;
    }
    m_pid = pid;
    return true;
}

void CRunningProgram::Signal(int iSignal) const
{
    if (m_pid > 0)
        kill(m_pid, iSignal);
}

SRun CRunningProgram::Wait()
{
    SRun run;
    if (m_pid <= 0)
        return run;
    run.iExit = WaitFor(m_pid);
    m_pid = -1;
    run.sOut = ReadText(m_dir / "out");
    run.sErr = ReadText(m_dir / "err");
    return run;
}

SRun RunOnTerminal(const std::vector<std::string>& argv, const TEnvironment& env, const std::string& sPrompt,
                   const std::vector<std::string>& aAnswers)
{
    SRun run;
    const std::vector<std::string> aEnv = EnvironmentWith(env);
    std::vector<char*> apArgs = Pointers(argv);
    std::vector<char*> apEnv = Pointers(aEnv);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    int iTerminal = -1;
    const pid_t pid = forkpty(&iTerminal, nullptr, nullptr, &size);
    if (pid < 0)
    {
        run.sErr = "forkpty failed";
        return run;
    }
    if (pid == 0)
    {
        execvpe(apArgs[0], apArgs.data(), apEnv.data());
        _exit(127);
    }
    size_t iAnswer = 0;
    size_t iSeen = 0;  // where the search for the next prompt starts
    bool bInputClosed = false;
    for (;;)
    {
        pollfd poll{iTerminal, POLLIN, 0};
        if (::poll(&poll, 1, 60000) <= 0)
            break;  // no sign of life for a minute
        char buffer[4096];
        const ssize_t n = read(iTerminal, buffer, sizeof buffer);
        if (n <= 0)
            break;  // the program ended and the terminal closed
        run.sOut.append(buffer, static_cast<size_t>(n));
        const size_t iPrompt = sPrompt.empty() ? std::string::npos : run.sOut.find(sPrompt, iSeen);
        if (iPrompt == std::string::npos || bInputClosed)
            continue;
        iSeen = iPrompt + sPrompt.size();
        if (iAnswer < aAnswers.size())
        {
            const std::string& sAnswer = aAnswers[iAnswer++];
            [[maybe_unused]] const ssize_t nWritten = write(iTerminal, sAnswer.data(), sAnswer.size());
        }
        else
        {
            // The terminal's end-of-file character at the start of a line.
            const char cEof = 4;
            [[maybe_unused]] const ssize_t nWritten = write(iTerminal, &cEof, 1);
            bInputClosed = true;
        }
    }
    close(iTerminal);
    run.iExit = WaitFor(pid);
    return run;
}

std::optional<std::string> FindProgram(const std::string& sName)
{
    const char* pszPath = std::getenv("PATH");
    std::istringstream path(pszPath != nullptr ? pszPath : "/usr/bin:/bin");
    for (std::string sDir; std::getline(path, sDir, ':');)
    {
        const fs::path candidate = fs::path(sDir.empty() ? "." : sDir) / sName;
        if (access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate))
            return candidate.string();
    }
    return std::nullopt;
}

std::string CheckerName(const std::string& sProgram)
{
    static const std::map<std::string, std::string> k_packages = {
        {"ffprobe", "ffmpeg"},  {"ffmpeg", "ffmpeg"},       {"mpg123", "mpg123"},
        {"script", "bsdutils"}, {"setpriv", "util-linux"}, {"unshare", "util-linux"},
    };
    const auto it = k_packages.find(sProgram);
    return sProgram + (it != k_packages.end() ? " (Debian: " + it->second + ")" : std::string());
}

bool HaveMutagen()
{
    static const bool k_bHave = access("/usr/bin/python3", X_OK) == 0 &&
                                RunProgram({"/usr/bin/python3", "-c", "import mutagen.id3"}).iExit == 0;
    return k_bHave;
}

std::vector<std::string> Lines(const std::string& s)
{
    std::vector<std::string> aLines;
    std::istringstream in(s);
    for (std::string sLine; std::getline(in, sLine);)
        aLines.push_back(sLine);
    return aLines;
}

bool WriteSignal(const fs::path& path, const SSignal& signal, std::string& sError)
{
    SF_INFO info{};
    info.samplerate = signal.iRate;
    info.channels = signal.iChannels;
    info.format = signal.iFormat;
    SNDFILE* pFile = sf_open(path.c_str(), SFM_WRITE, &info);
    if (pFile == nullptr)
    {
        sError = sf_strerror(nullptr);
        return false;
    }
    for (const auto& [iType, sText] : signal.aTags)
        sf_set_string(pFile, iType, sText.c_str());
    const auto nFrames = static_cast<sf_count_t>(std::llround(signal.dSeconds * signal.iRate));
    std::vector<float> aBlock(static_cast<size_t>(4096 * signal.iChannels));
    const double dStep = 2 * std::numbers::pi * signal.dFrequency / signal.iRate;
    for (sf_count_t i = 0; i < nFrames;)
    {
        const sf_count_t n = std::min<sf_count_t>(4096, nFrames - i);
        for (sf_count_t k = 0; k < n; ++k)
            for (int c = 0; c < signal.iChannels; ++c)
                aBlock[static_cast<size_t>(k * signal.iChannels + c)] =
                    0.5f * static_cast<float>(std::sin(dStep * static_cast<double>(i + k)));
        sf_writef_float(pFile, aBlock.data(), n);
        i += n;
    }
    const bool bOk = sf_close(pFile) == 0;
    if (!bOk)
        sError = "cannot finish " + path.string();
    return bOk;
}

double SProbe::Duration() const
{
    for (const char* pszKey : {"format.duration", "duration"})
    {
        const auto it = fields.find(pszKey);
        if (it != fields.end() && it->second != "N/A")
            return std::stod(it->second);
    }
    return -1;
}

double SProbe::AudioDuration() const
{
    const auto it = fields.find("start_time");
    const double dStart = it != fields.end() && it->second != "N/A" ? std::stod(it->second) : 0.0;
    return Duration() - dStart;
}

SProbe Probe(const fs::path& path)
{
    SProbe probe;
    const SRun run = RunProgram({"ffprobe", "-v", "error", "-show_entries",
                          "stream=codec_name,sample_rate,channels,channel_layout,bit_rate,start_time,duration:format=duration",
                          "-of", "flat", path.string()});
    probe.iExit = run.iExit;
    probe.sErr = run.sErr;
    // Lines such as streams.stream.0.sample_rate="32000" and format.duration="7.848000".
    for (const std::string& sLine : Lines(run.sOut))
    {
        const size_t eq = sLine.find('=');
        if (eq == std::string::npos)
            continue;
        std::string sKey = sLine.substr(0, eq);
        std::string sValue = sLine.substr(eq + 1);
        if (sValue.size() >= 2 && sValue.front() == '"' && sValue.back() == '"')
            sValue = sValue.substr(1, sValue.size() - 2);
        if (sKey.rfind("streams.stream.0.", 0) == 0)
            sKey = sKey.substr(std::strlen("streams.stream.0."));
        probe.fields[sKey] = sValue;
    }
    return probe;
}

std::map<std::string, std::string> ReadTagWithMutagen(const fs::path& path, std::string& sError)
{
    // Each field as hex of its UTF-8 bytes, so that no text can upset the reading.
    static const char* const k_pszScript = R"(
import sys, mutagen.id3
tag = mutagen.id3.ID3(sys.argv[1])
def put(name, text):
    print(name, text.encode('utf-8').hex())
for frame, name in (('TIT2', 'title'), ('TPE1', 'artist'), ('TALB', 'album'), ('TRCK', 'track')):
    if frame in tag:
        put(name, str(tag[frame].text[0]))
if 'TDRC' in tag:
    put('year', str(tag['TDRC'].text[0]))
if 'TCON' in tag:
    put('genre', tag['TCON'].genres[0])
comments = tag.getall('COMM')
if comments:
    put('comment', str(comments[0].text[0]))
print('version', '%d.%d' % tag.version[:2])
)";
    const SRun run = RunProgram({"/usr/bin/python3", "-c", k_pszScript, path.string()});
    std::map<std::string, std::string> fields;
    if (run.iExit != 0)
    {
        sError = run.sErr;
        return fields;
    }
    for (const std::string& sLine : Lines(run.sOut))
    {
        const size_t sp = sLine.find(' ');
        if (sp == std::string::npos)
            continue;
        const std::string sName = sLine.substr(0, sp);
        fields[sName] = sName == "version" ? sLine.substr(sp + 1) : FromHex(sLine.substr(sp + 1));
    }
    return fields;
}

std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ReadFrames(const fs::path& path, std::vector<SFrameHeader>& aFrames, std::string& sError)
{
    static constexpr int k_aBitrates1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1};
    static constexpr int k_aBitrates2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1};
    static constexpr int k_aRates1[4] = {44100, 48000, 32000, -1};

    const std::vector<uint8_t> aBytes = ReadBytes(path);
    if (aBytes.size() < 128 || std::memcmp(&aBytes[aBytes.size() - 128], "TAG", 3) != 0)
    {
        sError = "the file does not end in a 128-byte ID3v1 tag";
        return false;
    }
    const size_t nAudio = aBytes.size() - 128;
    aFrames.clear();
    for (size_t pos = 0; pos < nAudio;)
    {
        const uint8_t* p = &aBytes[pos];
        if (pos + 4 > nAudio || p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        {
            sError = "no frame header at byte " + std::to_string(pos);
            return false;
        }
        SFrameHeader h;
        h.offset = pos;
        const int iVersionBits = (p[1] >> 3) & 3;
        const int iLayerBits = (p[1] >> 1) & 3;
        h.iVersion = iVersionBits == 3 ? 10 : iVersionBits == 2 ? 20 : iVersionBits == 0 ? 25 : 0;
        h.bCRC = (p[1] & 1) == 0;
        const int iBitrateIndex = p[2] >> 4;
        const int iRateIndex = (p[2] >> 2) & 3;
        h.bPadding = (p[2] & 2) != 0;
        h.bPrivate = (p[2] & 1) != 0;
        h.iMode = p[3] >> 6;
        h.bCopyright = (p[3] & 8) != 0;
        h.bOriginal = (p[3] & 4) != 0;
        if (h.iVersion == 0 || iLayerBits != 1 || k_aRates1[iRateIndex] < 0 || iBitrateIndex == 0 ||
            iBitrateIndex == 15)
        {
            sError = "no Layer III frame header at byte " + std::to_string(pos);
            return false;
        }
        h.iBitrate = h.iVersion == 10 ? k_aBitrates1[iBitrateIndex] : k_aBitrates2[iBitrateIndex];
        h.iSampleRate = k_aRates1[iRateIndex] / (h.iVersion == 10 ? 1 : h.iVersion == 20 ? 2 : 4);
        const size_t nCoefficient = h.iVersion == 10 ? 144000 : 72000;
        h.length = nCoefficient * static_cast<size_t>(h.iBitrate) / static_cast<size_t>(h.iSampleRate) +
                   (h.bPadding ? 1 : 0);
        // The Xing/Info frame starts its data after the side information.
        const size_t nSide = h.iVersion == 10 ? (h.iMode == 3 ? 17 : 32) : (h.iMode == 3 ? 9 : 17);
        const size_t at = pos + 4 + (h.bCRC ? 2 : 0) + nSide;
        if (at + 4 <= nAudio &&
            (std::memcmp(&aBytes[at], "Xing", 4) == 0 || std::memcmp(&aBytes[at], "Info", 4) == 0))
            h.bInfoFrame = true;
        if (pos + h.length > nAudio)
        {
            sError = "the frame at byte " + std::to_string(pos) + " runs into the tag";
            return false;
        }
        aFrames.push_back(h);
        pos += h.length;
    }
    return true;
}

}  // namespace e2e
