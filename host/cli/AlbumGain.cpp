#include "cli/AlbumGain.h"

#include <filesystem>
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
std::vector<std::string> AlbumKey(const SEncodeJob& job)
{
    STagSet tags = ReadFileTags(job.input);
    tags.Override(job.pTags->given);
    std::error_code ec;
    fs::path folder = fs::absolute(PathFromUtf8(job.sInputName), ec).lexically_normal().parent_path();
    const std::string sFolder = Utf8FromPath(folder);
    const std::string sAlbum = tags.sAlbum.value_or("");
    const std::string sAlbumArtist = tags.sAlbumArtist.value_or("");
    if (sAlbum.empty())
        return {"folder", sFolder};
    if (sAlbumArtist.empty())
        return {"album in folder", sFolder, sAlbum};
    return {"album", sAlbumArtist, sAlbum};
}

}  // namespace

CAlbumGain::CAlbumGain(const std::vector<SEncodeJob>& aJobs, const std::vector<SOutputDecision>& aDecisions)
    : m_aJobs(aJobs), m_aAlbumOf(aJobs.size(), nullptr)
{
    for (size_t i = 0; i < aJobs.size(); ++i)
    {
        const SEncodeJob& job = aJobs[i];
        if (aDecisions[i].eAction != SOutputDecision::EAction::write || job.pTags->eReplayGain != EReplayGain::album ||
            job.pTags->bId3v1Only || job.bStandardInput || job.output.eKind != EOutputKind::file)
            continue;
        SAlbum& album = m_albums[AlbumKey(job)];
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
        if (--pAlbum->nLeft == 0)
            waiting = std::move(pAlbum->waiting);
    }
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
            SEncodeResult result = pFile->Result();
            result.bStopped = true;
            result.sError = StopReason();
            pFile.reset();
            aResults.emplace_back(i, std::move(result));
        }
        return aResults;
    }
    std::vector<const CLoudnessMeter*> aMeters;
    for (const auto& [i, pFile] : waiting)
        if (pFile->Loudness() != nullptr)
            aMeters.push_back(pFile->Loudness());
    std::optional<SReplayGain> gain;
    if (!aMeters.empty())
        gain = CLoudnessMeter::Album(aMeters);
    std::string sMissing;
    for (size_t iFailed : album.aFailed)
        sMissing += (sMissing.empty() ? "'" : ", '") + m_aJobs[iFailed].sInputName + "'";
    for (auto& [i, pFile] : waiting)
    {
        SEncodeResult result = pFile->Publish(gain);
        if (result.bSucceeded && !album.aFailed.empty())
            result.aNotes.push_back("the album's ReplayGain is that of the " + std::to_string(waiting.size()) +
                                    " of its " + std::to_string(album.nFiles) +
                                    " files written (not written: " + sMissing + ")");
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
    for (auto& [key, album] : m_albums)
        for (auto& result : PublishAlbum(album, std::move(album.waiting)))
            aResults.push_back(std::move(result));
    return aResults;
}
