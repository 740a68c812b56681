#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "picture/picture.h"

// A decode beside the show: decodePictureApart (platform/decode_apart.h) run on the decoder's
// thread, the one that serves every decode the show asks for (the named five, a photo library's
// pictures), so that the caller stays free to serve the desktop (an end request among them)
// however long the decode takes.
struct DecodeAside {
    std::string fileName;
    ShownSize shown;
    DecodedPicture picture; // read once `done` is true
    PictureFailure failure; // read once `done` is true
    bool decoded;           // read once `done` is true
    std::atomic<bool> done; // notified when set, for a thread that waits on it

    // A picture nobody took goes with the record.
    ~DecodeAside() {
        releasePicture(picture);
    }
};

// Asks for fileName to be decoded for `shown`, after the decodes asked for before it (decodes it
// before returning where no thread can be had).
// The record is the caller's and the thread's together: a caller takes the picture by moving it out
// (leaving it empty), or stops waiting and lets the record go, and whichever of the two lets go
// last frees it.
std::shared_ptr<DecodeAside> decodeAside(const char* fileName, ShownSize shown);
