/*
 * Forks workers that draw item numbers from one shared counter and write each result into that
 * item's own slot of a shared mapping. The parent waits for them all before it reads a slot, so
 * the slots need no lock. A call with one worker or item skips all this and runs the work
 * directly.
 */
#include "tools/levels/Workers.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace Levels {
namespace {

// Each result's room in the memory the workers share with this process.
constexpr size_t kResultRoom = 4096;

struct Slot {
    // 0: not done; 1: done; 2: the work threw, text says what.
    std::atomic<int> state;
    // Text is kept by length, without a terminating zero.
    uint32_t length;
    char text[kResultRoom];
};

struct Shared {
    std::atomic<int> next;
};

}  // namespace

int UsableProcessors() {
    cpu_set_t set;
    // Falls back to one processor when the mask cannot be read.
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

std::vector<std::string> RunOnWorkers(int count, int workers, const std::function<std::string(int)>& work) {
    std::vector<std::string> results(size_t(std::max(count, 0)));
    // More workers than items would find nothing to do; a count of 0 ends in the plain loop and
    // gives an empty list.
    workers = std::min(workers, count);
    if (workers <= 1) {
        for (int i = 0; i < count; ++i) results[size_t(i)] = work(i);
        return results;
    }
    const size_t bytes = sizeof(Shared) + sizeof(Slot) * size_t(count);
    // MAP_SHARED lets the parent see what the children write; ordinary memory would be copied at
    // the fork.
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::runtime_error("no memory to share with the workers");
    auto* shared = new (memory) Shared{};
    auto* slots = reinterpret_cast<Slot*>(static_cast<char*>(memory) + sizeof(Shared));
    for (int i = 0; i < count; ++i) new (&slots[i]) Slot{};
    // What this process has buffered would be written once more by each worker.
    std::fflush(nullptr);
    std::vector<pid_t> children;
    for (int w = 0; w < workers; ++w) {
        const pid_t pid = fork();
        // A failed fork is tolerated once a child exists, as the counter lets fewer workers take
        // all the items.
        if (pid < 0) break;
        if (pid == 0) {
            int code = 0;
            // fetch_add hands out each number once: with 3 items, a worker that draws 3 or more
            // stops.
            for (int i; (i = shared->next.fetch_add(1)) < count;) {
                Slot& slot = slots[i];
                std::string text;
                int state = 1;
                try {
                    text = work(i);
                    if (text.size() > kResultRoom) throw std::runtime_error("a worker's result is too long");
                } catch (const std::exception& e) {
                    text = e.what();
                    state = 2;
                    code = 1;
                }
                slot.length = uint32_t(std::min(text.size(), kResultRoom));
                std::memcpy(slot.text, text.data(), slot.length);
                // Set after the text, so a worker that dies midway leaves 0 here and the item
                // counts as unfinished.
                slot.state = state;
                // Only this worker stops; the others go on drawing items.
                if (state != 1) break;
            }
            std::fflush(nullptr);
            // Leaves at once: the exit handlers belong to the parent.
            _exit(code);
        }
        children.push_back(pid);
    }
    bool failed = children.empty();
    for (const pid_t pid : children) {
        int status = 0;
        failed |= waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    std::string thrown;
    int unfinished = -1;
    for (int i = 0; i < count; ++i) {
        const Slot& slot = slots[i];
        results[size_t(i)].assign(slot.text, slot.length);
        // The lowest failed item is the one reported, whichever worker failed first.
        if (slot.state == 2 && thrown.empty()) thrown = results[size_t(i)];
        if (slot.state == 0 && unfinished < 0) unfinished = i;
    }
    munmap(memory, bytes);
    // The work's own message goes before the general failure, which its worker's exit code also
    // sets.
    if (!thrown.empty()) throw std::runtime_error(thrown);
    if (failed || unfinished >= 0)
        throw std::runtime_error("a worker process failed" +
                                 (unfinished >= 0 ? " (item " + std::to_string(unfinished) + " unfinished)" : std::string()));
    return results;
}

}  // namespace Levels
