#include <cstdlib>
#include <cstring>

#include "platform/linux/backend.h"
#include "platform/linux/decode_helper/helper_wire.h"
#include "platform/linux/guardian/guardian_process.h"
#include "platform/process.h"

// The copies of the program that the backend starts, each with its internal option and the
// show's process id: the display guardian and the decode helper.
bool runInternalProcess(int argc, const char* const* argv, int& status) {
    if (argc != 3)
        return false;
    const pid_t show = std::atoi(argv[2]);
    if (std::strcmp(argv[1], displayGuardianOption) == 0) {
        status = runDisplayGuardian(show);
        return true;
    }
    if (std::strcmp(argv[1], decodeHelperOption) == 0)
        runDecodeHelper(show);
    return false;
}
