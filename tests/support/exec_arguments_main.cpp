// exec_arguments ENTRY [KEY]: prints the arguments of the menu entry ENTRY's Exec, one a line (see
// exec_arguments.h), exiting 1 where it cannot be read; or with KEY the value of that key, nothing
// for an entry without it.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "exec_arguments.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3)
        return 2;
    std::ifstream file(argv[1]);
    if (!file)
        return 2;
    const std::string entry{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::optional<std::string> value = entryValue(entry, argc == 3 ? argv[2] : "Exec");
    if (argc == 3)
        return value && std::printf("%s\n", value->c_str()) < 0;
    if (!value)
        return 1;
    const auto arguments = execArguments(*value);
    if (!arguments)
        return 1;
    for (const std::string& argument : *arguments)
        std::printf("%s\n", argument.c_str());
    return 0;
}
