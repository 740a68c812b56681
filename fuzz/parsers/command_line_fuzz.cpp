// Each input is a command line, its arguments apart at zero bytes; where the input starts with a
// zero byte, the piece after it is the value of XSCREENSAVER_WINDOW. Whatever the parser answers
// must hold together: an option to run or an error, not both, and a folder that is one of the
// arguments, or the value after the '=' of one (--folder=FOLDER).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "shell/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            pieces.emplace_back();
        else
            pieces.back() += char(data[i]);
    }
    const bool saverGiven = pieces.size() > 1 && pieces[0].empty();
    const char* saverWindow = saverGiven ? pieces[1].c_str() : nullptr;
    std::vector<const char*> argv{"ovelin"};
    for (size_t i = saverGiven ? 2 : 0; i < pieces.size(); ++i)
        argv.push_back(pieces[i].c_str());
    const CommandLine line = parseCommandLine(int(argv.size()), argv.data(), saverWindow);
    if (!line.error.empty() && line.option != nullptr)
        __builtin_trap();
    if (line.folder != nullptr) {
        bool named = false;
        for (size_t i = 1; i < argv.size(); ++i) {
            const char* equals = std::strchr(argv[i], '=');
            named =
                named || argv[i] == line.folder || (equals != nullptr && equals + 1 == line.folder);
        }
        if (!named)
            __builtin_trap();
    }
    return 0;
}
