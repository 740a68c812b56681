#pragma once

#include <string>
#include <string_view>

// A name (a file's, a folder's, an argument) as it may be printed on a terminal: every byte that
// could control the terminal written as \xHH instead. Those are the C0 controls and DEL, the C1
// controls in UTF-8, and every byte that is not part of a well-formed UTF-8 character (a terminal
// in a single-byte encoding takes 0x9B for the start of a control sequence). UTF-8 text otherwise
// stays as it is.
std::string printableName(std::string_view name);
