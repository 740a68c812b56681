#include <fcntl.h>
#include <linux/sched.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/linux/backend.h"

namespace {

// What a decode calls on the kernel: reading the file it was handed and the requests, writing
// the answers and the pixels, memory, the libraries' threads and their locks, the time, and
// the process's own end. Everything else (opening a file, a socket, starting a program, another
// process) fails with EPERM, as a library that meets it expects of a call that is refused.
constexpr int allowedCalls[] = {
    SCMP_SYS(read),
    SCMP_SYS(pread64),
    SCMP_SYS(readv),
    SCMP_SYS(write),
    SCMP_SYS(pwrite64),
    SCMP_SYS(writev),
    SCMP_SYS(lseek),
    SCMP_SYS(fstat),
    SCMP_SYS(close),
    SCMP_SYS(fcntl),
    SCMP_SYS(ftruncate),
    SCMP_SYS(recvmsg),
    SCMP_SYS(sendmsg),
    SCMP_SYS(mmap),
    SCMP_SYS(munmap),
    SCMP_SYS(mremap),
    SCMP_SYS(mprotect),
    SCMP_SYS(madvise),
    SCMP_SYS(brk),
    SCMP_SYS(futex),
    SCMP_SYS(set_robust_list),
    SCMP_SYS(rseq),
    SCMP_SYS(sched_yield),
    SCMP_SYS(sched_getaffinity),
    SCMP_SYS(rt_sigaction),
    SCMP_SYS(rt_sigprocmask),
    SCMP_SYS(rt_sigreturn),
    SCMP_SYS(sigaltstack),
    SCMP_SYS(gettid),
    SCMP_SYS(getpid),
    SCMP_SYS(clock_gettime),
    SCMP_SYS(clock_getres),
    SCMP_SYS(gettimeofday),
    SCMP_SYS(nanosleep),
    SCMP_SYS(clock_nanosleep),
    SCMP_SYS(getrandom),
    SCMP_SYS(membarrier),
    SCMP_SYS(getrusage),
    SCMP_SYS(sysinfo),
    SCMP_SYS(exit),
    SCMP_SYS(exit_group),
    SCMP_SYS(restart_syscall),
};

// AddressSanitizer's report of a fault opens its log file, and reads the program's mappings and
// its executable to name where the fault is, all at the time of the report: a sanitizer build's
// helper may open files, so that a fault in it is told as one in the show is.
#ifdef __SANITIZE_ADDRESS__
constexpr int sanitizerCalls[] = {SCMP_SYS(open), SCMP_SYS(openat), SCMP_SYS(readlink),
                                  SCMP_SYS(getcwd)};
#else
constexpr int sanitizerCalls[] = {-1};
#endif

bool buildFilter(scmp_filter_ctx filter) {
    for (const int call : allowedCalls) {
        if (seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0) != 0)
            return false;
    }
    for (const int call : sanitizerCalls) {
        if (call >= 0 && seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0) != 0)
            return false;
    }
    return
        // A thread of the process, never a new process.
        seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(clone), 1,
                         SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD)) == 0 &&
        // clone3's flags lie where a filter cannot look: refused as unknown, so that the C
        // library starts its threads through clone.
        seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0 &&
        // The status of a descriptor it holds, never of a name.
        seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(newfstatat), 1,
                         SCMP_A3(SCMP_CMP_MASKED_EQ, AT_EMPTY_PATH, AT_EMPTY_PATH)) == 0 &&
        // Its own limits read, never set: the show sets them.
        seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(prlimit64), 2, SCMP_A0(SCMP_CMP_EQ, 0),
                         SCMP_A2(SCMP_CMP_EQ, 0)) == 0 &&
        // A name for a thread of its own (dav1d names its workers).
        seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(prctl), 1,
                         SCMP_A0(SCMP_CMP_EQ, PR_SET_NAME)) == 0 &&
        // A signal to itself (abort), to no other process.
        seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1,
                         SCMP_A0(SCMP_CMP_EQ, scmp_datum_t(getpid()))) == 0;
}

} // namespace

bool enterDecodeSandbox(std::string& why) {
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        why = std::string("no new privileges: ") + std::strerror(errno);
        return false;
    }
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ERRNO(EPERM));
    if (filter == nullptr) {
        why = "seccomp: the filter cannot be made";
        return false;
    }
    int loaded = -EINVAL;
    if (buildFilter(filter))
        loaded = seccomp_load(filter);
    seccomp_release(filter);
    if (loaded != 0) {
        why = std::string("seccomp: ") + std::strerror(-loaded);
        return false;
    }
    return true;
}
