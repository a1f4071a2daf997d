// ReplayGain's albums in one run. The files of one album (the same album
// and album artist tag; an album tag without an album artist within one
// folder; files without an album tag by their folder) wait in their
// temporary files until the last of them is encoded, on whichever thread;
// then each gets its tag with the track's and the album's values and is put
// in place. Files written to a stream or read from standard input, a file
// alone in its album, and every file under --replaygain track, get the
// track's values at once.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "cli/EncodeJob.h"
#include "output/SafeOutputPlan.h"

// Under --update with album values: of each album that has a file to write,
// the files that are up to date (aUpToDate) are written again too, since the
// album's values come from all its files. True for those; by file, as
// aPlanned. The inputs' tags are read only where some file is written.
std::vector<bool> AlbumFilesToRewrite(const std::vector<SPlannedFile>& aPlanned, const STagOptions& tags,
                                      const std::vector<bool>& aWrite, const std::vector<bool>& aUpToDate);

class CAlbumGain
{
public:
    // The albums among the jobs whose output is written (aDecisions), read
    // from their inputs' tags under the given ones.
    CAlbumGain(const std::vector<SEncodeJob>& aJobs, const std::vector<SOutputDecision>& aDecisions);

    // The results that are final once job i is encoded, by job: i's own
    // (when it has no album, or failed), and every file of its album when
    // it was the album's last. bEncoded tells whether i itself succeeded so
    // far. A failed file leaves the album to the others: their album values
    // are those of the files written.
    using TResults = std::vector<std::pair<size_t, SEncodeResult>>;
    TResults Encode(IURLAudioTargetFactory& factory, size_t i, const FProgress& onProgress, bool& bEncoded);

    // The jobs in the given order, with the files of one album together
    // where the album's first file stands: an album then finishes as soon
    // as its files allow, instead of all albums waiting until the run's end.
    std::vector<size_t> KeepAlbumsTogether(const std::vector<size_t>& aOrder) const;

    // After the run: the files still waiting (a stop kept their album's
    // other files from starting) are removed, as stopped.
    TResults Finish();

private:
    struct SAlbum
    {
        size_t nLeft = 0;  // files not yet encoded
        size_t nFiles = 0;
        std::map<size_t, std::unique_ptr<IEncodedFile>> waiting;
        std::vector<size_t> aFailed;
    };
    TResults PublishAlbum(SAlbum& album, std::map<size_t, std::unique_ptr<IEncodedFile>> waiting) const;

    const std::vector<SEncodeJob>& m_aJobs;
    std::vector<SAlbum*> m_aAlbumOf;  // by job; null: no album
    std::map<std::vector<std::string>, SAlbum> m_albums;
    std::mutex m_mutex;
};
