/*
 * Turns the arguments of the encode command into an SEncodeOptions and lays its encoder settings
 * over the module's own record. ParseEncodeOptions keeps one table for each kind of option
 * (switch, flag, text, checked value), whose entries point into the options or at locals, so that
 * a match stores its result directly. One loop walks the arguments, splits each into name and
 * attached value and tries the tables in turn; rules that involve two options are checked after
 * the loop. Settings stay optional until SSettingOptions::ApplyTo, which writes only those that
 * were given.
 */
#include "EncodeOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <map>

#include "Language.h"
#include "Platform.h"
#include "TagSet.h"

// The text is written by hand and not built from the option tables below, so a new option or a
// changed range has to be entered in both places.
const char* const k_pszEncodeUsage =
    "usage: di3vud-host encode INPUT... [-o OUT] [options]\n"
    "Encodes audio files (WAV, FLAC, AIFF, Ogg, ...) to MP3 through the module.\n"
    "INPUT - reads the audio from standard input (needs -o).\n"
    "  -o OUT              output file (one input) or existing folder (several);\n"
    "                      default: the input's name with .mp3, beside it.\n"
    "                      -o - writes the MP3 to standard output: it is encoded\n"
    "                      into a temporary file first (the encoder rewrites the\n"
    "                      file's first frame at the end) and copied out when done\n"
    "  -y, --overwrite     replace output files that exist\n"
    "  -n, --no-overwrite  leave output files that exist and skip their inputs\n"
    "                      (without either, the host asks on a terminal and\n"
    "                      refuses to replace anything otherwise)\n"
    "  --keep-partial      write what could be decoded of an input that ends\n"
    "                      early or is damaged (a warning instead of a failure)\n"
    "  -j N                encode N files at once\n"
    "tags (default: the input file's own tags, with their pictures):\n"
    "  --title T --artist A --album A --album-artist A --genre G --comment C\n"
    "  --year Y            a year of 0 to 9999, or a date such as 2024-05-01\n"
    "  --track N[/TOTAL]   track number 1-255 (0: none), and the track count\n"
    "  --disc N[/TOTAL]    disc number and count\n"
    "  --cover FILE        a JPEG or PNG image as the front cover\n"
    "  --id3v2-version 4|3 the ID3v2 tag written in front (default 4; 3 for older\n"
    "                      players, car stereos and Windows Explorer)\n"
    "  --id3v1-only        no ID3v2 tag: only the module's ID3v1.1 block\n"
    "                      (a warning names every text the block cuts or changes)\n"
    "settings for this run (default: the settings stored for the module):\n"
    "  --quality 0-9       0 best and slowest, 9 fastest\n"
    "  --mode stereo|joint|mono\n"
    "  --cbr KBITS         constant bitrate: 32 40 48 56 64 80 96 112 128 160 192 224 256 320\n"
    "  --vbr 0-9           variable bitrate of this quality level, 0 best\n"
    "  --original --private --copyright --crc   set a frame header bit\n"
    "  --no-original --no-private --no-copyright --no-crc   clear it\n"
    "host:\n"
    "  --lang L            language reported to the module (0x0407, de, fr_CA, ...)\n"
    "  --module PATH       the module to load (default: the one beside the program)\n"
    "Every output is written to a hidden temporary file beside it and renamed into\n"
    "place when complete; a failed or interrupted run leaves existing files as\n"
    "they were. Exit status: 0 done (files skipped with -n included), 1 a file\n"
    "failed or was refused, or a wrong command line, 130 interrupted (Ctrl-C),\n"
    "143 stopped (SIGTERM).\n";

namespace
{

// The same list is spelled out in the usage text and in the message of --cbr; all three have to
// change together.
constexpr std::array k_aBitrates = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};

// Accepts a text only if the whole of it is a number: "12" passes, while "12x", "+5", an empty
// text and a number too large for int fail. A minus sign is accepted, so callers check the lower
// bound themselves. After a failure iValue may already have changed, as "12x" leaves 12 in it.
bool ParseInt(const std::string& s, int& iValue)
{
    const char* pEnd = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), pEnd, iValue);
    return !s.empty() && ec == std::errc() && ptr == pEnd;
}

// "--name VALUE" and "--name=VALUE"; "-o OUT", "-oOUT", "-j N", "-jN".
struct SArgReader
{
    const std::vector<std::string>& args;
    size_t i = 0;
    std::string sError;

    // An attached value is used as it is, even when empty. Otherwise the next argument is taken,
    // whatever it looks like, so "-o -" yields "-"; moving i keeps the caller's loop from reading
    // that argument again as an option or input.
    bool TakeValue(const std::string& sOption, const std::optional<std::string>& sAttached, std::string& sValue)
    {
        if (sAttached)
        {
            sValue = *sAttached;
            return true;
        }
        if (i + 1 >= args.size())
        {
            sError = "option " + sOption + " needs a value";
            return false;
        }
        sValue = args[++i];
        return true;
    }
};

}  // namespace

void SSettingOptions::ApplyTo(SMp3EncSet& settings) const
{
    if (iQuality)
        settings.iQuality = *iQuality;
    if (iChannelMode)
        settings.ChannelMode = *iChannelMode;
    // A bitrate option also switches the mode, because the number alone would have no effect while
    // the stored mode is the other one. The VBR branch comes second and would win if both were
    // set; ParseEncodeOptions refuses that combination.
    if (iCBR)
    {
        settings.eBitrateMode = 0;
        settings.iCBR = *iCBR;
    }
    if (iVBR)
    {
        settings.eBitrateMode = 1;
        settings.iVBR = *iVBR;
    }
    if (bOriginal)
        settings.bOriginal = *bOriginal;
    if (bPrivate)
        settings.bPrivate = *bPrivate;
    if (bCopyright)
        settings.bCopyright = *bCopyright;
    if (bWriteCRC)
        settings.bWriteCRC = *bWriteCRC;
}

bool ParseEncodeOptions(const std::vector<std::string>& args, SEncodeOptions& options, std::string& sError)
{
    // The tables below hold pointers into options, so values arrive there while parsing is still
    // going on. After a false return options may be partly filled, and sError says why.
    SArgReader reader{args};
    STagOptions& tags = options.tags;
    SSettingOptions& settings = options.settings;

    const std::map<std::string, std::optional<std::string>*> textOptions = {
        {"--title", &tags.sTitle}, {"--artist", &tags.sArtist},    {"--album", &tags.sAlbum},
        {"--genre", &tags.sGenre}, {"--comment", &tags.sComment},  {"--album-artist", &tags.sAlbumArtist},
        {"-o", &options.sOutput},  {"--output", &options.sOutput}, {"--module", &options.sModule},
    };
    // Both forms of a flag share one optional, so the last one on the command line counts. An
    // optional left empty means "not given", which ApplyTo keeps apart from a given 0.
    const std::map<std::string, std::pair<std::optional<int32_t>*, int32_t>> flagOptions = {
        {"--original", {&settings.bOriginal, 1}},   {"--no-original", {&settings.bOriginal, 0}},
        {"--private", {&settings.bPrivate, 1}},     {"--no-private", {&settings.bPrivate, 0}},
        {"--copyright", {&settings.bCopyright, 1}}, {"--no-copyright", {&settings.bCopyright, 0}},
        {"--crc", {&settings.bWriteCRC, 1}},        {"--no-crc", {&settings.bWriteCRC, 0}},
    };
    // Options of the host's own that take no value.
    bool bOverwrite = false;
    // Kept in locals rather than written to eOverwrite at once, so that giving both can be
    // detected after the loop.
    bool bNoOverwrite = false;
    const std::map<std::string, bool*> switchOptions = {
        {"-y", &bOverwrite},
        {"--overwrite", &bOverwrite},
        {"-n", &bNoOverwrite},
        {"--no-overwrite", &bNoOverwrite},
        {"--keep-partial", &options.bKeepPartial},
        {"--id3v1-only", &tags.bId3v1Only},
    };
    // Numeric options with their checks; each returns an empty text when the value is good.
    using FCheck = std::function<std::string(const std::string&)>;
    // Builds a check that also stores: the target is set only when the number is whole and within
    // both bounds, which are included. The returned text completes a message such as "option
    // --quality wants a number from 0 to 9, not '12'".
    const auto Range = [](std::optional<int32_t>& target, int iLow, int iHigh) {
        return [&target, iLow, iHigh](const std::string& sValue) -> std::string {
            int iValue = 0;
            if (!ParseInt(sValue, iValue) || iValue < iLow || iValue > iHigh)
                return "a number from " + std::to_string(iLow) + " to " + std::to_string(iHigh);
            target = iValue;
            return {};
        };
    };
    std::optional<int32_t> iJobs;
    // "N" or "N/TOTAL" with N from 0 to iHigh.
    const auto NumberAndTotal = [](std::optional<int>& iNumber, std::optional<int>& iTotal, int iHigh) {
        return [&iNumber, &iTotal, iHigh](const std::string& sValue) -> std::string {
            // Without a slash, find gives npos and substr takes the whole text, so "5" sets only
            // the number. "5/12" sets 5 and 12, while "5/", "5/0" and "5/12/3" are refused because
            // the part after the slash must be a whole number of at least 1. Nothing is stored
            // until both parts have passed.
            const size_t iSlash = sValue.find('/');
            int iValue = 0;
            int iCount = 0;
            if (!ParseInt(sValue.substr(0, iSlash), iValue) || iValue < 0 || iValue > iHigh ||
                (iSlash != std::string::npos && (!ParseInt(sValue.substr(iSlash + 1), iCount) || iCount < 1)))
                return "a number from 0 to " + std::to_string(iHigh) + ", or NUMBER/TOTAL";
            iNumber = iValue;
            if (iSlash != std::string::npos)
                iTotal = iCount;
            return {};
        };
    };
    const std::map<std::string, FCheck> valueOptions = {
        {"--quality", Range(settings.iQuality, 0, 9)},
        {"--vbr", Range(settings.iVBR, 0, 9)},
        {"--track", NumberAndTotal(tags.iTrack, tags.iTrackTotal, 255)},
        {"--disc", NumberAndTotal(tags.iDisc, tags.iDiscTotal, 999)},
        {"--year",
         [&](const std::string& sValue) -> std::string {
             if (!YearOfDate(sValue))
                 return "a year from 0 to 9999 or a date that begins with one";
             // Keeps the text as typed and not just the year, so the month and day of a date such
             // as 2024-05-01 are not lost.
             tags.sYear = sValue;
             return {};
         }},
        {"--id3v2-version",
         [&](const std::string& sValue) -> std::string {
             if (sValue != "3" && sValue != "4")
                 return "3 or 4";
             // The check above leaves only the single characters 3 and 4, so subtracting '0' gives
             // the number.
             tags.iId3v2Version = sValue[0] - '0';
             return {};
         }},
        {"--cover",
         [&](const std::string& sValue) -> std::string {
             if (sValue.empty())
                 return "an image file";
             // Only an empty name is refused at this point; the image itself is not opened while
             // parsing.
             tags.cover = PathFromUtf8(sValue);
             return {};
         }},
        {"-j", Range(iJobs, 1, 256)},
        {"--jobs", Range(iJobs, 1, 256)},
        {"--cbr",
         [&](const std::string& sValue) -> std::string {
             int iValue = 0;
             if (!ParseInt(sValue, iValue) ||
                 std::find(k_aBitrates.begin(), k_aBitrates.end(), iValue) == k_aBitrates.end())
                 return "one of 32 40 48 56 64 80 96 112 128 160 192 224 256 320";
             settings.iCBR = iValue;
             return {};
         }},
        {"--mode",
         [&](const std::string& sValue) -> std::string {
             // The values go unchanged into ChannelMode of the encoder's record and are not
             // consecutive: mono is 3, and 2 has no name here.
             static const std::map<std::string, int32_t> k_modes = {{"stereo", 0}, {"joint", 1}, {"mono", 3}};
             const auto it = k_modes.find(sValue);
             if (it == k_modes.end())
                 return "stereo, joint or mono";
             settings.iChannelMode = it->second;
             return {};
         }},
        {"--lang",
         [&](const std::string& sValue) -> std::string {
             uint16_t wLangId = 0;
             if (!ParseLanguageOption(sValue, wLangId))
                 return "a Windows language identifier such as 0x0407 or a language such as de or fr_CA";
             options.wLanguageId = wLangId;
             return {};
         }},
    };

    bool bOptionsEnd = false;
    // The index lives in the reader because TakeValue moves it past a value that stands in an
    // argument of its own.
    for (reader.i = 0; reader.i < args.size(); ++reader.i)
    {
        const std::string& sArg = args[reader.i];
        // A lone "-" is shorter than 2 characters and so counts as an input, the one that stands
        // for standard input. After "--" everything is an input, which allows file names that
        // begin with a dash.
        if (bOptionsEnd || sArg.size() < 2 || sArg[0] != '-')
        {
            options.aInputs.push_back(sArg);
            continue;
        }
        if (sArg == "--")
        {
            bOptionsEnd = true;
            continue;
        }
        if (sArg == "-h" || sArg == "--help")
        {
            // Parsing goes on after a request for help, so a wrong option later on the line still
            // makes the call fail.
            options.bHelp = true;
            continue;
        }
        std::string sName = sArg;
        std::optional<std::string> sAttached;
        if (sArg.rfind("--", 0) == 0)
        {
            // Only the first equals sign separates: "--title=a=b" gives the name --title and the
            // value "a=b". "--title=" attaches an empty value, which is not the same as having
            // none.
            const size_t eq = sArg.find('=');
            if (eq != std::string::npos)
            {
                sName = sArg.substr(0, eq);
                sAttached = sArg.substr(eq + 1);
            }
        }
        else if (sArg.size() > 2)
        {
            // A short option is one letter, and the rest is its value: "-j4" becomes "-j" with
            // "4". Short switches therefore cannot be joined; "-yn" is read as "-y" with the value
            // "n" and refused.
            sName = sArg.substr(0, 2);
            sAttached = sArg.substr(2);
        }

        if (const auto it = switchOptions.find(sName); it != switchOptions.end())
        {
            if (sAttached)
            {
                sError = "option " + sName + " takes no value";
                return false;
            }
            *it->second = true;
            continue;
        }
        if (const auto it = flagOptions.find(sName); it != flagOptions.end())
        {
            if (sAttached)
            {
                sError = "option " + sName + " takes no value";
                return false;
            }
            *it->second.first = it->second.second;
            continue;
        }
        std::string sValue;
        if (const auto it = textOptions.find(sName); it != textOptions.end())
        {
            if (!reader.TakeValue(sName, sAttached, sValue))
            {
                sError = reader.sError;
                return false;
            }
            *it->second = sValue;
            continue;
        }
        if (const auto it = valueOptions.find(sName); it != valueOptions.end())
        {
            if (!reader.TakeValue(sName, sAttached, sValue))
            {
                sError = reader.sError;
                return false;
            }
            // The check has already stored a good value when it returns an empty text; any other
            // text describes what the option would accept.
            const std::string sWant = it->second(sValue);
            if (!sWant.empty())
            {
                sError = "option " + sName + " wants " + sWant + ", not '" + sValue + "'";
                return false;
            }
            continue;
        }
        sError = "unknown option '" + sArg + "' (try di3vud-host encode --help)";
        return false;
    }
    // Checked after the loop so that the order of the two options makes no difference. Repeating
    // one of them is harmless.
    if (bOverwrite && bNoOverwrite)
    {
        sError = "options -y (--overwrite) and -n (--no-overwrite) exclude each other";
        return false;
    }
    if (bOverwrite)
        options.eOverwrite = EOverwrite::always;
    if (bNoOverwrite)
        options.eOverwrite = EOverwrite::never;
    // Each of the two also selects a bitrate mode in ApplyTo, so together they would contradict
    // each other.
    if (settings.iCBR && settings.iVBR)
    {
        sError = "options --cbr and --vbr exclude each other";
        return false;
    }
    // Without -j or --jobs the default of options.iJobs stays in force.
    if (iJobs)
        options.iJobs = *iJobs;
    return true;
}
