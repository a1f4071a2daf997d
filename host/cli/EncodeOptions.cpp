/*
 * Turns the arguments of the encode command into an SEncodeOptions, using CLI11 for the parsing
 * and the help text. AddEncodeOptions declares the options, and most of them carry a check that
 * either stores the value or answers with what the option wants, which AddChecked turns into the
 * error text. Values go into optionals where "not given" has to stay distinct from a value such as
 * 0. ParseEncodeOptions runs the whole sequence: declare, parse, then FinishEncodeOptions, which
 * folds the overwrite flags into one choice. ApplyTo later lays the settings that were given over
 * an SMp3EncSet and leaves its other fields alone.
 */
#include "cli/EncodeOptions.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>

#include <CLI/CLI.hpp>

#include "platform/ExitStatus.h"
#include "module/Language.h"
#include "output/OutputName.h"
#include "platform/Platform.h"
#include "module/SettingsCheck.h"
#include "tags/TagSet.h"

namespace
{

// Takes a decimal number only when it fills the whole string: "12" passes, while "12x", "+5", " 5"
// and the empty string fail, as does a number too large for int. iValue may have been written even
// when the result is false ("12x" leaves 12), so callers use it only after true.
bool ParseInt(const std::string& s, int& iValue)
{
    // from_chars reports success for "12x" too and stops at the x; comparing its end pointer with
    // the end of the string is what refuses trailing characters.
    const char* pEnd = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), pEnd, iValue);
    return !s.empty() && ec == std::errc() && ptr == pEnd;
}

// A value check: empty when the value is good (and taken), else what the
// option wants.
using FCheck = std::function<std::string(const std::string&)>;

// Makes a check that accepts iLow and iHigh themselves and everything between. The check keeps a
// reference to target, not a copy, so the optional must still be there when the command is parsed.
FCheck Range(std::optional<int32_t>& target, int iLow, int iHigh)
{
    // The limits are captured by value because they are parameters, gone once Range has returned;
    // capturing them by reference would leave the check with dangling references.
    return [&target, iLow, iHigh](const std::string& sValue) -> std::string {
        int iValue = 0;
        if (!ParseInt(sValue, iValue) || iValue < iLow || iValue > iHigh)
            return "a number from " + std::to_string(iLow) + " to " + std::to_string(iHigh);
        // Reached only with a good value, so a refused one leaves target as it was.
        target = iValue;
        return {};
    };
}

// "N" or "N/TOTAL" with N from 0 to iHigh.
FCheck NumberAndTotal(std::optional<int>& iNumber, std::optional<int>& iTotal, int iHigh)
{
    // Both parts are checked before either is stored. "3/12" has its slash at 1, so "3" and "12"
    // are parsed and both targets are set. "3/" fails on its empty total, and "1/2/3" fails
    // because "2/3" is not a number.
    return [&iNumber, &iTotal, iHigh](const std::string& sValue) -> std::string {
        const size_t iSlash = sValue.find('/');
        int iValue = 0;
        int iCount = 0;
        // Without a slash iSlash is npos, and substr(0, npos) is the whole string, so the same
        // call covers "3" and "3/12". A total must be at least 1, though the number itself may be
        // 0.
        if (!ParseInt(sValue.substr(0, iSlash), iValue) || iValue < 0 || iValue > iHigh ||
            (iSlash != std::string::npos && (!ParseInt(sValue.substr(iSlash + 1), iCount) || iCount < 1)))
            return "a number from 0 to " + std::to_string(iHigh) + ", or NUMBER/TOTAL";
        iNumber = iValue;
        // A plain "3" leaves iTotal untouched instead of setting it to 0, so a later reader can
        // tell that no total was given.
        if (iSlash != std::string::npos)
            iTotal = iCount;
        return {};
    };
}

// An option with one value, checked when it is parsed; messages name it by
// its first long name ("--title,--tt": --title).
CLI::Option* AddChecked(CLI::App& command, const std::string& sNames, const std::string& sHelp, FCheck check)
{
    // "-j,--jobs" has its first "--" at 3 and no comma after it; the length npos - 3 is then
    // larger than what is left, and substr cuts it at the end, giving "--jobs". "--title,--tt"
    // starts at 0 and stops at the comma at 7, giving "--title".
    const size_t iLong = sNames.find("--");
    const std::string sName =
        iLong == std::string::npos ? sNames : sNames.substr(iLong, sNames.find(',', iLong) - iLong);
    // The lambda holds copies of check and sName because it runs during the parse, long after this
    // function has returned. Throwing ValidationError ends the parse, and its text reaches the
    // caller of ParseEncodeOptions as sError. The returned option lets callers add a group, a type
    // name or exclusions.
    return command.add_option_function<std::string>(
        sNames,
        [check, sName](const std::string& sValue) {
            const std::string sWant = check(sValue);
            if (!sWant.empty())
                throw CLI::ValidationError("option " + sName + " wants " + sWant + ", not '" + sValue + "'");
        },
        sHelp);
}

// Takes any text without a check. An empty text is stored as well, and that differs from no value:
// an empty --comment drops the input's comment, while leaving the option out keeps it.
CLI::Option* AddText(CLI::App& command, const std::string& sNames, const std::string& sHelp,
                     std::optional<std::string>& target)
{
    // target is captured by reference, so it has to outlive the command just like the targets of
    // the checks.
    return command.add_option_function<std::string>(
        sNames, [&target](const std::string& sValue) { target = sValue; }, sHelp);
}

// --NAME sets a frame header bit, --no-NAME clears it.
void AddBit(CLI::App& command, const std::string& sName, const std::string& sHelp, std::optional<int32_t>& target)
{
    // The target has three states: no value when neither flag is given, which keeps the bit
    // already in the settings, then 1 and 0. disable_flag_override refuses a value attached to the
    // flag, as in --crc=false, so that clearing has the one spelling --no-crc.
    command
        .add_flag_callback(
            "--" + sName, [&target] { target = 1; }, "set the " + sHelp)
        ->group("Settings for this run")
        ->disable_flag_override();
    command
        .add_flag_callback(
            "--no-" + sName, [&target] { target = 0; }, "clear the " + sHelp)
        ->group("Settings for this run")
        ->disable_flag_override();
}

// --preset as lame names them, on what the module can do: its variable
// bitrate levels and constant bitrates (it has no average bitrate, so a
// preset of N kbit/s is the constant bitrate nearest to N).
std::string TakePreset(const std::string& sValue, SSettingOptions& settings)
{
    // The named levels are the same as the -V numbers, where lower is better: "standard" gives the
    // same settings as -V 2.
    static const std::map<std::string, int32_t> k_vbrPresets = {{"medium", 4}, {"standard", 2}, {"extreme", 0}};
    if (const auto it = k_vbrPresets.find(sValue); it != k_vbrPresets.end())
    {
        settings.iVBR = it->second;
        return {};
    }
    // Only a value that is no variable bitrate name gets here, so a preset sets iVBR or iCBR but
    // not both. "insane" skips the number parsing; for anything else the range test keeps the
    // input of NearestMp3Bitrate between 8 and 320.
    int iKbps = 0;
    if (sValue == "insane")
        iKbps = 320;
    else if (!ParseInt(sValue, iKbps) || iKbps < 8 || iKbps > 320)
        return "medium, standard, extreme, insane or a bitrate from 8 to 320";
    // The number need not be an MP3 bitrate itself: --preset 130 is accepted and mapped to a
    // neighbouring bitrate, whereas -b wants an exact one.
    settings.iCBR = NearestMp3Bitrate(iKbps);
    return {};
}

}  // namespace

// Overwrites just the fields whose option was given; the others keep what the caller put into
// settings, so settings must be filled before the call.
void SSettingOptions::ApplyTo(SMp3EncSet& settings) const
{
    if (iQuality)
        settings.iQuality = *iQuality;
    if (iChannelMode)
        settings.ChannelMode = *iChannelMode;
    // The bitrate also switches the mode: 0 selects constant bitrate here and 1 variable below.
    // Without the switch, -b 192 over settings stored as variable would set iCBR and leave the
    // variable mode on.
    if (iCBR)
    {
        settings.eBitrateMode = 0;
        settings.iCBR = *iCBR;
    }
    // This comes second, so if both values were set the variable mode would stand. After a
    // successful parse at most one is set, because -b, -V and --preset exclude one another.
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

// Declares the options on a command the caller owns. The callbacks hold references into options,
// so it must neither move nor die before the command has been parsed. The overwrite flags are only
// recorded here; FinishEncodeOptions has to run after the parse to turn them into eOverwrite.
void AddEncodeOptions(CLI::App& command, SEncodeOptions& options)
{
    STagSet& tags = options.tags.given;
    SSettingOptions& settings = options.settings;
    // required() makes a command line without any input a parse error, so aInputs holds at least
    // one entry after a successful parse.
    command
        .add_option("inputs", options.aInputs,
                    "audio files (WAV, FLAC, AIFF, Ogg Vorbis and Opus, MP3, M4A with AAC or ALAC, WavPack, APE, "
                    "Musepack, TTA, WMA, Speex, ...); - reads standard input")
        ->required()
        ->type_name("INPUT...");
    AddChecked(command, "--raw",
               "standard input (-) holds headerless samples: RATE:CHANNELS[:FORMAT], such as 44100:2 or "
               "48000:2:s24le; FORMAT one of " +
                   RawPcmFormatNames() + " (default s16le)",
               [&options](const std::string& sValue) -> std::string {
                   // Parsed into a local first, so options.raw gets a value only when the whole
                   // text was good. On failure ParseRawPcm's sWant becomes the "wants" part of the
                   // message.
                   SRawPcm raw;
                   std::string sWant;
                   if (!ParseRawPcm(sValue, raw, sWant))
                       return sWant;
                   options.raw = raw;
                   return {};
               })
        ->type_name("RATE:CHANNELS[:FORMAT]")
        ->group("Input");

    const std::string sOutputs = "Output";
    AddText(command, "-o,--output",
            "output file (one input) or folder (several, -r, or a name ending in /; made when missing); default: "
            "the input's name with .mp3 beside it; - writes standard output",
            options.sOutput)
        ->type_name("OUT")
        ->group(sOutputs);
    // The option is kept in a variable because -n and --update below name it in their exclusions.
    auto* pYes = command.add_flag("-y,--overwrite", options.bOverwrite, "replace output files that exist")
                     ->group(sOutputs)
                     ->disable_flag_override();
    auto* pNo =
        command
            .add_flag("-n,--no-overwrite", options.bNoOverwrite,
                      "leave output files that exist and skip their inputs (without -y or -n the host asks on a "
                      "terminal and refuses otherwise)")
            ->group(sOutputs)
            ->disable_flag_override()
            ->excludes(pYes);
    // With these two exclusions, and that of -n against -y, at most one of the three flags can be
    // set after a successful parse.
    command
        .add_flag("--update", options.bUpdate,
                  "encode only the inputs whose output is missing or older than the input (make's rule on the "
                  "files' modification times), replacing such outputs without asking; the others are not decoded "
                  "and are counted in one line, N up to date")
        ->group(sOutputs)
        ->disable_flag_override()
        ->excludes(pYes)
        ->excludes(pNo);
    command
        .add_flag("--keep-partial", options.bKeepPartial,
                  "write what could be decoded of an input that ends early or is damaged")
        ->group(sOutputs)
        ->disable_flag_override();
    // Without the option iJobs stays empty, which is how the code that starts the jobs can tell
    // the default from a number that was asked for.
    AddChecked(command, "-j,--jobs",
               "encode N files at once, the longest first (default: the processors this process may use); without "
               "a terminal each file's lines come as it finishes",
               Range(options.iJobs, 1, 256))
        ->type_name("N")
        ->group(sOutputs);
    command
        .add_flag("-r,--recursive", options.bRecursive,
                  "folders as inputs: their audio files, in subfolders too, mirrored under -o DIR (or beside "
                  "each file); other files are skipped and counted")
        ->group(sOutputs)
        ->disable_flag_override();
    // The pattern's own message names the option and the cause.
    command
        .add_option_function<std::string>(
            "--name",
            [&options](const std::string& sValue) {
                // A bad pattern ends the parse, so it is reported before any input is opened. What
                // is stored is the pattern's text as typed; its fields are filled in later, for
                // each input.
                std::string sError;
                if (!CheckNamePattern(sValue, sError))
                    throw CLI::ValidationError(sError);
                options.sNamePattern = sValue;
            },
            "the output's name from tags, such as '{track:02} {title}' ({title} {artist} {album} {albumartist} "
            "{year} {genre} {track} {disc} {stem}, the input's name); '/' makes folders, each name made safe on "
            "its own, a '/' in a tag becomes _; {albumartist|artist} takes the first field that is not empty; "
            "around an empty field the blanks and separators go ('{artist} - {title}' without an artist gives "
            "'Title'); 'library' means '{albumartist|artist}/{album}/{track:02} {title|stem}' ({disc}-{track:02} "
            "on an album of several discs); a pattern with folders places the file under -o DIR in place of the "
            "tree -r mirrors")
        ->type_name("PATTERN")
        ->group(sOutputs);
    command.add_flag("--dry-run", options.bDryRun, "list what would be written and write nothing")
        ->group(sOutputs)
        ->disable_flag_override();

    const std::string sTags = "Tags (default: every tag of the input, with its pictures)";
    AddText(command, "--title,--tt", "title", tags.sTitle)->type_name("TEXT")->group(sTags);
    AddText(command, "--artist,--ta", "artist", tags.sArtist)->type_name("TEXT")->group(sTags);
    AddText(command, "--album,--tl", "album", tags.sAlbum)->type_name("TEXT")->group(sTags);
    AddText(command, "--album-artist", "album artist", tags.sAlbumArtist)->type_name("TEXT")->group(sTags);
    AddText(command, "--genre,--tg", "genre (the ID3v2 tag keeps the text; ID3v1 takes its list's genre)", tags.sGenre)
        ->type_name("TEXT")
        ->group(sTags);
    AddText(command, "--comment,--tc", "comment; an empty one leaves out the input's own", tags.sComment)
        ->type_name("TEXT")
        ->group(sTags);
    // YearOfDate serves only as the test here. The text is stored whole, so 2024-05-01 keeps its
    // month and day for a tag that can hold them.
    AddChecked(command, "--year,--ty", "a year of 0 to 9999, or a date such as 2024-05-01",
               [&tags](const std::string& sValue) -> std::string {
                   if (!YearOfDate(sValue))
                       return "a year from 0 to 9999 or a date that begins with one";
                   tags.sDate = sValue;
                   return {};
               })
        ->type_name("YEAR")
        ->group(sTags);
    // 255 is the largest track number the single byte of an ID3v1.1 tag can hold. The disc number
    // below has no place in that tag and gets a wider range.
    AddChecked(command, "--track,--tn", "track number 1-255 (0: none) and the number of tracks",
               NumberAndTotal(tags.iTrack, tags.iTrackTotal, 255))
        ->type_name("N[/TOTAL]")
        ->group(sTags);
    AddChecked(command, "--disc", "disc number and the number of discs",
               NumberAndTotal(tags.iDisc, tags.iDiscTotal, 999))
        ->type_name("N[/TOTAL]")
        ->group(sTags);
    // Refuses only an empty name. Whether the file exists and is an image is not looked at here,
    // so a wrong path passes the parse. The option is kept for --no-cover, which contradicts it.
    auto* pCover = AddChecked(command, "--cover",
                              "a JPEG or PNG image as the front cover of every file, in place of the input's pictures "
                              "(default: the input's own, else cover, folder or front .jpg/.png in the input's folder)",
                              [&options](const std::string& sValue) -> std::string {
                                  if (sValue.empty())
                                      return "an image file";
                                  options.tags.cover = PathFromUtf8(sValue);
                                  return {};
                              })
                       ->type_name("FILE")
                       ->group(sTags);
    command.add_flag("--no-cover", options.tags.bNoCover, "no pictures: neither the input's nor a folder's")
        ->group(sTags)
        ->disable_flag_override()
        ->excludes(pCover);
    AddChecked(command, "--id3v2-version",
               "the ID3v2 tag in front: 4 (default) or 3 for older players, car stereos and Windows Explorer",
               [&options](const std::string& sValue) -> std::string {
                   // The comparison with "3" and "4" guarantees exactly one character, which is
                   // what lets sValue[0] - '0' stand for the number: '4' - '0' is 4.
                   if (sValue != "3" && sValue != "4")
                       return "3 or 4";
                   options.tags.iId3v2Version = sValue[0] - '0';
                   return {};
               })
        ->type_name("4|3")
        ->group(sTags);
    AddChecked(command, "--max-picture-size",
               "pictures larger than this many MB (of 1,048,576 bytes) are left out of the ID3v2 tag with a warning; "
               "default 16, 0 leaves out every picture",
               [&options](const std::string& sValue) -> std::string {
                   // An ID3v2 tag holds 256 MB less its header in all.
                   int iValue = 0;
                   if (!ParseInt(sValue, iValue) || iValue < 0 || iValue > 255)
                       return "a number of MB from 0 to 255 (an ID3v2 tag holds less than 256 MB)";
                   // Shifting by 20 multiplies by 1,048,576: 16 becomes 16,777,216 bytes, and the
                   // highest value, 255, becomes 267,386,880. 0 stays 0, a limit that no picture
                   // with content fits under.
                   options.tags.nMaxPictureBytes = static_cast<uint64_t>(iValue) << 20;
                   return {};
               })
        ->type_name("MB")
        ->group(sTags);
    auto* pId3v1Only =
        command
            .add_flag("--id3v1-only", options.tags.bId3v1Only,
                      "no ID3v2 tag: only the module's ID3v1.1 block (a warning names each text it cuts or changes)")
            ->group(sTags)
            ->disable_flag_override();
    // Excludes --id3v1-only because the two together would leave out both tags and write a file
    // with none.
    command
        .add_flag("--no-id3v1", options.tags.bNoId3v1,
                  "leave out the module's ID3v1.1 block at the end (for players that show its cut texts); the "
                  "ID3v2 tag holds every tag")
        ->group(sTags)
        ->disable_flag_override()
        ->excludes(pId3v1Only);
    AddChecked(command, "--replaygain",
               k_bReplayGainBuilt
                   ? "ReplayGain 2.0 (-18 LUFS, sample peak) computed from the audio and written into the "
                     "ID3v2 tag in place of the input's: album (default: the track's values and its "
                     "album's), track, or off"
                   : std::string(k_pszNoReplayGain) + ": off only",
               [&options](const std::string& sValue) -> std::string {
                   // The table decides which words exist, and the test on k_bReplayGainBuilt
                   // follows separately. In a build without ReplayGain, "track" is therefore still
                   // recognised and answered with the reason it is unavailable, while "off" goes
                   // through.
                   static const std::map<std::string, EReplayGain> k_modes = {
                       {"off", EReplayGain::off}, {"track", EReplayGain::track}, {"album", EReplayGain::album}};
                   const auto it = k_modes.find(sValue);
                   if (it == k_modes.end())
                       return "off, track or album";
                   if (!k_bReplayGainBuilt && it->second != EReplayGain::off)
                       return std::string("off (") + k_pszNoReplayGain + ")";
                   options.tags.eReplayGain = it->second;
                   return {};
               })
        ->type_name("album|track|off")
        ->group(sTags);

    // CLI11 gathers options under a heading by the group's text. AddBit spells this same text out
    // itself, so changing it here alone would split the header bit flags off under a second
    // heading.
    const std::string sSettings = "Settings for this run";
    AddChecked(command, "--quality",
               "the encoder's effort: 0 best and slowest ... 9 fastest (lame's -q; here -q is --quiet)",
               Range(settings.iQuality, 0, 9))
        ->type_name("0-9")
        ->group(sSettings);
    // Letters and words lead to the same number, which ApplyTo copies into ChannelMode unchanged:
    // "j" and "joint" both give 1. The comparison is exact, so "J" or "Stereo" is refused.
    AddChecked(command, "-m,--mode",
               "channel mode, lame's letters too: s stereo, j joint, m mono, d dual channel (default: the stored "
               "one; a mono input stays mono unless stereo or dual is given)",
               [&settings](const std::string& sValue) -> std::string {
                   static const std::map<std::string, int32_t> k_modes = {
                       {"stereo", 0}, {"s", 0}, {"joint", 1}, {"j", 1}, {"dual", 2}, {"d", 2}, {"mono", 3}, {"m", 3}};
                   const auto it = k_modes.find(sValue);
                   if (it == k_modes.end())
                       return "stereo, joint, mono or dual (s, j, m or d)";
                   settings.iChannelMode = it->second;
                   return {};
               })
        ->type_name("stereo|joint|mono|dual")
        ->group(sSettings);
    // IsMp3Bitrate decides, while the lists in the help and in the message are plain text. A
    // change to the accepted bitrates has to be made in all three places.
    auto* pCBR = AddChecked(command, "-b,--cbr", "constant bitrate: 32 40 48 56 64 80 96 112 128 160 192 224 256 320",
                            [&settings](const std::string& sValue) -> std::string {
                                int iValue = 0;
                                if (!ParseInt(sValue, iValue) || !IsMp3Bitrate(iValue))
                                    return "one of 32 40 48 56 64 80 96 112 128 160 192 224 256 320";
                                settings.iCBR = iValue;
                                return {};
                            })
                     ->type_name("KBITS")
                     ->group(sSettings);
    auto* pVBR =
        AddChecked(command, "-V,--vbr", "variable bitrate of this quality level, 0 best", Range(settings.iVBR, 0, 9))
            ->type_name("0-9")
            ->group(sSettings)
            ->excludes(pCBR);
    // Excludes both -b and -V because it writes the same two fields; otherwise a preset and an
    // explicit bitrate could each leave a value and ApplyTo would have to choose.
    AddChecked(command, "--preset",
               "lame's presets on the module's settings: medium = -V 4, standard = -V 2, extreme = -V 0, insane = "
               "-b 320, N (8-320) = -b with the bitrate nearest to N (the module has no average bitrate)",
               [&settings](const std::string& sValue) { return TakePreset(sValue, settings); })
        ->type_name("NAME|N")
        ->group(sSettings)
        ->excludes(pCBR)
        ->excludes(pVBR);
    AddBit(command, "original", "original bit", settings.bOriginal);
    AddBit(command, "private", "private bit", settings.bPrivate);
    AddBit(command, "copyright", "copyright bit", settings.bCopyright);
    AddBit(command, "crc", "CRC protection", settings.bWriteCRC);

    const std::string sHost = "Host";
    // The identifier is parsed into a local and stored only when it was understood; without the
    // option wLanguageId is left as it was.
    AddChecked(command, "--lang", "language reported to the module (0x0407, de, fr_CA, ...)",
               [&options](const std::string& sValue) -> std::string {
                   uint16_t wLangId = 0;
                   if (!ParseLanguageOption(sValue, wLangId))
                       return "a Windows language identifier such as 0x0407 or a language such as de or fr_CA";
                   options.wLanguageId = wLangId;
                   return {};
               })
        ->type_name("L")
        ->group(sHost);
    AddText(command, "--module", "the module to load (default: the one installed with the program)", options.sModule)
        ->type_name("PATH")
        ->group(sHost);
    // The first part is made a std::string so that + can append k_pszExitStatuses; two plain
    // character pointers cannot be added.
    command.footer(std::string("Every output is written to a hidden temporary file beside it and renamed into place "
                               "when complete; a failed or interrupted run leaves existing files as they were.\n"
                               "lame's names mean the same here: -b, -V, -m, --preset, --tt --ta --tl --ty --tn --tg "
                               "--tc; but -q is di3vud-host's --quiet (errors only), not lame's algorithm quality, "
                               "which is --quality.\n") +
                   k_pszExitStatuses);
}

// Must run after the parse, since the flags have no value to go by before it. With none of them
// set, eOverwrite keeps what it held. The tests run in order and the last one set would win, but
// the exclusions leave at most one after a successful parse.
void FinishEncodeOptions(SEncodeOptions& options)
{
    if (options.bOverwrite)
        options.eOverwrite = EOverwrite::always;
    if (options.bNoOverwrite)
        options.eOverwrite = EOverwrite::never;
    if (options.bUpdate)
        options.eOverwrite = EOverwrite::update;
}

// args are the arguments after the command's name, in the order typed. On false, sError holds the
// message and options may already be partly filled, with eOverwrite not yet settled, so the caller
// should not go on with them.
bool ParseEncodeOptions(const std::vector<std::string>& args, SEncodeOptions& options, std::string& sError)
{
    CLI::App command("di3vud-host encode", "encode");
    // On Windows CLI11 would otherwise read an argument that starts with / as an option; turned
    // off, such an argument can be an input path on every platform.
    command.allow_windows_style_options(false);
    AddEncodeOptions(command, options);
    // CLI11's parse for a vector takes the arguments from the back, so they must be handed over in
    // reverse: {"a.wav", "-b", "192"} becomes {"192", "-b", "a.wav"}. In the typed order, 192
    // would be read first and no longer follow its -b.
    std::vector<std::string> aReversed(args.rbegin(), args.rend());
    try
    {
        command.parse(aReversed);
    }
    catch (const CLI::ParseError& e)
    {
        sError = e.what();
        return false;
    }
    FinishEncodeOptions(options);
    return true;
}
