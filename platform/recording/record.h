#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The recording backend's log: every platform operation it stands in for appends one entry, in
// call order, so a test can check which calls were made and with what.
struct RecordedCall {
    std::string name;             // the operation, e.g. "showWarningBox"
    std::vector<int64_t> numbers; // its numeric arguments, in order
    std::string text;             // its text arguments, joined by '|'
};

extern std::vector<RecordedCall> recordedCalls;

void recordCall(std::string_view name, std::vector<int64_t> numbers = {}, std::string text = {});
// A handle (a window, a device context, a font) as the log keeps it among the numbers.
int64_t recordedHandle(const void* pointer);
// The names of the logged calls, in call order.
std::vector<std::string> recordedCallNames();
int countCalls(std::string_view name);
void clearRecord();
