#include <cstdlib>
#include <cstring>

#include "platform/linux/display_guardian.h"
#include "shell/program_entry.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], displayGuardianOption) == 0)
        return runDisplayGuardian(std::atoi(argv[2]));
    programEntry();
}
