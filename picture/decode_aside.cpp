#include "picture/decode_aside.h"

#include <system_error>
#include <thread>

std::shared_ptr<DecodeAside> decodeAside(const char* fileName, ShownSize shown) {
    auto job = std::make_shared<DecodeAside>();
    job->fileName = fileName;
    job->shown = shown;
    const auto decode = [job] {
        job->decoded = decodePicture(job->fileName.c_str(), job->shown, job->picture, job->failure);
        job->done.store(true);
    };
    try {
        std::thread(decode).detach();
    } catch (const std::system_error&) {
        // No thread to be had (a limit on processes or memory): decoded here, the end waiting.
        decode();
    }
    return job;
}
