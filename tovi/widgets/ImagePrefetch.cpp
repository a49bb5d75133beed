#include "tovi/widgets/ImagePrefetch.h"

#include "tovi/graphics/Font.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/ImageRegistry.h"

namespace Tovi {

ImagePrefetch::ImagePrefetch(ImageRegistry& registry, std::vector<Job> jobs, int threads)
    : mRegistry(registry),
      mJobs(std::move(jobs)),
      mHandles(mJobs.size()),
      mFontStates(mJobs.size(), FontState::kOpen),
      mFonts(mJobs.size(), nullptr) {
    for (size_t i = 0; i < mJobs.size(); ++i)
        if (mJobs[i].makeFont) mFontJobs.emplace(mJobs[i].path, i);
    for (int i = 0; i < threads && size_t(i) < mJobs.size(); ++i) mThreads.emplace_back([this] { Work(); });
}

ImagePrefetch::~ImagePrefetch() {
    Stop();
    for (Font* font : mFonts) delete font;
}

void ImagePrefetch::Stop() {
    mStop = true;
    std::lock_guard lock(mStopLock);
    for (std::thread& thread : mThreads)
        if (thread.joinable()) thread.join();
}

Font* ImagePrefetch::TakeFont(const std::string& key) {
    auto it = mFontJobs.find(key);
    if (it == mFontJobs.end()) return nullptr;
    const size_t job = it->second;
    {
        std::unique_lock lock(mFontLock);
        mFontMade.wait(lock, [&] { return mFontStates[job] != FontState::kMaking; });
        const FontState state = std::exchange(mFontStates[job], FontState::kTaken);
        if (state != FontState::kOpen)
            return state == FontState::kMade ? std::exchange(mFonts[job], nullptr) : nullptr;
    }
    // No thread has begun it: the caller's thread makes it the same way.
    return MakeFont(mJobs[job]);
}

Font* ImagePrefetch::MakeFont(const Job& job) {
    try {
        return job.makeFont();
    } catch (...) {
        // The loader makes the font again in its own way and meets the failure there.
        return nullptr;
    }
}

void ImagePrefetch::Work() {
    for (size_t i = mNext++; i < mJobs.size() && !mStop; i = mNext++) {
        const Job& job = mJobs[i];
        if (job.makeFont) {
            {
                std::lock_guard lock(mFontLock);
                if (mFontStates[i] != FontState::kOpen) continue;
                mFontStates[i] = FontState::kMaking;
            }
            Font* font = MakeFont(job);
            {
                std::lock_guard lock(mFontLock);
                mFonts[i] = font;
                mFontStates[i] = font ? FontState::kMade : FontState::kTaken;
            }
            mFontMade.notify_all();
            continue;
        }
        try {
            if (!job.palettize) {
                mRegistry.GetSharedImage(mHandles[i], job.path, job.variant, nullptr, job.alphaColor);
                continue;
            }
            // Just decoded, the picture has no display surface yet: its palette is made now.
            mRegistry.GetSharedImage(mHandles[i], job.path, job.variant, nullptr, job.alphaColor,
                                     [](MemoryImage& image) { image.ConvertToPalette(); });
        } catch (...) {
            // The loader meets the same failure when it comes to the picture, and reports it.
        }
    }
}

}  // namespace Tovi
