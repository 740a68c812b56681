/*
 * Keeps the call log as one global vector that recordCall appends to and the other functions read
 * or empty. Nothing here locks it.
 */
#include "platform/recording/record.h"

#include <algorithm>

std::vector<RecordedCall> recordedCalls;

void recordCall(std::string_view name, std::vector<int64_t> numbers, std::string text) {
    // The name is copied because a string_view does not own its characters; numbers and text are
    // moved in.
    recordedCalls.push_back({std::string(name), std::move(numbers), std::move(text)});
}

// A null handle is logged as 0 on the usual platforms.
int64_t recordedHandle(const void* pointer) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(pointer));
}

std::vector<std::string> recordedCallNames() {
    std::vector<std::string> names;
    for (const RecordedCall& call : recordedCalls)
        names.push_back(call.name);
    return names;
}

int countCalls(std::string_view name) {
    return static_cast<int>(
        std::count_if(recordedCalls.begin(), recordedCalls.end(),
                      [&](const RecordedCall& call) { return call.name == name; }));
}

void clearRecord() {
    recordedCalls.clear();
}
