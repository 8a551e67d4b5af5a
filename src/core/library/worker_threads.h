#pragma once

#include <memory>
#include <thread>
#include <utility>
#include <vector>

// Joins and drops the threads of a worker whose jobs are over: each Job has an atomic `finished`
// that its thread sets as its last step, so the join returns at once.
template <typename Job>
void joinFinished(std::vector<std::pair<std::shared_ptr<Job>, std::thread>>& threads)
{
    for (auto it = threads.begin(); it != threads.end();) {
        if (it->first->finished) {
            it->second.join();
            it = threads.erase(it);
        } else {
            ++it;
        }
    }
}
