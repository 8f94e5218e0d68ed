/*
 * Registers each Pooled object in one process-wide pool and counts misuse of references. Objects
 * join on construction and leave only through SweepReleased, which deletes them, so they must be
 * made with new and not deleted elsewhere.
 */
#include "HostObject.h"

#include <mutex>
#include <vector>

namespace fexhost {
namespace {

struct Pool {
    std::mutex lock;
    std::vector<Pooled*> objects;
    std::atomic<int> overReleases{0};
    std::atomic<int> resurrections{0};
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // never destroyed: objects may be released at exit
    return *pool;
}

}  // namespace

Pooled::Pooled() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.lock);
    pool.objects.push_back(this);
}

int32_t Pooled::CountAddRef() {
    const int32_t n = ++refs_;
    // Counts start at 1, so a normal AddRef gives at least 2; a result of 1 or less means the
    // count had already reached zero.
    if (n <= 1) ++ThePool().resurrections;
    return n;
}

int32_t Pooled::CountRelease() {
    const int32_t n = --refs_;
    if (n < 0) ++ThePool().overReleases;
    // The stored count stays negative; only the returned value is held at 0.
    return n < 0 ? 0 : n;
}

CountStats GetCountStats() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.lock);
    CountStats s{0, pool.overReleases.load(), pool.resurrections.load()};
    for (Pooled* o : pool.objects)
        if (o->Count() > 0) ++s.live;
    return s;
}

void ResetCountStats() {
    ThePool().overReleases = 0;
    ThePool().resurrections = 0;
}

void SweepReleased() {
    Pool& pool = ThePool();
    for (;;) {
        std::vector<Pooled*> dead;
        {
            std::lock_guard<std::mutex> hold(pool.lock);
            auto keep = pool.objects.begin();
            for (Pooled* o : pool.objects) {
                if (o->Count() > 0)
                    *keep++ = o;
                else
                    dead.push_back(o);
            }
            pool.objects.erase(keep, pool.objects.end());
        }
        if (dead.empty()) return;
        // Deleting a HostParameter, for instance, releases its two buffers, which the next pass
        // then finds.
        for (Pooled* o : dead) delete o;  // outside the lock: destructors release others
    }
}

}  // namespace fexhost
