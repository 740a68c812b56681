#pragma once

#include <optional>
#include <string>
#include <vector>

// The arguments of a menu entry's Exec value, read as the Desktop Entry rules say: the value's
// escapes first, then words split at spaces outside double quotes, in which a backslash takes the
// next character as it is. Nothing for a field code other than %% or a quote left open.
std::optional<std::vector<std::string>> execArguments(const std::string& value);

// The value of KEY in a menu entry's text, from its first line "KEY=VALUE"; nothing without one.
std::optional<std::string> entryValue(const std::string& entry, const std::string& key);
