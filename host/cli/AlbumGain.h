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
