// Preloaded into the program by the tests of a format library with a bug in it, as a hostile file
// might find one: giflib's DGifOpen crashes the process, libtiff's TIFFClientOpen and
// TIFFClientOpenExt spin for ever. A process that decodes takes it on through LD_PRELOAD. Where
// NO_DECODE_HELPER is set, the decode helper cannot be started (posix_spawn fails for it).
#include <dlfcn.h>
#include <spawn.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void spin() {
    for (;;)
        asm volatile("");
}

} // namespace

extern "C" void* DGifOpen(void*, void*, int*) {
    raise(SIGSEGV);
    return nullptr;
}

extern "C" void* TIFFClientOpen(const char*, const char*, void*, void*, void*, void*, void*, void*,
                                void*, void*) {
    spin();
}

extern "C" void* TIFFClientOpenExt(const char*, const char*, void*, void*, void*, void*, void*,
                                   void*, void*, void*, void*) {
    spin();
}

extern "C" int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* files,
                           const posix_spawnattr_t* attributes, char* const arguments[],
                           char* const environment[]) {
    using PosixSpawn = int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*,
                               const posix_spawnattr_t*, char* const[], char* const[]);
    static const auto real = reinterpret_cast<PosixSpawn>(dlsym(RTLD_NEXT, "posix_spawn"));
    if (std::getenv("NO_DECODE_HELPER") != nullptr && arguments[0] != nullptr &&
        arguments[1] != nullptr && std::strcmp(arguments[1], "--decode-helper") == 0)
        return EAGAIN;
    return real(pid, path, files, attributes, arguments, environment);
}
