/*
 * Passes files from a walking thread to a loading one through a vector that grows while it is
 * being read, with one mutex over all of it. startRound must finish before the walk begins: run
 * later it would drop files already added, and a walkDone left true would end the new round at
 * once.
 */
#include "library/photo_round.h"

#include <algorithm>

void startRound(PhotoRound& round) {
    std::lock_guard<std::mutex> hold(round.lock);
    round.found.clear();
    round.taken = 0;
    round.walkDone = false;
}

void addPhoto(PhotoRound& round, PhotoEntry entry) {
    {
        std::lock_guard<std::mutex> hold(round.lock);
        round.found.push_back(std::move(entry));
    }
    round.changed.notify_all();
}

void endWalk(PhotoRound& round) {
    {
        std::lock_guard<std::mutex> hold(round.lock);
        round.walkDone = true;
    }
    round.changed.notify_all();
}

bool nextPhoto(PhotoRound& round, PhotoOrder order, std::mt19937& random, PhotoEntry& entry) {
    std::unique_lock<std::mutex> hold(round.lock);
    round.changed.wait(hold, [&] {
        return round.walkDone || (order != PhotoOrder::date && round.taken < round.found.size());
    });
    // Equal counts get past the wait only with walkDone set, so this is the round's end and not a
    // pause in the walk.
    if (round.taken == round.found.size())
        return false;
    // Sorted once, at the first take, when the walk can add no more; files with equal times stay
    // in path order.
    if (order == PhotoOrder::date && round.taken == 0)
        std::stable_sort(round.found.begin(), round.found.end(),
                         [](const PhotoEntry& a, const PhotoEntry& b) { return a.time < b.time; });
    // Shuffled: one step of Fisher and Yates's shuffle over what is not taken yet, which the walk
    // may still be adding to.
    if (order == PhotoOrder::shuffled) {
        // With 2 taken of 5 found, draws an index from 2 to 4 and swaps that file into slot 2.
        std::uniform_int_distribution<size_t> pick(round.taken, round.found.size() - 1);
        std::swap(round.found[round.taken], round.found[pick(random)]);
    }
    entry = round.found[round.taken++];
    return true;
}
