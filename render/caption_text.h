#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What a photo library's caption tells of each photo: nothing, the date it was taken, or its
// file's name in the library.
enum class PhotoCaption { None, Date, Name };

// The caption's words for the photo of the file `path` (relative to the library's folder), taken
// at `taken` (seconds from 1970 of the clock where it was taken, read as UTC; 0 for none known):
// the date as the user's locale writes one (LC_TIME's %x, as `date +%x` does), or the path with
// every byte that could control a terminal escaped (printableName); empty for None, and for a
// date where none is known.
std::string captionText(PhotoCaption caption, std::string_view path, int64_t taken);
