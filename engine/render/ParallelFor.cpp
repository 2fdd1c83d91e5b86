#include "engine/render/ParallelFor.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Beyond this many threads the bands of a 1280 × 720 frame are too few to share out.
constexpr unsigned kMaxWorkers = 7;

class Pool {
public:
    explicit Pool(unsigned workers) {
        for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this, i] { Work(static_cast<int>(i)); });
    }
    int size() const { return static_cast<int>(threads_.size()); }
    // Workers with an index at or above this sit jobs out; negative: none does.
    std::atomic<int> maxWorkers{-1};

    void Run(int count, const std::function<void(int)>& fn) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            fn_ = &fn;
            count_ = count;
            next_.store(0);
            done_ = 0;
            ++generation_;
        }
        wake_.notify_all();
        const int mine = Take(fn);
        std::unique_lock<std::mutex> lock(mutex_);
        done_ += mine;
        // Every worker that picked the job up must be out of it before the function goes away.
        finished_.wait(lock, [&] { return done_ == count_ && active_ == 0; });
        fn_ = nullptr;
    }

private:
    int Take(const std::function<void(int)>& fn) {
        int n = 0;
        for (int i = next_.fetch_add(1); i < count_; i = next_.fetch_add(1)) {
            fn(i);
            ++n;
        }
        return n;
    }
    void Work(int index) {
        unsigned long long seen = 0;
        for (;;) {
            const std::function<void(int)>* fn;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return generation_ != seen && fn_ != nullptr; });
                seen = generation_;
                const int cap = maxWorkers.load();
                if (cap >= 0 && index >= cap) continue;
                fn = fn_;
                ++active_;
            }
            const int mine = Take(*fn);
            std::lock_guard<std::mutex> lock(mutex_);
            done_ += mine;
            --active_;
            if (done_ == count_ && active_ == 0) finished_.notify_one();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    const std::function<void(int)>* fn_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    int done_ = 0;
    int active_ = 0;
    unsigned long long generation_ = 0;
};

// The cores this process may run on (a taskset or a container's limit), not the machine's: more
// threads than that only take turns.
unsigned UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return static_cast<unsigned>(n);
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

Pool& ThePool() {
    // Never destroyed: its threads wait for work until the process ends.
    static Pool* pool = new Pool(std::min(kMaxWorkers, UsableCores() - 1));
    return *pool;
}

} // namespace

int ParallelFor::workerCount() { return ThePool().size(); }

void ParallelFor::SetMaxWorkers(int workers) { ThePool().maxWorkers.store(workers); }

void ParallelFor::Run(int count, const std::function<void(int)>& fn) {
    if (count <= 0) return;
    if (count == 1 || ThePool().size() == 0 || ThePool().maxWorkers.load() == 0) {
        for (int i = 0; i < count; ++i) fn(i);
        return;
    }
    ThePool().Run(count, fn);
}

} // namespace engine
