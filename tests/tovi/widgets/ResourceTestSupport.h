#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "../graphics/DisplayFixture.h"
#include "tovi/widgets/ResourceHost.h"
#include "tovi/widgets/ResourceManager.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/widgets/SoundManager.h"

namespace ZuboTest {

// A sound manager of 256 slots that loads by file name: a name with
// "missing" fails with an empty slot, one with "broken" fails after filling
// its slot (as a reader that stops half-way), any other loads.
class FakeSoundManager : public Tovi::SoundManager {
public:
    struct Slot {
        bool loaded = false;
        std::string file;
        double volume = -1;
        int pan = 0;
    };

    bool IsReady() override { return true; }
    int LoadSoundFile(const std::string&) override { return -1; }
    bool LoadSoundInto(int id, const std::string& fileName) override {
        if (id < 0 || id >= 256) return false;
        slots[id] = Slot();
        if (fileName.find("missing") != std::string::npos) return false;
        slots[id].loaded = true;
        slots[id].file = fileName;
        return fileName.find("broken") == std::string::npos;
    }
    void FreeSound(int id) override {
        if (id >= 0 && id < 256) slots[id] = Slot();
        freed.push_back(id);
    }
    void SetOverallVolume(double) override {}
    bool SetSoundBaseVolume(int id, double volume) override {
        slots[id].volume = volume;
        return true;
    }
    bool SetSoundBasePan(int id, int pan) override {
        slots[id].pan = pan;
        return true;
    }
    Tovi::SoundInstance* NewInstance(int) override { return nullptr; }
    void FreeAllSounds() override {}
    void FreeAllChannels() override {}
    double WaveOutVolume() override { return 1; }
    void SetWaveOutVolume(double) override {}
    void Flush() override {}
    void SetWindow(uint32_t, bool) override {}
    void StopAll() override {}
    int UnusedSoundId() override {
        for (int id = 0; id < 256 - reserved; ++id)
            if (!slots[id].loaded) return id;
        return -1;
    }
    int LoadedSoundCount() override {
        int n = 0;
        for (const Slot& slot : slots) n += slot.loaded ? 1 : 0;
        return n;
    }

    Slot slots[256];
    std::vector<int> freed;
    int reserved = 0;  // slots at the top that count as used
};

// A resource host in place of the application, with the fake sound manager
// and a resource manager of its own; its fatal errors are only recorded.
class ResourceApp : public TestDisplayHost, public Tovi::ResourceHost {
public:
    ResourceApp() : sounds(new FakeSoundManager()), mResourceManager(new Tovi::ResourceManager(this)) {}
    ~ResourceApp() override {
        // The manager goes before the sound manager: freeing a sound entry calls it.
        delete mResourceManager;
        delete sounds;
    }
    Tovi::ImageRegistry* GetImageRegistry() override { return this; }
    Tovi::SoundManager* GetSoundManager() override { return sounds; }
    // What an update of the application does for images: deletes the shared
    // images nobody holds, when a handle asked for it.
    void UpdateApp() { CleanSharedImages(); }

    FakeSoundManager* sounds;
    Tovi::ResourceManager* mResourceManager;
};

// A PNG file of the size whose pixels come from the function.
inline std::string Png(int width, int height, const std::function<uint32_t(int x, int y)>& pixel) {
    auto image = Tovi::ImageLib::Image::Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image->GetBits()[y * width + x] = pixel(x, y);
    std::string bytes;
    Tovi::ImageLib::EncodePNG(*image, bytes);
    return bytes;
}

inline std::string Png(int width, int height, uint32_t color) {
    return Png(width, height, [color](int, int) { return color; });
}

}  // namespace ZuboTest
