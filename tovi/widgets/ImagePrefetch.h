#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tovi/graphics/SharedImageHandle.h"

namespace Tovi {

class Font;
class ImageRegistry;

// Pictures read and decoded ahead on threads of their own, into the registry's shared pictures,
// while another thread loads them one by one: that thread then finds each made (or waits for the
// one being made). Only pictures that need nothing but their file belong here. Fonts too: a font
// job's maker runs on one of the threads (it must touch nothing the loading thread uses), and the
// loader takes the font under the job's key. Destroying the object stops taking new jobs, waits for
// those under way, lets go of all the pictures and deletes the fonts nobody took; Stop does the
// first two before that, so that no thread calls on the image registry any more.
class ImagePrefetch {
public:
    struct Job {
        std::string path;
        std::string variant;
        uint32_t alphaColor = 0xFFFFFF;
        // The picture's alpha analysed and, where 256 colours hold it, its palette made, as a
        // load that palettizes does.
        bool palettize = false;
        // A font job: `path` is its key and this makes it.
        std::function<Font*()> makeFont;
    };

    ImagePrefetch(ImageRegistry& registry, std::vector<Job> jobs, int threads);
    ~ImagePrefetch();
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;

    // Takes no new jobs and waits for those under way; what was made stays for the loader. Any
    // thread, any number of times (the destructor too).
    void Stop();

    // The font of the job with the key, waiting while a thread makes it, or made now on the
    // calling thread when no thread has begun it; the caller owns it. Null when there is no such
    // job, when it was taken before or when its maker threw.
    Font* TakeFont(const std::string& key);

private:
    enum class FontState { kOpen, kMaking, kMade, kTaken };

    void Work();
    static Font* MakeFont(const Job& job);

    ImageRegistry& mRegistry;
    const std::vector<Job> mJobs;
    std::vector<SharedImageHandle> mHandles;  // one per job, each written by its own taker
    std::map<std::string, size_t> mFontJobs;  // key -> job
    std::vector<FontState> mFontStates;       // per job; under mFontLock
    std::vector<Font*> mFonts;                // per job; under mFontLock
    std::mutex mFontLock;
    std::condition_variable mFontMade;
    std::atomic<size_t> mNext{0};
    std::atomic<bool> mStop{false};
    std::mutex mStopLock;  // one thread joins the workers
    std::vector<std::thread> mThreads;
};

}  // namespace Tovi
