// The resource manifest and the files it names are outside input: any
// manifest reads to its declarations or a first error, and its groups load,
// are looked up and freed within their buffers and bounded work.
//
// The input is a set of files held in memory: the manifest, then any number
// of files, each after a line "--- " + its relative path. They are written
// to a fresh folder for the run, in memory where the system allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "FuzzFolder.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/Paths.h"
#include "tovi/widgets/ResourceManager.h"
#include "tovi/widgets/SoundManager.h"

namespace fs = std::filesystem;

namespace {

// Sounds "load" unless their name says otherwise; ids run out at 8.
class Sounds : public Tovi::SoundManager {
public:
    bool IsReady() override { return true; }
    int LoadSoundFile(const std::string&) override { return -1; }
    bool LoadSoundInto(int id, const std::string& name) override {
        if (id < 0 || id >= 8) std::abort();
        used[id] = true;
        return name.find('x') == std::string::npos;
    }
    void FreeSound(int id) override {
        if (id < 0 || id >= 8) std::abort();
        used[id] = false;
    }
    void SetOverallVolume(double) override {}
    bool SetSoundBaseVolume(int, double) override { return true; }
    bool SetSoundBasePan(int, int) override { return true; }
    Tovi::SoundInstance* NewInstance(int) override { return nullptr; }
    void FreeAllSounds() override {}
    void FreeAllChannels() override {}
    double WaveOutVolume() override { return 1; }
    void SetWaveOutVolume(double) override {}
    void Flush() override {}
    void SetWindow(uint32_t, bool) override {}
    void StopAll() override {}
    int UnusedSoundId() override {
        for (int id = 0; id < 8; ++id)
            if (!used[id]) return id;
        return -1;
    }
    int LoadedSoundCount() override { return 0; }
    bool used[8] = {};
};

class App : public Tovi::ToviAppBase {
public:
    App() { mSoundManager = new Sounds(); }
    void FatalErrorNarrow(const std::string&) override {}
};

struct Folder {
    Folder() : root(FuzzFolder::Make("fuzz-manifest")) {
        Tovi::Platform::Log::SetQuiet(true);
        Tovi::Platform::Paths::SetContentDir(root / "content");
        Tovi::Platform::Paths::SetUserDir(root / "user");
    }
    // The files are written where writes go: the player's folder.
    void Reset() {
        std::error_code error;
        fs::remove_all(root / "user", error);
        fs::create_directories(root / "user", error);
    }
    bool Write(const std::string& name, std::string_view bytes) {
        return FuzzFolder::Write(root / "user" / name, bytes);
    }
    fs::path root;
};

// A relative path that stays in the content folder.
bool StaysInside(std::string_view path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
    const std::string slashes = Tovi::Platform::Paths::ToSlashes(path);
    for (const fs::path& part : fs::path(slashes))
        if (part == "..") return false;
    return true;
}

// Loading reads only files of the set: every path stays inside, and system
// fonts (which ask the system) are left to the font tests.
bool LoadsOnlyTheSet(const Tovi::ResourceManager& manager) {
    using Tovi::ResourceManager;
    for (const auto& [id, res] : manager.ImageMap()) {
        auto& image = static_cast<const ResourceManager::ImageRes&>(*res);
        if (image.mPath[0] != '!' && !StaysInside(image.mPath)) return false;
        for (const std::string* path : {&image.mAlphaImage, &image.mAlphaGrid})
            if (!path->empty() && !StaysInside(*path)) return false;
    }
    for (const auto& [id, res] : manager.SoundMap())
        if (!StaysInside(res->mPath)) return false;
    for (const auto& [id, res] : manager.FontMap()) {
        auto& font = static_cast<const ResourceManager::FontRes&>(*res);
        if (font.mSysFont) return false;
        if (font.mPath[0] != '!' && !StaysInside(font.mPath)) return false;
        if (!font.mImagePath.empty() && !StaysInside(font.mImagePath)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    static App app;
    folder.Reset();

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view marker = "\n--- ";
    size_t end = input.find(marker);
    if (!folder.Write("resources.xml", input.substr(0, end))) std::abort();
    int files = 0;
    while (end != std::string_view::npos && files++ < 16) {
        const size_t nameStart = end + marker.size();
        const size_t nameEnd = input.find('\n', nameStart);
        if (nameEnd == std::string_view::npos) break;
        const std::string name(input.substr(nameStart, nameEnd - nameStart));
        end = input.find(marker, nameEnd);
        const std::string_view bytes = input.substr(
            nameEnd + 1, end == std::string_view::npos ? std::string_view::npos : end - nameEnd - 1);
        if (!StaysInside(name) || name.find('\\') != std::string::npos) continue;
        folder.Write(name, bytes);
    }

    Tovi::ResourceManager manager(&app);
    const bool read = manager.LoadManifest("resources.xml");
    if (read == manager.HasError()) std::abort();
    if (!read && manager.ErrorText().empty()) std::abort();

    std::set<std::string> groups;
    int declared = 0;
    for (const auto* map : {&manager.ImageMap(), &manager.SoundMap(), &manager.FontMap()}) {
        for (const auto& [id, res] : *map) {
            if (res->mId != id) std::abort();
            groups.insert(res->mResGroup);
            ++declared;
        }
    }
    if (manager.CountGroupResources("") != declared) std::abort();
    if (!LoadsOnlyTheSet(manager)) return 0;

    for (const std::string& group : groups) {
        const int count = manager.CountGroupResources(group);
        manager.BeginGroupLoad(group);
        int loaded = 0;
        while (manager.LoadNextResource())
            if (++loaded > count) std::abort();
        manager.LoadGroup(group);
    }
    for (const auto& [id, res] : manager.ImageMap()) {
        Tovi::SharedImageHandle image = manager.FindImage(id);
        if (Tovi::MemoryImage* memory = image.GetMemoryImage()) {
            if (memory->mRows < 1 || memory->mColumns < 1) std::abort();
            memory->GetCellRect(memory->GetAnimCellForTime(7));
        }
    }
    for (const auto& [id, res] : manager.FontMap())
        if (Tovi::Font* font = manager.FindFont(id)) font->MeasureText("AVo x");
    for (const auto& [id, res] : manager.SoundMap()) {
        try {
            manager.GetSoundThrow(id);
        } catch (const Tovi::ResourceManagerException&) {
        }
    }
    for (const std::string& group : groups) manager.DeleteResources(group);
    manager.DropImage("x");
    app.CleanSharedImages();
    return 0;
}
