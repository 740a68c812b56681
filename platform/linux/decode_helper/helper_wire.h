#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "picture/picture.h"

// What the show and its decode helper say to each other, on a socket pair of sequenced packets:
// one record a packet, with descriptors beside it where a record says so. The helper is a fresh
// copy of the program, "ovelin --decode-helper PID", its end of the pair on descriptor 3.

// The internal option the helper is started with. Not for users.
inline constexpr const char* decodeHelperOption = "--decode-helper";
inline constexpr int helperDescriptor = 3;

// The show's first packet: this magic word, then the process-wide settings every decode of the
// show reads (picture/), which the helper takes before it shuts itself off: the display's colour
// profile (displayColourProfile), its `profileBytes` bytes in a memory file beside the packet,
// since a profile may be larger than a packet.
inline constexpr uint32_t helperStartMagic = 0x4F564432; // "OVD2"
struct HelperStart {
    uint32_t magic;
    uint32_t profileBytes;
};

// The helper's answer to it, once it has shut itself off (or could not, and ends): ready, or why
// not.
struct HelperReady {
    uint32_t ready;
    char reason[200];
};

// A picture to decode, with two descriptors: the picture file, opened by the show
// (openPictureFile), at its start; and an empty memory file (memfd) that the answer's pixels go
// into, rows back to back from its start.
struct DecodeRequest {
    uint64_t fileBytes;
    uint32_t width, height;
    int32_t fit;
    uint32_t largestSide;
    int32_t sides;
};

// The helper's answer to a request: decodePicture's, with the picture's sides in place of its
// pixels.
struct DecodeAnswer {
    uint32_t decoded;
    uint32_t notAPicture;
    uint32_t width, height;
    uint32_t shapeWidth, shapeHeight;
    char reason[sizeof PictureFailure::reason];
};

// Sends `bytes` bytes of a record as one packet, with `count` descriptors beside it (none for 0);
// false when the other end is gone. Never raises SIGPIPE.
bool sendPacket(int socket, const void* record, size_t bytes, const int* descriptors, int count);

// Receives one packet into `record`, up to `bytes` bytes, and the descriptors beside it, up to
// `room` of them, into `descriptors` (`count` says how many came; more than room are closed).
// Returns the packet's size: 0 when the other end is gone, -1 on an error, and more than `bytes`
// for a packet that did not fit (its descriptors closed).
ssize_t receivePacket(int socket, void* record, size_t bytes, int* descriptors, int room,
                      int& count);
