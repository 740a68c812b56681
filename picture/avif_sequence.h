#pragma once

#include <cstdint>
#include <vector>

#include "picture/format_decoders.h"

// The first frame of an AVIF image sequence (a track of frames, with no still image of its own for
// libheif to take) through libavif: its pixels, opaque, at its size, its colours (ICC or nclx), and
// the turn its irot and imir ask for. Also an AVIF file whose brands libheif refuses: libavif's
// choice of its still image or its track, by its major brand. What the first frame's own samples
// hold is what the decode may cost; dav1d is told the largest frame it may decode, so a stream that
// holds more than the track declares is refused. False, with the reason, for a sequence libavif
// cannot read or decode.
bool decodeAvifSequence(const std::vector<uint8_t>& bytes, DecodedPicture& picture,
                        PictureNotes& notes, PictureFailure& failure);
