#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Tovi {

class MemoryImage;
class NativeDisplay;

// The application object. For now it holds the store of named properties
// (texts, lists of texts, booleans, integers and doubles, each under a
// case-sensitive text id; setting an id that exists replaces its value; ids
// are never removed) and what the images need of it: the image set, the
// display (its pixel format, its 3D flag), the display lock and the flag that
// asks for a clean-up of shared images.
class ToviAppBase {
public:
    ToviAppBase();
    virtual ~ToviAppBase();
    ToviAppBase(const ToviAppBase&) = delete;
    ToviAppBase& operator=(const ToviAppBase&) = delete;

    void SetStringProperty(const std::string& id, const std::wstring& value);
    void SetBoolProperty(const std::string& id, bool value);
    void SetIntegerProperty(const std::string& id, int value);
    void SetDoubleProperty(const std::string& id, double value);
    // The value as narrow text (a character above U+00FF becomes '?'), or the
    // default when the id is absent.
    std::string GetStringProperty(const std::string& id, const std::string& defaultValue) const;
    bool GetBoolProperty(const std::string& id, bool defaultValue) const;

    // Image set: every memory image adds itself when made and removes itself when destroyed.
    void AddMemoryImage(MemoryImage* image);
    void RemoveMemoryImage(MemoryImage* image);
    // Drops the image's display textures; there are none without a 3D display.
    void RemoveImageTexture(MemoryImage* image);
    bool ContainsMemoryImage(MemoryImage* image);
    size_t GetMemoryImageCount();

    bool Is3DAccelerated() const { return mIs3D; }

    // The display whose pixel format memory images convert to; none before it exists.
    NativeDisplay* GetNativeDisplay() const { return mDisplay; }
    void SetNativeDisplay(NativeDisplay* display) { mDisplay = display; }

    std::recursive_mutex& GetDisplayLock() { return mDisplayLock; }

    // Raised when the use count of a shared image drops to 0.
    void RequestSharedImageCleanup() { mCleanSharedImages.store(true); }

    std::map<std::string, std::wstring> mStringProperties;
    // Filled by the properties parser; there is no lookup for it.
    std::map<std::string, std::vector<std::wstring>> mStringArrayProperties;
    std::map<std::string, bool> mBoolProperties;
    std::map<std::string, int> mIntProperties;
    std::map<std::string, double> mDoubleProperties;

    std::atomic<bool> mCleanSharedImages{false};
    bool mIs3D = false;

private:
    NativeDisplay* mDisplay = nullptr;
    std::recursive_mutex mDisplayLock;
    std::set<MemoryImage*> mImageSet;
};

// The application object of the run; none before it is made and after it is destroyed.
extern ToviAppBase* gToviAppBase;

} // namespace Tovi
