// Whether a process is a display guardian of this program, told from real processes: copies of
// this test's own executable, started as a guardian is or otherwise, and a copy of it elsewhere.
// Started by the test (standIn in its environment), the executable only waits to be ended, with
// whatever arguments it was given.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/guardian/guardian_process.h"

namespace {

// In the environment of the processes the test starts.
constexpr const char* standIn = "GUARDIAN_PROCESS_STAND_IN";

// The arguments of a process as /proc has them, each ended by a zero byte.
std::string commandLineOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A process of `program` with these arguments, once it runs them (its exec done).
struct Started {
    pid_t pid = 0;
    Started(const std::string& program, const std::vector<std::string>& arguments) {
        std::vector<char*> argv;
        std::string wanted;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
            wanted += argument + '\0';
        }
        argv.push_back(nullptr);
        std::string marked = std::string(standIn) + "=1";
        char* environment[] = {marked.data(), nullptr};
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environment),
                  0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (commandLineOf(pid) != wanted && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(commandLineOf(pid), wanted) << "the process did not start";
    }
    ~Started() {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

std::string ownExecutable() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

TEST(GuardianProcess, IsThisExecutableStartedAsAGuardian) {
    Started guardian(ownExecutable(), {"ovelin", displayGuardianOption, "1"});
    EXPECT_TRUE(isDisplayGuardianProcess(guardian.pid));
}

// The show itself, and any other copy of the program, runs the same executable: a claim whose
// window such a process holds is no guardian's.
TEST(GuardianProcess, IsNotThisExecutableStartedOtherwise) {
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"ovelin", "--windowed", "1"},
                                               {"ovelin", "--display-guardians", "1"},
                                               {"ovelin", "", "--display-guardian"},
                                               {"ovelin"}}) {
        Started other(ownExecutable(), arguments);
        SCOPED_TRACE(arguments.size() > 1 ? arguments[1] : "no arguments");
        EXPECT_FALSE(isDisplayGuardianProcess(other.pid));
    }
}

// A copy of the executable elsewhere is another program, whatever it is started with.
TEST(GuardianProcess, IsNotACopyOfTheExecutable) {
    const std::string copy = testing::TempDir() + "/guardian_process_copy";
    std::filesystem::copy_file(ownExecutable(), copy,
                               std::filesystem::copy_options::overwrite_existing);
    {
        Started elsewhere(copy, {"ovelin", displayGuardianOption, "1"});
        EXPECT_FALSE(isDisplayGuardianProcess(elsewhere.pid));
    }
    std::filesystem::remove(copy);
}

TEST(GuardianProcess, IsNoProcessThatIsGone) {
    pid_t pid;
    {
        Started ended(ownExecutable(), {"ovelin", displayGuardianOption, "1"});
        pid = ended.pid;
    }
    EXPECT_FALSE(isDisplayGuardianProcess(pid));
    EXPECT_FALSE(isDisplayGuardianProcess(0));
    EXPECT_FALSE(isDisplayGuardianProcess(-1));
}

} // namespace

int main(int argc, char** argv) {
    if (std::getenv(standIn) != nullptr) {
        for (;;)
            pause();
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
