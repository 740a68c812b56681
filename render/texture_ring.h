#pragma once

// A photo library's pictures in the five slots of textureTable, as a ring: the slot the show has
// just left is given the next picture, so only five are held whatever the library's size. The
// pictures are decoded beside the show (library/photo_library.h) and uploaded here, on the GL
// thread, a piece between two frames, so that no frame is late for it. A slot keeps its picture
// until the next one is whole: one that comes round again before that shows its old picture (or
// the white of an empty slot).

// Starts the working folder's library and waits, serving messages, until its first picture is in
// slot 0 (or a walk has found none: every slot stays empty, the background white). An end
// request that comes first ends the wait, with nothing uploaded, and is left for the frame loop
// (serveMessagesUntil). Needs a current GL context.
void startTextureRing();

// Between frames: queues the slot the show left since the last call for the next picture, and
// makes one piece of the upload that is under way, or starts the next one. Nothing before
// startTextureRing.
void refillTextureRing();
