#include "picture/decode_aside.h"

#include <thread>

std::shared_ptr<DecodeAside> decodeAside(const char* fileName, ShownSize shown) {
    auto job = std::make_shared<DecodeAside>();
    job->fileName = fileName;
    job->shown = shown;
    std::thread([job] {
        job->decoded = decodePicture(job->fileName.c_str(), job->shown, job->picture, job->failure);
        job->done.store(true);
    }).detach();
    return job;
}
