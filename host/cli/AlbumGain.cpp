/*
 * Groups the jobs of a run into albums and publishes an album's files with a gain computed from
 * all of them. The constructor sets the groups up by AlbumKey and gives each job a pointer to its
 * album, or null. Encode may run on several threads: it parks the finished file in the album and
 * counts down, and the call that reaches zero takes the parked files to PublishAlbum. Finish takes
 * what is left and must wait until all Encode calls have ended, as it does not lock.
 * AlbumFilesToRewrite and KeepAlbumsTogether only help to plan which files run and in what order.
 */
#include "cli/AlbumGain.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "output/SafeOutputSignals.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "tags/TagReader.h"

namespace
{

namespace fs = std::filesystem;

// What puts a file into its album: its album artist and album; without an
// album artist its album in its folder; without an album its folder.
std::vector<std::string> AlbumKey(const SPlannedFile& job, const STagSet& givenTags)
{
    STagSet tags = ReadFileTags(job.input);
    // The given tags lie over the file's own before the key is built, so files that are given one
    // album and album artist share a key whatever their own tags say.
    tags.Override(givenTags);
    std::error_code ec;
    // Normalising makes different spellings of a folder equal: "a/../b/x.wav" and "b/x.wav" both
    // yield folder b. With ec a failure does not throw.
    fs::path folder = fs::absolute(PathFromUtf8(job.sInputName), ec).lexically_normal().parent_path();
    const std::string sFolder = Utf8FromPath(folder);
    const std::string sAlbum = tags.sAlbum.value_or("");
    const std::string sAlbumArtist = tags.sAlbumArtist.value_or("");
    // The first element names the kind of key, so that an album artist spelled like a folder
    // cannot fall together with that folder's albums.
    if (sAlbum.empty())
        return {"folder", sFolder};
    if (sAlbumArtist.empty())
        return {"album in folder", sFolder, sAlbum};
    return {"album", sAlbumArtist, sAlbum};
}

}  // namespace

std::vector<bool> AlbumFilesToRewrite(const std::vector<SPlannedFile>& aPlanned, const STagOptions& tags,
                                      const std::vector<bool>& aWrite, const std::vector<bool>& aUpToDate)
{
    std::vector<bool> aRewrite(aPlanned.size(), false);
    // ID3v1 has fixed fields with no place for ReplayGain values, so no file needs writing again
    // for them.
    if (tags.eReplayGain != EReplayGain::album || tags.bId3v1Only)
        return aRewrite;
    const auto HasAlbum = [&](size_t i) {
        return !aPlanned[i].bStandardInput && aPlanned[i].output.eKind == EOutputKind::file;
    };
    // The albums with a file to write; only then are the others' tags read.
    std::set<std::vector<std::string>> touched;
    for (size_t i = 0; i < aPlanned.size(); ++i)
        if (aWrite[i] && HasAlbum(i))
            touched.insert(AlbumKey(aPlanned[i], tags.given));
    if (touched.empty())
        return aRewrite;
    // If files 0 and 1 share an album, 0 is to be written and 1 is up to date, then 1 turns true.
    // The key comes last in the test because building it reads the file's tags.
    for (size_t i = 0; i < aPlanned.size(); ++i)
        aRewrite[i] = aUpToDate[i] && HasAlbum(i) && touched.count(AlbumKey(aPlanned[i], tags.given)) > 0;
    return aRewrite;
}

// aDecisions goes by the same index as aJobs. The jobs are held by reference, so the caller's
// vector must outlive this object and stay unchanged.
CAlbumGain::CAlbumGain(const std::vector<SEncodeJob>& aJobs, const std::vector<SOutputDecision>& aDecisions)
    : m_aJobs(aJobs), m_aAlbumOf(aJobs.size(), nullptr)
{
    for (size_t i = 0; i < aJobs.size(); ++i)
    {
        const SEncodeJob& job = aJobs[i];
        if (aDecisions[i].eAction != SOutputDecision::EAction::write || job.pTags->eReplayGain != EReplayGain::album ||
            job.pTags->bId3v1Only || job.bStandardInput || job.output.eKind != EOutputKind::file)
            continue;
        // Later insertions do not move a map's elements, so the pointers kept in m_aAlbumOf stay
        // valid while more albums are added.
        SAlbum& album = m_albums[AlbumKey(job, job.pTags->given)];
        ++album.nLeft;
        ++album.nFiles;
        m_aAlbumOf[i] = &album;
    }
    // A file alone in its album gets the track's values only: a player
    // plays it the same without album values, and one file of an album
    // encoded alone cannot tell the album's.
    for (SAlbum*& pAlbum : m_aAlbumOf)
        if (pAlbum != nullptr && pAlbum->nFiles == 1)
            pAlbum = nullptr;
}

CAlbumGain::TResults CAlbumGain::Encode(IURLAudioTargetFactory& factory, size_t i, const FProgress& onProgress,
                                        bool& bEncoded)
{
    // The pointers no longer change after the constructor, so they are read without the lock.
    SAlbum* pAlbum = m_aAlbumOf[i];
    if (pAlbum == nullptr)
    {
        SEncodeResult result = EncodeFile(factory, m_aJobs[i], onProgress);
        bEncoded = result.bSucceeded;
        return {{i, std::move(result)}};
    }
    std::unique_ptr<IEncodedFile> pFile = EncodeToTemporary(factory, m_aJobs[i], onProgress);
    bEncoded = pFile->Encoded();
    TResults aResults;
    std::map<size_t, std::unique_ptr<IEncodedFile>> waiting;
    {
        // The lock covers only the bookkeeping; encoding before it and publishing after it leave
        // other threads free to go on.
        std::lock_guard lock(m_mutex);
        if (bEncoded)
        {
            pAlbum->waiting.emplace(i, std::move(pFile));
        }
        else
        {
            pAlbum->aFailed.push_back(i);
            aResults.emplace_back(i, pFile->Result());
        }
        // A failed file counts down as well, or its album would never come to an end: with three
        // files of which one fails, nLeft goes 2, 1, 0 and two files are waiting. Only the call
        // that reaches 0 takes them.
        if (--pAlbum->nLeft == 0)
            waiting = std::move(pAlbum->waiting);
    }
    // For the other calls waiting is empty and PublishAlbum returns at once. The last call can
    // read aFailed without the lock, since no other job of this album is left to change it.
    for (auto& result : PublishAlbum(*pAlbum, std::move(waiting)))
        aResults.push_back(std::move(result));
    return aResults;
}

CAlbumGain::TResults CAlbumGain::PublishAlbum(SAlbum& album,
                                              std::map<size_t, std::unique_ptr<IEncodedFile>> waiting) const
{
    TResults aResults;
    if (waiting.empty())
        return aResults;
    if (StopRequested())
    {
        // After a stop nothing more is put in place; the temporary files go.
        for (auto& [i, pFile] : waiting)
        {
            // The result is fetched before the reset, which lets go of the object that holds it.
            SEncodeResult result = pFile->Result();
            result.bStopped = true;
            result.sError = StopReason();
            pFile.reset();
            aResults.emplace_back(i, std::move(result));
        }
        return aResults;
    }
    // These pointers come from the waiting files, so the album's gain has to be computed before
    // the loop below releases the first of them. Files without a meter are left out; if none has
    // one, gain stays empty.
    std::vector<const CLoudnessMeter*> aMeters;
    for (const auto& [i, pFile] : waiting)
        if (pFile->Loudness() != nullptr)
            aMeters.push_back(pFile->Loudness());
    std::optional<SReplayGain> gain;
    if (!aMeters.empty())
        gain = CLoudnessMeter::Album(aMeters);
    std::string sMissing;
    // Two failed files read as "'a.wav', 'b.wav'".
    for (size_t iFailed : album.aFailed)
        sMissing += (sMissing.empty() ? "'" : ", '") + m_aJobs[iFailed].sInputName + "'";
    for (auto& [i, pFile] : waiting)
    {
        SEncodeResult result = pFile->Publish(gain);
        if (result.bSucceeded && !album.aFailed.empty())
            result.aNotes.push_back("the album's ReplayGain is that of the " + std::to_string(waiting.size()) +
                                    " of its " + std::to_string(album.nFiles) +
                                    " files written (not written: " + sMissing + ")");
        // Only the pointer is cleared and the entry stays in the map, so waiting.size() keeps its
        // value for the notes of the files that follow: "2 of its 3" for each.
        pFile.reset();
        aResults.emplace_back(i, std::move(result));
    }
    return aResults;
}

CAlbumGain::TResults CAlbumGain::Finish()
{
    // Files wait here after the run only where their album's others never
    // ended: after a stop they go; otherwise (an album file that threw) the
    // album is the files written.
    TResults aResults;
    // An album with nothing waiting adds no results, so going through all of them does no harm.
    for (auto& [key, album] : m_albums)
        for (auto& result : PublishAlbum(album, std::move(album.waiting)))
            aResults.push_back(std::move(result));
    return aResults;
}

std::vector<size_t> CAlbumGain::KeepAlbumsTogether(const std::vector<size_t>& aOrder) const
{
    // Collects each album's jobs in the order given. If 0 and 1 form an album, the order 3, 0, 2,
    // 1 becomes 3, 0, 1, 2; jobs without an album keep their order among themselves.
    std::map<const SAlbum*, std::vector<size_t>> members;
    for (const size_t i : aOrder)
        if (m_aAlbumOf[i] != nullptr)
            members[m_aAlbumOf[i]].push_back(i);
    std::vector<size_t> aTogether;
    for (const size_t i : aOrder)
    {
        const SAlbum* pAlbum = m_aAlbumOf[i];
        if (pAlbum == nullptr)
        {
            aTogether.push_back(i);
            continue;
        }
        const auto it = members.find(pAlbum);
        if (it == members.end())
            continue;  // placed with the album's first file
        aTogether.insert(aTogether.end(), it->second.begin(), it->second.end());
        // A missing entry is the mark that the album has been placed, so its later jobs are passed
        // over and no job appears twice.
        members.erase(it);
    }
    return aTogether;
}
