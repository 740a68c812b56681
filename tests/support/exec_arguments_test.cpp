/*
 * Runs execArguments over a table of values, one gtest case a row, and checks entryValue against
 * one small entry.
 */
#include "exec_arguments.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace {

struct ExecCase {
    const char* name;
    const char* value;
    // nullopt expects the value to be refused, an empty vector that it is read but holds no words.
    std::optional<std::vector<std::string>> arguments;
};

// Backslashes are undone three times, first by the C++ literal: the backslash_in_quotes row passes
// `"a\\\"b\\$c"`, unescaping makes it `"a\"b\$c"`, and the quoted split leaves `a"b$c`.
const ExecCase execCases[] = {
    {"plain_words", "/usr/bin/ovelin /usr/share/ovelin/pictures",
     std::vector<std::string>{"/usr/bin/ovelin", "/usr/share/ovelin/pictures"}},
    {"spaces_between_words_are_one", "a   b ", std::vector<std::string>{"a", "b"}},
    {"quoted_word_keeps_its_spaces", "\"/a prefix/bin/ovelin\" x",
     std::vector<std::string>{"/a prefix/bin/ovelin", "x"}},
    {"empty_quotes_are_a_word", "a \"\"", std::vector<std::string>{"a", ""}},
    {"value_escapes_first", "a\\sb \\\\", std::vector<std::string>{"a", "b", "\\"}},
    {"backslash_in_quotes_takes_the_next", "\"a\\\\\\\"b\\\\$c\"",
     std::vector<std::string>{"a\"b$c"}},
    {"percent_twice_is_a_percent", "a 100%%", std::vector<std::string>{"a", "100%"}},
    {"field_code_refused", "ovelin %f", std::nullopt},
    {"lone_percent_refused", "ovelin %", std::nullopt},
    {"open_quote_refused", "\"ovelin", std::nullopt},
    {"nothing", "", std::vector<std::string>{}},
};

class ExecArguments : public testing::TestWithParam<ExecCase> {};

TEST_P(ExecArguments, ReadAsTheRulesSay) {
    EXPECT_EQ(execArguments(GetParam().value), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(MenuEntry, ExecArguments, testing::ValuesIn(execCases), CaseName());

TEST(EntryValue, FirstLineOfTheKey) {
    // TryExec comes first because it ends in Exec: a match not tied to the line's start would give
    // x. The second Exec line must be ignored.
    const std::string entry = "[Desktop Entry]\nTryExec=x\nExec=a b\nExec=c\n";
    EXPECT_EQ(entryValue(entry, "Exec"), "a b");
    EXPECT_EQ(entryValue(entry, "TryExec"), "x");
    EXPECT_EQ(entryValue(entry, "Path"), std::nullopt);
}

} // namespace
