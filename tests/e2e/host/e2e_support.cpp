/*
 * Stands between the end-to-end tests and the means they judge audio files with: libsndfile writes
 * test tones, ffprobe and mutagen run as child processes, and MPEG frame headers are parsed here
 * directly. Probe and ReadTagWithMutagen take the same path: RunProgram captures the output, Lines
 * splits it, and a map of strings keeps the values. ReadFrames needs no other program and works on
 * the bytes from ReadBytes. Failures come back as values and messages, so the calling test decides
 * what they mean.
 */
#include "e2e_support.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>

#include <sndfile.h>

namespace e2e
{

namespace
{

// Takes two digits at a time, so "c3a9" gives the two UTF-8 bytes of one accented letter. An odd
// last digit is dropped, and std::stoi throws when a pair does not start with a hex digit.
std::string FromHex(const std::string& sHex)
{
    std::string s;
    for (size_t i = 0; i + 1 < sHex.size(); i += 2)
        s += static_cast<char>(std::stoi(sHex.substr(i, 2), nullptr, 16));
    return s;
}

}  // namespace

std::string CheckerName(const std::string& sProgram)
{
    static const std::map<std::string, std::string> k_packages = {
        {"ffprobe", "ffmpeg"},     {"ffmpeg", "ffmpeg"},         {"mpg123", "mpg123"},
        {"loudgain", "loudgain"},  {"script", "bsdutils"},       {"setpriv", "util-linux"},
        {"unshare", "util-linux"}, {"mpcenc", "musepack-tools"}, {"sox", "sox"},
    };
    // A program missing from the table is still valid: its bare name comes back.
    const auto it = k_packages.find(sProgram);
    return sProgram + (it != k_packages.end() ? " (Debian: " + it->second + ")" : std::string());
}

bool HaveMutagen()
{
    // Python is started at most once per process, and not at all when the interpreter is missing;
    // later calls reuse the first answer.
    static const bool k_bHave = access("/usr/bin/python3", X_OK) == 0 &&
                                RunProgram({"/usr/bin/python3", "-c", "import mutagen.id3"}).iExit == 0;
    return k_bHave;
}

std::vector<std::string> Lines(const std::string& s)
{
    std::vector<std::string> aLines;
    std::istringstream in(s);
    // A final newline adds no empty line, but blank lines inside the text count: "a\n\nb\n" gives
    // three entries. Tests that expect exactly one message line rely on this.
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
        // No handle exists after a failed open, so the library is asked for its global error with
        // a null one.
        sError = sf_strerror(nullptr);
        return false;
    }
    // Tags are set before any samples, while they can still go into the file's header.
    for (const auto& [iType, sText] : signal.aTags)
        sf_set_string(pFile, iType, sText.c_str());
    // Rounding keeps a product just below a whole number from losing a frame: 2.5 s at 44100 Hz
    // gives 110250 frames.
    const auto nFrames = static_cast<sf_count_t>(std::llround(signal.dSeconds * signal.iRate));
    std::vector<float> aBlock(static_cast<size_t>(4096 * signal.iChannels));
    const double dStep = 2 * std::numbers::pi * signal.dFrequency / signal.iRate;
    for (sf_count_t i = 0; i < nFrames;)
    {
        const sf_count_t n = std::min<sf_count_t>(4096, nFrames - i);
        // The phase comes from the absolute frame index i + k, so the sine runs on without a jump
        // from one block to the next.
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

// Prefers the container's duration to the stream's. A missing key or "N/A" moves on to the next
// one, and -1 means neither was known.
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

// A missing or "N/A" start counts as 0. With a duration of 7.848 and a start of 0.025 the result
// is 7.823.
double SProbe::AudioDuration() const
{
    const auto it = fields.find("start_time");
    const double dStart = it != fields.end() && it->second != "N/A" ? std::stod(it->second) : 0.0;
    return Duration() - dStart;
}

SProbe Probe(const fs::path& path)
{
    SProbe probe;
    const SRun run = RunProgram(
        {"ffprobe", "-v", "error", "-show_entries",
         "stream=codec_name,sample_rate,channels,channel_layout,bit_rate,start_time,duration:format=duration", "-of",
         "flat", path.string()});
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
        // The length check keeps a lone quote from counting as both the opening and the closing
        // one.
        if (sValue.size() >= 2 && sValue.front() == '"' && sValue.back() == '"')
            sValue = sValue.substr(1, sValue.size() - 2);
        // Only the first stream loses its prefix. Keys of further streams and of the format stay
        // whole, so "format.duration" cannot overwrite the stream's "duration".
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
import sys, hashlib, mutagen.id3
tag = mutagen.id3.ID3(sys.argv[1])
def put(name, text):
    print(name, text.encode('utf-8').hex())
for frame, name in (('TIT2', 'title'), ('TPE1', 'artist'), ('TALB', 'album'), ('TRCK', 'track'),
                    ('TPE2', 'albumartist'), ('TPOS', 'disc')):
    if frame in tag:
        put(name, str(tag[frame].text[0]))
if 'TDRC' in tag:
    put('year', str(tag['TDRC'].text[0]))
if 'TCON' in tag:
    put('genre', tag['TCON'].genres[0])
comments = tag.getall('COMM')
if comments:
    put('comment', str(comments[0].text[0]))
pictures = tag.getall('APIC')
if pictures:
    put('picture', '%s %d %s' % (pictures[0].mime, pictures[0].type, hashlib.sha1(pictures[0].data).hexdigest()))
print('version', '%d.%d' % tag.version[:2])
)";
    const SRun run = RunProgram({"/usr/bin/python3", "-c", k_pszScript, path.string()});
    std::map<std::string, std::string> fields;
    // An exception in the script, such as mutagen finding no ID3 tag, ends Python with a nonzero
    // code; its traceback becomes the message and the map stays empty.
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
        // The script prints the version as plain text and everything else through put() as hex. An
        // empty text still leaves its space after the name, so the field exists with an empty
        // value.
        fields[sName] = sName == "version" ? sLine.substr(sp + 1) : FromHex(sLine.substr(sp + 1));
    }
    return fields;
}

std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators take every byte, whitespace included. A file that cannot be opened
    // gives an empty vector, which ReadFrames then rejects as too short.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Walks from header to header without searching for a sync: a frame must begin exactly where the
// previous one ended, so stray bytes between frames fail. After such a failure aFrames holds the
// frames before it.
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
    size_t iStart = 0;
    // Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so without a footer the first frame is at byte
    // 267.
    if (nAudio >= 10 && std::memcmp(aBytes.data(), "ID3", 3) == 0)
    {
        // An ID3v2 tag in front: its size is in 7-bit bytes, a footer adds 10.
        iStart = 10 + ((size_t(aBytes[6]) << 21) | (size_t(aBytes[7]) << 14) | (size_t(aBytes[8]) << 7) | aBytes[9]) +
                 ((aBytes[5] & 0x10) ? 10 : 0);
    }
    for (size_t pos = iStart; pos < nAudio;)
    {
        const uint8_t* p = &aBytes[pos];
        if (pos + 4 > nAudio || p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        {
            sError = "no frame header at byte " + std::to_string(pos);
            return false;
        }
        SFrameHeader h;
        h.offset = pos;
        // A second byte of 0xFB has version bits 3 (MPEG-1), layer bits 1 (Layer III) and a low
        // bit of 1, which means no CRC. Version bits 1 are reserved and become 0, refused below.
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
        // Must come before the length is computed: it leaves only positive bitrates and sample
        // rates, so the division is valid and pos moves forward.
        if (h.iVersion == 0 || iLayerBits != 1 || k_aRates1[iRateIndex] < 0 || iBitrateIndex == 0 ||
            iBitrateIndex == 15)
        {
            sError = "no Layer III frame header at byte " + std::to_string(pos);
            return false;
        }
        h.iBitrate = h.iVersion == 10 ? k_aBitrates1[iBitrateIndex] : k_aBitrates2[iBitrateIndex];
        // The table holds MPEG-1 rates; 44100 becomes 22050 for MPEG-2 and 11025 for MPEG-2.5.
        h.iSampleRate = k_aRates1[iRateIndex] / (h.iVersion == 10 ? 1 : h.iVersion == 20 ? 2 : 4);
        // Samples per frame / 8 bits * 1000 for kbit. At 128 kbit/s and 44100 Hz, 144000 * 128 /
        // 44100 truncates to 417 bytes, or 418 with padding.
        const size_t nCoefficient = h.iVersion == 10 ? 144000 : 72000;
        h.length =
            nCoefficient * static_cast<size_t>(h.iBitrate) / static_cast<size_t>(h.iSampleRate) + (h.bPadding ? 1 : 0);
        // The Xing/Info frame starts its data after the side information.
        const size_t nSide = h.iVersion == 10 ? (h.iMode == 3 ? 17 : 32) : (h.iMode == 3 ? 9 : 17);
        // For MPEG-1 stereo without a CRC the mark is 4 + 32 = 36 bytes into the frame.
        const size_t at = pos + 4 + (h.bCRC ? 2 : 0) + nSide;
        if (at + 4 <= nAudio && (std::memcmp(&aBytes[at], "Xing", 4) == 0 || std::memcmp(&aBytes[at], "Info", 4) == 0))
            h.bInfoFrame = true;
        // A frame may end exactly where the ID3v1 tag begins, but not a byte later.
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
