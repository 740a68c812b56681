/*
 * Splits a menu entry's Exec value into words in two passes: backslash escapes are undone first,
 * so an escaped space `\s` separates words just as a plain one does. entryValue supplies that
 * value still escaped.
 */
#include "exec_arguments.h"

#include <sstream>

namespace {

std::string unescaped(const std::string& value) {
    std::string plain;
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            c = value[++i];
            // Another escaped character stands for itself, so `\\` becomes one backslash; a lone
            // backslash ending the value is kept.
            c = c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        }
        plain += c;
    }
    return plain;
}

} // namespace

std::optional<std::vector<std::string>> execArguments(const std::string& value) {
    const std::string plain = unescaped(value);
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    // Tells an empty quoted word from no word: `""` sets it while word stays empty, and repeated
    // spaces add nothing.
    bool any = false;
    for (size_t i = 0; i < plain.size(); ++i) {
        const char c = plain[i];
        if (quoted && c == '\\' && i + 1 < plain.size()) {
            word += plain[++i];
        } else if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && c == ' ') {
            if (any)
                words.push_back(word);
            word.clear();
            any = false;
        } else if (c == '%') {
            // The length test comes first so that ++i stays in range; it also consumes the second
            // percent.
            if (i + 1 >= plain.size() || plain[++i] != '%')
                return std::nullopt;
            word += '%';
            any = true;
        } else {
            word += c;
            any = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (any)
        words.push_back(word);
    return words;
}

std::optional<std::string> entryValue(const std::string& entry, const std::string& key) {
    std::istringstream lines(entry);
    const std::string start = key + "=";
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, start.size(), start) == 0)
            return line.substr(start.size());
    }
    return std::nullopt;
}
