// write_costly_files FOLDER: writes the costly files of libjpeg_files.h into FOLDER under their
// regression names; how fuzz/decode_picture/regressions/costly-*.jpg were made.
#include <cstdio>
#include <string>

#include "libjpeg_files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_costly_files FOLDER\n");
        return 2;
    }
    for (CostlyFile kind : costlyFiles) {
        const std::string path = std::string(argv[1]) + "/" + costlyFileName(kind);
        const std::vector<uint8_t> bytes = costlyFile(kind);
        if (!writeFile(path, bytes)) {
            std::fprintf(stderr, "write_costly_files: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    }
    return 0;
}
