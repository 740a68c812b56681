#include "picture/decode_aside.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/decode_apart.h"

namespace {

// One thread decodes every picture asked for, in turn, for the rest of the process: a thread for
// each decode, ending once it is done, leaves what LeakSanitizer's check at the process's end
// trips over, and a thread of its own costs no more than the first of those.
struct Decoder {
    std::mutex lock; // guards waiting and started
    std::condition_variable asked;
    std::deque<std::shared_ptr<DecodeAside>> waiting;
    bool started;
};

// Never destroyed: its thread may still be decoding while the process ends.
Decoder& decoder = *new Decoder{};

void decode(DecodeAside& job) {
    job.decoded = decodePictureApart(job.fileName.c_str(), job.shown, job.picture, job.failure);
    job.done.store(true);
    job.done.notify_all();
}

void decodeAll() {
    for (;;) {
        std::shared_ptr<DecodeAside> job;
        {
            std::unique_lock<std::mutex> hold(decoder.lock);
            decoder.asked.wait(hold, [] { return !decoder.waiting.empty(); });
            job = std::move(decoder.waiting.front());
            decoder.waiting.pop_front();
        }
        decode(*job);
    }
}

} // namespace

std::shared_ptr<DecodeAside> decodeAside(const char* fileName, ShownSize shown) {
    auto job = std::make_shared<DecodeAside>();
    job->fileName = fileName;
    job->shown = shown;
    std::unique_lock<std::mutex> hold(decoder.lock);
    if (!decoder.started) {
        try {
            std::thread(decodeAll).detach();
            decoder.started = true;
        } catch (const std::system_error&) {
            // No thread to be had (a limit on processes or memory): decoded here, the end
            // waiting.
            hold.unlock();
            decode(*job);
            return job;
        }
    }
    decoder.waiting.push_back(job);
    hold.unlock();
    decoder.asked.notify_one();
    return job;
}
