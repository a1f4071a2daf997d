#!/bin/bash
# Makes the bundled example recording, examples/speech-and-pluck.flac: about
# five seconds of synthetic speech (espeak-ng) followed by a short plucked
# arpeggio (sox), 22050 Hz, 16-bit stereo FLAC with album, year and genre in
# its own tag.
#
#   examples/make-example.sh [OUTPUT]
#
# Needs espeak-ng and sox. Other versions of espeak-ng speak slightly
# differently, so the result need not match the stored file byte for byte.
set -euo pipefail

out=${1:-$(dirname "${BASH_SOURCE[0]}")/speech-and-pluck.flac}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/example.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

espeak-ng -v en-gb -s 165 -w "$tmp/speech.wav" \
    "This is the example recording of the reference host. It becomes an MP3 file, with a tag."
# Speech without its silent ends, in the middle of the stereo image.
sox "$tmp/speech.wav" -r 22050 -c 2 "$tmp/voice.wav" \
    silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse norm -3 pad 0.1 0.25
# Four plucked notes, the first two left of centre, the last two right of it.
sox -r 44100 -n -r 22050 -c 2 "$tmp/pluck.wav" \
    synth 0.35 pluck C4 remix 1v0.9 1v0.5 gain -2 : \
    synth 0.35 pluck E4 remix 1v0.8 1v0.6 gain -2 : \
    synth 0.35 pluck G4 remix 1v0.6 1v0.8 gain -2 : \
    synth 1.0 pluck C5 remix 1v0.5 1v0.9 fade 0 1.0 0.7 gain -2
sox "$tmp/voice.wav" "$tmp/pluck.wav" \
    --comment "ALBUM=di3vud examples" --add-comment "DATE=2024" --add-comment "GENRE=Speech" -b 16 "$out"
