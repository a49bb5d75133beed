#include "tovi/widgets/ImagePrefetch.h"

#include "tovi/graphics/ImageRegistry.h"

namespace Tovi {

ImagePrefetch::ImagePrefetch(ImageRegistry& registry, std::vector<Job> jobs, int threads)
    : mRegistry(registry), mJobs(std::move(jobs)), mHandles(mJobs.size()) {
    for (int i = 0; i < threads && size_t(i) < mJobs.size(); ++i) mThreads.emplace_back([this] { Work(); });
}

ImagePrefetch::~ImagePrefetch() {
    mStop = true;
    for (std::thread& thread : mThreads) thread.join();
}

void ImagePrefetch::Work() {
    for (size_t i = mNext++; i < mJobs.size() && !mStop; i = mNext++) {
        const Job& job = mJobs[i];
        try {
            mRegistry.GetSharedImage(mHandles[i], job.path, job.variant, nullptr, job.alphaColor);
        } catch (...) {
            // The loader meets the same failure when it comes to the picture, and reports it.
        }
    }
}

}  // namespace Tovi
