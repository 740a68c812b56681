#pragma once

#include <cstdint>

#include "picture/picture.h"

// The hard limits of a decode run apart from the show (platform/decode_apart.h): above anything
// the decoders' own bounds let a file of `fileBytes` bytes cost when it is decoded for `shown`, so
// that they only catch what a library does beyond those bounds.
struct DecodeLimits {
    uint64_t memoryBytes;  // address space the decode may take beyond the helper's own
    uint64_t pictureBytes; // the largest picture it may hand over, 4 bytes a pixel
    uint32_t cpuSeconds;   // processor time, every thread's together
    uint32_t wallSeconds;  // time from the request to the answer
};

DecodeLimits decodeLimits(uint64_t fileBytes, ShownSize shown);
