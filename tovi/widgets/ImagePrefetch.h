#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tovi/graphics/SharedImageHandle.h"

namespace Tovi {

class ImageRegistry;

// Pictures read and decoded ahead on threads of their own, into the registry's shared pictures,
// while another thread loads them one by one: that thread then finds each made (or waits for the
// one being made). Only pictures that need nothing but their file belong here. Destroying the
// object stops taking new pictures, waits for those under way and lets go of all of them.
class ImagePrefetch {
public:
    struct Job {
        std::string path;
        std::string variant;
        uint32_t alphaColor = 0xFFFFFF;
    };

    ImagePrefetch(ImageRegistry& registry, std::vector<Job> jobs, int threads);
    ~ImagePrefetch();
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;

private:
    void Work();

    ImageRegistry& mRegistry;
    const std::vector<Job> mJobs;
    std::vector<SharedImageHandle> mHandles;  // one per job, each written by its own taker
    std::atomic<size_t> mNext{0};
    std::atomic<bool> mStop{false};
    std::vector<std::thread> mThreads;
};

}  // namespace Tovi
