#pragma once

#include "library/photo_round.h"

// Walks the working folder into `round`, then ends the round's walk: every regular file at any
// depth, by path (each folder's names in byte order), with names relative to it. Hidden files
// and folders (a name that starts with '.') are passed over; links are followed, to files and to
// folders, but no folder is walked twice (a link to one already walked, or to the folder itself
// or one that holds it, such as .. or /, is passed over). Entries that cannot be read are passed
// over silently: they are no picture the show could take. With `datesTaken`, each entry's time is
// when its photo was taken (a JPEG's EXIF date), else when the file was last written.
void walkPhotos(PhotoRound& round, bool datesTaken);
