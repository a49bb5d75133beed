#pragma once
#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tovi/graphics/CellTiming.h"
#include "tovi/graphics/SharedImageHandle.h"
#include "tovi/widgets/ImagePrefetch.h"
#include "tovi/widgets/ResourceManagerException.h"

namespace Tovi {

class ImageRegistry;
class ResourceHost;
class XMLParser;
class XMLToken;
class Font;
class MemoryImage;

// Every image, sound and font that the resource manifest declares, loaded
// group by group and handed out by id.
//
// Only the first error of a series is kept, as a text; the operations that
// can fail answer false and leave the text for the caller. The throwing
// lookups raise ResourceManagerException instead.
//
// The manager takes no lock: one thread uses it at a time (the main thread
// while the application initialises, the loading thread while it loads the
// groups, the main thread again afterwards). Use from a second thread while
// an operation runs is noticed and reported by OverlappingUseSeen.
class ResourceManager {
public:
    enum ResType { kImage = 0, kSound = 1, kFont = 2 };

    // One declaration of the manifest. The entry stays declared for the life
    // of the manager; its contents come and go.
    class BaseRes {
    public:
        virtual ~BaseRes() = default;
        virtual void FreeContents() {}

        int mType = kImage;
        std::string mId;
        std::string mResGroup;
        std::string mPath;
        bool mFromProgram = false;
    };

    class ImageRes : public BaseRes {
    public:
        ImageRes() { mType = kImage; }
        void FreeContents() override { mImage.Release(); }

        SharedImageHandle mImage;
        std::string mAlphaImage;
        std::string mAlphaGrid;
        std::string mVariant;
        bool mPalettize = true;
        bool mA4R4G4B4 = false;
        bool mA8R8G8B8 = false;
        bool mWantDDSurface = false;
        bool mFreePixels = false;
        bool mMinSubdivide = false;
        int32_t mRows = 1;
        int32_t mCols = 1;
        uint32_t mAlphaColor = 0xFFFFFF;
        CellTiming mCellTiming;
    };

    class SoundRes : public BaseRes {
    public:
        SoundRes() { mType = kSound; }
        // Frees the sound in the application's sound manager.
        void FreeContents() override;

        ResourceHost* mHost = nullptr;
        int mSoundId = -1;
        double mVolume = -1;
        int mPanning = 0;
    };

    class FontRes : public BaseRes {
    public:
        FontRes() { mType = kFont; }
        ~FontRes() override { FontRes::FreeContents(); }
        void FreeContents() override;

        Font* mFont = nullptr;
        // The glyph image of a font made from an image and a metrics file.
        // The font's data owns it once the font is made; this is the same
        // image, for reading.
        MemoryImage* mImage = nullptr;
        std::string mImagePath;
        std::string mTags;
        bool mSysFont = false;
        int32_t mSize = -1;
        bool mBold = false;
        bool mItalic = false;
        bool mUnderline = false;
        bool mShadow = false;
    };

    using ResMap = std::map<std::string, std::unique_ptr<BaseRes>>;
    using ResList = std::list<BaseRes*>;

    explicit ResourceManager(ResourceHost* host);
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // The manifest parser. The common part takes the new entry: it goes into
    // the map and the current group, or is deleted when the declaration fails.
    virtual bool ParseCommonResource(XMLToken& element, BaseRes* res, ResMap& map);
    virtual bool ParseSoundResource(XMLToken& element);
    virtual bool ParseImageResource(XMLToken& element);
    virtual bool ParseFontResource(XMLToken& element);
    virtual bool ParseSetDefaults(XMLToken& element);
    virtual bool ParseResources();
    // Frees the contents of the group's entries (every entry for "").
    virtual void DeleteResources(const std::string& group);
    virtual void DeleteResourceMap(ResMap& map, const std::string& group);
    virtual bool LoadImageResource(ImageRes* res);
    virtual bool LoadFontResource(FontRes* res);
    virtual bool LoadSoundResource(SoundRes* res);
    virtual ~ResourceManager();
    // Loads one more entry of the current group; false when none is left or
    // on an error.
    virtual bool LoadNextResource();
    // Called with each entry right after it was loaded.
    virtual void ResourceLoaded(BaseRes* res);
    // Clears the error and starts a step-wise load of the group.
    virtual void BeginGroupLoad(const std::string& group);
    virtual bool LoadGroup(const std::string& group);
    virtual SharedImageHandle GetImageThrow(const std::string& id);
    virtual int GetSoundThrow(const std::string& id);
    virtual Font* GetFontThrow(const std::string& id);

    // Reads the manifest; true when the whole file was read without error.
    bool LoadManifest(const std::string& fileName);
    bool HasError();
    std::string ErrorText();
    // The entries of the group that a group load would load (the program's
    // own are left out); for "", every entry.
    int CountGroupResources(const std::string& group);
    // The image, loaded first when needed; an empty handle when the id is not
    // declared or the load fails.
    SharedImageHandle FindImage(const std::string& id);
    // The font, loaded first when needed; null when not declared or failed.
    Font* FindFont(const std::string& id);
    // The font only when it is loaded; never loads.
    Font* GetLoadedFont(const std::string& id);
    // Frees the entry's contents and takes the image (or none) in their
    // place; the manager owns it. False for an id that is not declared.
    bool SwapImage(const std::string& id, MemoryImage* image);
    bool SwapFont(const std::string& id, Font* font);
    bool DropImage(const std::string& id) { return SwapImage(id, nullptr); }
    bool DropFont(const std::string& id) { return SwapFont(id, nullptr); }

    // The declarations, for tools and tests.
    const ResMap& ImageMap() const { return mImageMap; }
    const ResMap& SoundMap() const { return mSoundMap; }
    const ResMap& FontMap() const { return mFontMap; }
    // The group's entries in manifest order; null for an unknown group.
    const ResList* GroupList(const std::string& group) const;
    // Starts reading and decoding, on `threads` threads of their own, the groups' pictures that
    // need nothing but their file (no alpha picture or grid) and their fonts read from descriptors
    // (made with their tags, their active layers ready for software drawing), so a load of the
    // groups finds them made; null without an image registry or such entries. See ImagePrefetch.
    // While the object lives, the manager's loads take the fonts from it.
    std::shared_ptr<ImagePrefetch> PrefetchImages(const std::vector<std::string>& groups, int threads);
    // Stops the threads of the prefetch that lives (ImagePrefetch::Stop): at the end of the run,
    // before the image registry goes. Any thread.
    void StopPrefetch();

    // True once two threads were inside the manager at the same time.
    bool OverlappingUseSeen() const { return mOverlapSeen.load(); }

protected:
    // Records the first error of a series and answers false. While the
    // manifest is read, the line and file are added unless `withPlace` is false.
    bool Fail(const std::string& text, bool withPlace = true);
    // The top level of the manifest, after its root tag.
    bool ParseManifest();

    ResourceHost* mHost;
    // The host's image registry; none without a host.
    ImageRegistry* Images() const;
    ResMap mImageMap;
    ResMap mSoundMap;
    ResMap mFontMap;
    std::map<std::string, ResList> mResGroups;
    // Present only while the manifest is read.
    std::unique_ptr<XMLParser> mXMLParser;
    std::string mError;
    bool mHasFailed = false;
    std::string mCurResGroup;
    ResList* mCurResGroupList = nullptr;
    ResList::iterator mCurResGroupListItr;
    std::string mDefaultPath;
    std::string mDefaultIdPrefix;

private:
    // Marks one public operation as running on the calling thread.
    class UseScope {
    public:
        explicit UseScope(ResourceManager& manager);
        ~UseScope();
        UseScope(const UseScope&) = delete;
        UseScope& operator=(const UseScope&) = delete;

    private:
        ResourceManager& mManager;
        bool mOwner = false;
    };

    bool ApplyAlphaImage(ImageRes* res, MemoryImage* image);
    bool ApplyAlphaGrid(ImageRes* res, MemoryImage* image);
    BaseRes* Lookup(ResMap& map, const std::string& id);

    // The fonts being made ahead, while their prefetch lives.
    std::weak_ptr<ImagePrefetch> mPrefetch;
    std::atomic<std::thread::id> mUser{};
    int mUseDepth = 0;  // touched only by the thread in mUser
    std::atomic<bool> mOverlapSeen{false};
};

}  // namespace Tovi
