/*
 * Reads an XML manifest into entries for images, sounds and fonts, then loads, hands out and frees
 * what they describe. Parsing only declares: each entry goes into the map of its type, which owns
 * it, and into the list of its group, which holds a plain pointer. Contents come later, through
 * BeginGroupLoad and repeated LoadNextResource, or on demand through FindImage and FindFont.
 * Failures meet in Fail, which keeps the first error until a group load clears it. PrefetchImages
 * can prepare a group's pictures and fonts ahead of the loader.
 */
#include "tovi/widgets/ResourceManager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <set>

#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TextUtil.h"
#include "tovi/graphics/ImageRegistry.h"
#include "tovi/widgets/ResourceHost.h"
#include "tovi/core/XMLParser.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/FontData.h"
#include "tovi/graphics/FontLayerDef.h"
#include "tovi/graphics/ImageFont.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/SysFont.h"
#include "tovi/platform/Log.h"
#include "tovi/widgets/SoundManager.h"

namespace Tovi {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The leading decimal number from pos on, read as atoi does (blanks and a sign
// first; no number gives 0), held to the 32-bit range.
int32_t LeadingInt(const std::string& text, size_t pos = 0) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    int64_t value = 0;
    // The value stops at 2147483648, one above the largest int32_t, so that "-2147483648" can
    // still be reached after the sign is applied. The clamp then brings a positive overflow down:
    // "99999999999" gives 2147483647.
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        value = std::min<int64_t>(value * 10 + (text[pos] - '0'), int64_t(INT32_MAX) + 1);
    if (negative) value = -value;
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A list of decimals: a number at the start and after every comma.
std::vector<int32_t> IntList(const std::string& text) {
    std::vector<int32_t> values;
    size_t pos = 0;
    for (;;) {
        // An empty place counts as 0, so "5,,7" gives 5, 0, 7. An empty text still gives one
        // value, 0, so the result is never empty.
        values.push_back(LeadingInt(text, pos));
        size_t comma = text.find(',', pos);
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return values;
}

// Leading hexadecimal digits (an optional "0x" after blanks); the low 32 bits.
uint32_t LeadingHex(const std::string& text) {
    size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) pos += 2;
    uint32_t value = 0;
    for (; pos < text.size(); ++pos) {
        char c = text[pos];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) break;
        // Older digits are shifted out at the top, so "1FF000000" keeps its last eight digits and
        // gives 0xFF000000.
        value = value << 4 | uint32_t(digit);
    }
    return value;
}

// The leading real number (no number gives 0); infinities and NaN count as
// not given.
double LeadingDouble(const std::string& text, double notGiven) {
    size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    // std::from_chars takes a minus sign but no plus, so a plus is stepped over first. Text
    // without a number leaves the value at 0.
    if (pos < text.size() && text[pos] == '+') ++pos;
    double value = 0;
    std::from_chars(text.data() + pos, text.data() + text.size(), value, std::chars_format::general);
    return std::isfinite(value) ? value : notGiven;
}

// Null means the attribute is missing, which callers keep apart from one that is present but
// empty. The pointer leads into the element's own attributes and lasts only while they stay
// unchanged.
const std::string* Attribute(const XMLToken& element, const char* name) {
    auto it = element.attributes.find(name);
    return it == element.attributes.end() ? nullptr : &it->second;
}

bool HasAttribute(const XMLToken& element, const char* name) {
    return Attribute(element, name) != nullptr;
}

std::string WithoutTrailingSlash(const std::string& text) {
    if (!text.empty() && (text.back() == '\\' || text.back() == '/')) return text.substr(0, text.size() - 1);
    return text;
}

// The file name of a path without its folder and extension.
std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "v1.2/logo" gives "logo", as does
    // "images/logo.png".
    size_t end = dot == std::string::npos || dot < start ? path.size() : dot;
    return path.substr(start, end - start);
}

bool IsImageLoaded(const ResourceManager::ImageRes* res) {
    return res->mImage.GetSharedImage() != nullptr;
}

// A font read from its descriptor.
bool IsDescriptorFont(const ResourceManager::FontRes* res) {
    // The rfind call with position 0 tests whether the path starts with "!ref:". These conditions
    // must match the order of cases in LoadFontResource, whose last branch is the descriptor font.
    return !res->mSysFont && res->mImagePath.empty() && res->mPath.rfind("!ref:", 0) != 0;
}

// Adds the tags of a list (commas or blanks between them) and settles the active layers.
void AddFontTags(ImageFont& font, const std::string& tags) {
    if (tags.empty()) return;
    size_t pos = 0;
    // Runs of separators are skipped together, so "a, ,b" adds two tags and no empty one. At the
    // end of the text the search finds nothing and the loop stops.
    while ((pos = tags.find_first_not_of(", \r\n\t", pos)) != std::string::npos) {
        size_t end = tags.find_first_of(", \r\n\t", pos);
        if (end == std::string::npos) end = tags.size();
        font.AddTag(tags.substr(pos, end - pos));
        pos = end;
    }
    // The layers are settled once, after the last tag is in. An empty list returns earlier and
    // leaves the font's layers alone.
    font.EnsureActiveLayers();
}

}  // namespace

// Entries.

void ResourceManager::SoundRes::FreeContents() {
    SoundManager* sounds = mHost ? mHost->GetSoundManager() : nullptr;
    if (mSoundId >= 0 && sounds) sounds->FreeSound(mSoundId);
    // The id -1 marks the sound as not loaded, which lets LoadNextResource load it again. It is
    // set even when there is no sound manager to free the slot.
    mSoundId = -1;
}

void ResourceManager::FontRes::FreeContents() {
    delete mFont;
    mFont = nullptr;
    // The glyph image is only forgotten here. LoadFontResource has handed it to the font data's
    // layers that use it, so deleting it here as well would free it twice.
    mImage = nullptr;
}

// One thread at a time.

ResourceManager::UseScope::UseScope(ResourceManager& manager) : mManager(manager) {
    // Public methods call each other, so one thread may nest scopes: LoadGroup, LoadNextResource
    // and LoadImageResource make a depth of 3. A failed exchange writes the current user into
    // expected, and finding our own id there means such nesting.
    const std::thread::id me = std::this_thread::get_id();
    std::thread::id expected{};
    if (manager.mUser.compare_exchange_strong(expected, me)) {
        mOwner = true;
        manager.mUseDepth = 1;
    } else if (expected == me) {
        mOwner = true;
        ++manager.mUseDepth;
    } else if (!manager.mOverlapSeen.exchange(true)) {
        // This scope detects an overlap and does not wait: the second thread goes on without
        // owning the scope, and only the first overlap is logged.
        Platform::Log::Write("The resource manager is used by two threads at once\n");
    }
}

ResourceManager::UseScope::~UseScope() {
    // Only the outermost scope of the owning thread clears the user. The depth is changed by the
    // owner alone, so it needs no atomic of its own.
    if (mOwner && --mManager.mUseDepth == 0) mManager.mUser.store(std::thread::id{});
}

// The manager.

ResourceManager::ResourceManager(ResourceHost* host) : mHost(host) {}

// Collects a job for each picture and descriptor font of the groups that is not loaded yet, and
// starts them together. Returns null when there is nothing to do. The manager keeps only a weak
// reference, so the caller must hold the result for as long as the prefetch is to be of use to
// LoadFontResource.
std::shared_ptr<ImagePrefetch> ResourceManager::PrefetchImages(const std::vector<std::string>& groups,
                                                               int threads) {
    ImageRegistry* images = Images();
    if (!images) return nullptr;
    // A file that some entry gives an alpha picture or grid is left to the loader: the entry that
    // makes a shared picture first is the one that applies them.
    // The palette is made ahead only for a file that every entry palettizes without a surface.
    std::set<std::pair<std::string, std::string>> withAlpha, unpalettized;
    // All image entries are looked at, not just those of the wanted groups, because an entry of
    // another group may name the same file and variant. Keys are in upper case so that spellings
    // differing only in case meet.
    for (const auto& entry : mImageMap) {
        const auto* image = static_cast<const ImageRes*>(entry.second.get());
        if (!image->mAlphaImage.empty() || !image->mAlphaGrid.empty())
            withAlpha.emplace(ToUpperCase(image->mPath), ToUpperCase(image->mVariant));
        if (!image->mPalettize || image->mWantDDSurface)
            unpalettized.emplace(ToUpperCase(image->mPath), ToUpperCase(image->mVariant));
    }
    std::vector<ImagePrefetch::Job> jobs;
    for (const std::string& group : groups) {
        const ResList* list = GroupList(group);
        if (!list) continue;
        for (const BaseRes* res : *list) {
            if (res->mFromProgram) continue;
            if (res->mType == kFont) {
                const auto* font = static_cast<const FontRes*>(res);
                if (font->mFont || !IsDescriptorFont(font)) continue;
                // Made whole, tags and the software drawing of its active layers included.
                jobs.push_back(
                    {font->mId, {}, 0, false, [images, path = font->mPath, tags = font->mTags]() -> Font* {
                         // The path and tags were captured as copies, so the job does not touch
                         // the entry while it runs. The registry is captured as a pointer and must
                         // outlive the job.
                         auto* made = TOVI_NEW ImageFont(images, path);
                         // A font that failed to load is still returned, without tags;
                         // LoadFontResource checks mLoaded itself and reports the failure.
                         if (!made->GetFontData()->mLoaded) return made;
                         AddFontTags(*made, tags);
                         // The call does the work and its result ends the loop: layers are
                         // prepared from 0 upward until one is refused.
                         for (size_t layer = 0; made->PrepareSoftwareBlits(layer); ++layer) {
                         }
                         return made;
                     }});
                continue;
            }
            if (res->mType != kImage) continue;
            const auto* image = static_cast<const ImageRes*>(res);
            const std::pair key(ToUpperCase(image->mPath), ToUpperCase(image->mVariant));
            // A picture already loaded needs no job, and one listed in withAlpha must be made by
            // LoadImageResource, which applies alpha only when its own call made the shared
            // picture.
            if (image->mImage.GetSharedImage() || withAlpha.count(key)) continue;
            jobs.push_back({image->mPath, image->mVariant, image->mAlphaColor, !unpalettized.count(key), {}});
        }
    }
    if (jobs.empty()) return nullptr;
    // Not made together with its count: the manager's weak reference keeps only the count.
    std::shared_ptr<ImagePrefetch> prefetch(TOVI_NEW ImagePrefetch(*images, std::move(jobs), threads));
    mPrefetch = prefetch;
    return prefetch;
}

void ResourceManager::StopPrefetch() {
    // The weak reference gives nothing once the caller has let go of the prefetch, and then there
    // is nothing to stop.
    if (const std::shared_ptr<ImagePrefetch> prefetch = mPrefetch.lock()) prefetch->Stop();
}

ImageRegistry* ResourceManager::Images() const {
    return mHost ? mHost->GetImageRegistry() : nullptr;
}

ResourceManager::~ResourceManager() {
    // Contents are freed while the entries still exist. Sounds go back through the host's sound
    // manager, so the host must outlive this manager.
    for (ResMap* map : {&mImageMap, &mSoundMap, &mFontMap}) {
        for (auto& [id, res] : *map) res->FreeContents();
        map->clear();
    }
}

bool ResourceManager::Fail(const std::string& text, bool withPlace) {
    if (mHasFailed) return false;
    mHasFailed = true;
    mError = text;
    if (mXMLParser && withPlace) {
        if (mXMLParser->CurrentLine() > 0) mError += FormatString(" on Line %d", mXMLParser->CurrentLine());
        if (!mXMLParser->FileName().empty()) mError += " in File '" + mXMLParser->FileName() + "'";
    }
    return false;
}

bool ResourceManager::HasError() {
    UseScope use(*this);
    return mHasFailed;
}

std::string ResourceManager::ErrorText() {
    UseScope use(*this);
    return mError;
}

ResourceManager::BaseRes* ResourceManager::Lookup(ResMap& map, const std::string& id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second.get();
}

const ResourceManager::ResList* ResourceManager::GroupList(const std::string& group) const {
    // Uses find because indexing would create an empty group for an unknown name.
    auto it = mResGroups.find(group);
    return it == mResGroups.end() ? nullptr : &it->second;
}

// Reading the manifest.

bool ResourceManager::LoadManifest(const std::string& fileName) {
    UseScope use(*this);
    // The parser is a member so that the parse methods and Fail can reach it, and it exists only
    // during this call.
    mXMLParser = std::make_unique<XMLParser>();
    // The name is already in the text: a file that could not be opened has no place to add.
    if (!mXMLParser->OpenFile(fileName)) Fail("Resource file not found: " + fileName, false);

    XMLToken token;
    bool found = false;
    if (!mXMLParser->HasError()) {
        while (mXMLParser->ReadNext(token)) {
            if (token.kind == XMLToken::kStartTag) {
                found = true;
                break;
            }
        }
        // The reader's own error goes in first; the complaint about the missing root below is then
        // ignored by Fail.
        if (!found && mXMLParser->HasError()) Fail(mXMLParser->ErrorText());
    }
    // A wrong root is recorded, and the declarations after it still are.
    if (!found || token.name != "ResourceManifest") Fail("Expecting ResourceManifest tag");
    // The result can be dropped because every failure that matters to the return value is kept in
    // mHasFailed.
    if (!mXMLParser->HasError()) ParseManifest();
    if (mXMLParser->HasError()) Fail(mXMLParser->ErrorText());
    // Without a parser, errors from later loading carry no line or file name.
    mXMLParser.reset();
    return !mHasFailed;
}

bool ResourceManager::ParseManifest() {
    XMLToken token;
    while (!mXMLParser->HasError() && mXMLParser->ReadNext(token)) {
        if (token.kind == XMLToken::kStartTag) {
            if (token.name != "Resources") return Fail("Invalid Section '" + token.name + "'");
            const std::string* id = Attribute(token, "id");
            if (!id || id->empty()) return Fail("No id specified.");
            mCurResGroup = *id;
            // Two sections with the same id share one list, so the second adds to the first.
            mCurResGroupList = &mResGroups[mCurResGroup];
            if (!ParseResources()) return false;
        } else if (token.kind == XMLToken::kText) {
            return Fail("Element Not Expected '" + token.name + "'");
        }
    }
    return !mHasFailed;
}

// Reads declarations up to the section's closing tag, the one way to return true. Running out of
// input earlier returns false, and LoadManifest then asks the reader for its error.
bool ResourceManager::ParseResources() {
    XMLToken token;
    while (mXMLParser->ReadNext(token)) {
        if (token.kind == XMLToken::kStartTag) {
            bool parsed;
            if (token.name == "Image")
                parsed = ParseImageResource(token);
            else if (token.name == "Sound")
                parsed = ParseSoundResource(token);
            else if (token.name == "Font")
                parsed = ParseFontResource(token);
            else if (token.name == "SetDefaults")
                parsed = ParseSetDefaults(token);
            else
                return Fail("Invalid Section '" + token.name + "'");
            if (!parsed) return false;
            // Declarations are empty elements.
            if (!mXMLParser->ReadNext(token)) return false;
            // The token just read must close the declaration; a nested element or text inside it
            // is refused.
            if (token.kind != XMLToken::kEndTag) return Fail("Unexpected element found.");
        } else if (token.kind == XMLToken::kText) {
            return Fail("Element Not Expected '" + token.name + "'");
        } else if (token.kind == XMLToken::kEndTag) {
            return true;
        }
    }
    return false;
}

bool ResourceManager::ParseSetDefaults(XMLToken& element) {
    // An empty folder stays empty rather than becoming the root "/".
    if (const std::string* path = Attribute(element, "path")) {
        // Exactly one forward slash ends the folder whichever slash was given: "images\" and
        // "images" both become "images/". The defaults hold for all later declarations, in
        // following sections too, until another SetDefaults replaces them.
        mDefaultPath = WithoutTrailingSlash(*path);
        if (!mDefaultPath.empty()) mDefaultPath += '/';
    }
    if (const std::string* prefix = Attribute(element, "idprefix"))
        mDefaultIdPrefix = WithoutTrailingSlash(*prefix);
    return true;
}

// Takes over the new entry at once and files it in its map and group. On failure the entry is
// deleted here, so callers must not touch it after a false result. Ids are unique within one map,
// so an image and a sound may share one.
bool ResourceManager::ParseCommonResource(XMLToken& element, BaseRes* res, ResMap& map) {
    std::unique_ptr<BaseRes> owned(res);
    const std::string* path = Attribute(element, "path");
    if (!path || path->empty()) return Fail("No path specified.");
    res->mFromProgram = false;
    // Paths starting with "!" are not files and get no default folder. "!program" marks contents
    // that the program supplies, which the group loader passes over.
    if ((*path)[0] == '!') {
        res->mPath = *path;
        res->mFromProgram = *path == "!program";
    } else {
        res->mPath = mDefaultPath + *path;
    }
    const std::string* id = Attribute(element, "id");
    // With folder "images/", prefix "IMG_" and path "logo.png", an entry without an id gets the
    // path "images/logo.png" and the id "IMG_logo".
    res->mId = mDefaultIdPrefix + (id ? *id : BaseName(res->mPath));
    res->mResGroup = mCurResGroup;
    // A duplicate leaves the earlier entry untouched. The group's list gets its pointer only after
    // the map owns the entry, so it never holds one that was refused.
    auto [it, inserted] = map.try_emplace(res->mId);
    if (!inserted) return Fail("Resource already defined.");
    it->second = std::move(owned);
    if (!mCurResGroupList) mCurResGroupList = &mResGroups[mCurResGroup];
    mCurResGroupList->push_back(res);
    return true;
}

bool ResourceManager::ParseImageResource(XMLToken& element) {
    auto* res = TOVI_NEW ImageRes();
    if (!ParseCommonResource(element, res, mImageMap)) return false;

    // Flags count by their presence alone; even nopal="false" turns the palette off.
    res->mPalettize = !HasAttribute(element, "nopal");
    res->mA4R4G4B4 = HasAttribute(element, "a4r4g4b4");
    res->mWantDDSurface = HasAttribute(element, "ddsurface");
    // The 3D state is read now, not at load time, so "nobits3d" and "nobits2d" follow the mode in
    // force while the manifest is parsed.
    const bool is3D = Images() && Images()->Is3DAccelerated();
    res->mFreePixels = HasAttribute(element, "nobits") || (is3D && HasAttribute(element, "nobits3d")) ||
                       (!is3D && HasAttribute(element, "nobits2d"));
    res->mA8R8G8B8 = HasAttribute(element, "a8r8g8b8");
    res->mMinSubdivide = HasAttribute(element, "minsubdivide");
    if (const std::string* alpha = Attribute(element, "alphaimage"); alpha && !alpha->empty())
        res->mAlphaImage = mDefaultPath + *alpha;
    if (const std::string* color = Attribute(element, "alphacolor")) res->mAlphaColor = LeadingHex(*color);
    if (const std::string* variant = Attribute(element, "variant")) res->mVariant = *variant;
    if (const std::string* grid = Attribute(element, "alphagrid"); grid && !grid->empty())
        res->mAlphaGrid = mDefaultPath + *grid;
    // A grid of fewer than one row or column is one: cell sizes divide by them.
    if (const std::string* rows = Attribute(element, "rows")) res->mRows = std::max(LeadingInt(*rows), 1);
    if (const std::string* cols = Attribute(element, "cols")) res->mCols = std::max(LeadingInt(*cols), 1);

    int32_t kind = ANIM_NONE;
    if (const std::string* anim = Attribute(element, "anim")) {
        const std::string word = ToLowerCase(*anim);
        if (word == "none")
            kind = ANIM_NONE;
        else if (word == "once")
            kind = ANIM_ONCE;
        else if (word == "loop")
            kind = ANIM_LOOP;
        else if (word == "pingpong")
            kind = ANIM_PINGPONG;
        else
            return Fail("Invalid animation type.");
    }
    res->mCellTiming.mKind = kind;
    if (kind != ANIM_NONE) {
        CellTiming& timing = res->mCellTiming;
        int32_t beginDelay = 0, endDelay = 0;
        if (const std::string* delay = Attribute(element, "framedelay"))
            timing.mFrameDelay = LeadingInt(*delay);
        if (const std::string* delay = Attribute(element, "begindelay")) beginDelay = LeadingInt(*delay);
        if (const std::string* delay = Attribute(element, "enddelay")) endDelay = LeadingInt(*delay);
        if (const std::string* delays = Attribute(element, "perframedelay")) {
            const std::vector<int32_t> list = IntList(*delays);
            for (size_t i = 0; i < list.size(); ++i) timing.SetFrameDelay(int32_t(i), list[i]);
        }
        if (const std::string* map = Attribute(element, "framemap")) timing.mFrameMap = IntList(*map);
        // Build comes after the delays and the frame map are in place. The longer side of the grid
        // is the number of frames: 1 row and 8 columns give 8.
        timing.Build(std::max(res->mRows, res->mCols), beginDelay, endDelay);
    }
    return true;
}

bool ResourceManager::ParseSoundResource(XMLToken& element) {
    auto* res = TOVI_NEW SoundRes();
    res->mHost = mHost;
    if (!ParseCommonResource(element, res, mSoundMap)) return false;
    // A negative volume means not given, and LoadSoundResource then sets none. Text without a
    // number gives 0, which is set.
    if (const std::string* volume = Attribute(element, "volume")) res->mVolume = LeadingDouble(*volume, -1);
    if (const std::string* pan = Attribute(element, "pan")) res->mPanning = LeadingInt(*pan);
    return true;
}

bool ResourceManager::ParseFontResource(XMLToken& element) {
    auto* res = TOVI_NEW FontRes();
    if (!ParseCommonResource(element, res, mFontMap)) return false;
    if (const std::string* image = Attribute(element, "image")) res->mImagePath = *image;
    if (const std::string* tags = Attribute(element, "tags")) res->mTags = *tags;
    if (res->mPath.rfind("!sys:", 0) == 0) {
        res->mSysFont = true;
        // Starting from -1 makes a missing size fail the same test below as a size of 0.
        res->mSize = -1;
        if (const std::string* size = Attribute(element, "size")) res->mSize = LeadingInt(*size);
        res->mBold = HasAttribute(element, "bold");
        res->mItalic = HasAttribute(element, "italic");
        res->mShadow = HasAttribute(element, "shadow");
        res->mUnderline = HasAttribute(element, "underline");
        if (res->mSize < 1) return Fail("SysFont needs point size");
    }
    return true;
}

// Group loading.

int ResourceManager::CountGroupResources(const std::string& group) {
    UseScope use(*this);
    // An empty name counts all entries, including those the program supplies; a named group leaves
    // those out.
    if (group.empty()) return int(mImageMap.size() + mSoundMap.size() + mFontMap.size());
    int count = 0;
    for (const ResMap* map : {&mImageMap, &mSoundMap, &mFontMap})
        for (const auto& [id, res] : *map) count += res->mResGroup == group && !res->mFromProgram ? 1 : 0;
    return count;
}

// Starts a step-by-step load: it clears the last error, which would otherwise stop
// LoadNextResource at once, and sets the position to the group's first entry. An unknown name
// makes an empty group, so loading it succeeds with nothing done.
void ResourceManager::BeginGroupLoad(const std::string& group) {
    UseScope use(*this);
    mError.clear();
    mHasFailed = false;
    mCurResGroup = group;
    mCurResGroupList = &mResGroups[group];
    mCurResGroupListItr = mCurResGroupList->begin();
}

// Loads one entry per call, so a caller can show progress between calls. False means either that
// the group is finished or that an entry failed; HasError tells which.
bool ResourceManager::LoadNextResource() {
    UseScope use(*this);
    if (mHasFailed || !mCurResGroupList) return false;
    while (mCurResGroupListItr != mCurResGroupList->end()) {
        // The position moves on before the entry is tried. Each continue below belongs to the
        // while loop, so entries already loaded are skipped within the same call and do not count
        // as a step.
        BaseRes* res = *mCurResGroupListItr++;
        if (res->mFromProgram) continue;
        switch (res->mType) {
            case kImage: {
                auto* image = static_cast<ImageRes*>(res);
                if (IsImageLoaded(image)) continue;
                return LoadImageResource(image);
            }
            case kSound: {
                auto* sound = static_cast<SoundRes*>(res);
                if (sound->mSoundId != -1) continue;
                return LoadSoundResource(sound);
            }
            default: {
                auto* font = static_cast<FontRes*>(res);
                if (font->mFont) continue;
                return LoadFontResource(font);
            }
        }
    }
    return false;
}

bool ResourceManager::LoadGroup(const std::string& group) {
    UseScope use(*this);
    mError.clear();
    mHasFailed = false;
    BeginGroupLoad(group);
    while (LoadNextResource()) {
    }
    return !mHasFailed;
}

void ResourceManager::ResourceLoaded(BaseRes*) {}

// Fetches the shared picture and applies the entry's settings to it. Entries naming the same file
// and variant may get the same picture; the grid size and release flag then come from the entry
// loaded last, while texture flags add up.
bool ResourceManager::LoadImageResource(ImageRes* res) {
    UseScope use(*this);
    SharedImageHandle handle;
    bool isNew = false;
    if (ImageRegistry* images = Images())
        images->GetSharedImage(handle, res->mPath, res->mVariant, &isNew, res->mAlphaColor);
    MemoryImage* image = handle.GetSharedImage();
    if (!image) return Fail(FormatString("Failed to load image: %s", res->mPath.c_str()));

    // Another entry or an earlier load made the image: its alpha is done.
    if (isNew) {
        // Alpha is merged before AnalyseAlpha, so that the analysis sees the final pixels. A
        // failure here returns before the entry takes the picture, so the entry stays unloaded.
        if (!res->mAlphaImage.empty() && !ApplyAlphaImage(res, image)) return false;
        if (!res->mAlphaGrid.empty() && !ApplyAlphaGrid(res, image)) return false;
    }

    image->AnalyseAlpha();
    res->mImage = handle;
    image->mReleasePixels = res->mFreePixels;
    auto* surfaceImage = dynamic_cast<DDImage*>(image);
    if (res->mWantDDSurface) {
        image->AnalyseAlpha();
        // Only a picture without alpha asks for a surface, and its pixels are then released even
        // if the entry did not ask for that.
        if (!image->mHasAlpha) {
            if (surfaceImage) surfaceImage->mWantSurface = true;
            image->mReleasePixels = 1;
        }
    }
    if (res->mPalettize) {
        // A picture that already has a surface is only marked for a palette; any other is
        // converted now.
        if (surfaceImage && surfaceImage->HasSurface())
            image->mPalettize = 1;
        else
            image->ConvertToPalette();
    }
    if (res->mA4R4G4B4) image->mTextureFlags |= TEXTURE_A4R4G4B4;
    if (res->mA8R8G8B8) image->mTextureFlags |= TEXTURE_A8R8G8B8;
    if (res->mMinSubdivide) image->mTextureFlags |= TEXTURE_MIN_SUBDIVIDE;
    if (res->mCellTiming.mKind != ANIM_NONE)
        image->mCellTiming = std::make_unique<CellTiming>(res->mCellTiming);
    image->mRows = res->mRows;
    image->mColumns = res->mCols;
    // Pixels are released last, after the alpha analysis and palette conversion have had their
    // turn.
    if (image->mReleasePixels) image->ReleasePixels();
    ResourceLoaded(res);
    return true;
}

// Replaces the picture's alpha with the lowest byte of a second picture of the same size. It
// writes into the shared pixels directly, hence the PixelsChanged call at the end.
bool ResourceManager::ApplyAlphaImage(ImageRes* res, MemoryImage* image) {
    std::unique_ptr<ImageLib::Image> alpha = ImageLib::LoadImageFile(res->mAlphaImage, true);
    if (!alpha) return Fail(FormatString("Failed to load image: %s", res->mAlphaImage.c_str()));
    uint32_t* pixels = image->GetPixels();
    if (alpha->GetWidth() != image->GetWidth() || alpha->GetHeight() != image->GetHeight() || !pixels)
        return Fail(FormatString("AlphaImage size mismatch between %s and %s", res->mPath.c_str(),
                                 res->mAlphaImage.c_str()));
    const uint32_t* source = alpha->GetBits();
    const size_t count = size_t(image->GetWidth()) * size_t(image->GetHeight());
    // Colour stays and only the top byte changes: pixel 0xFF123456 with source 0xFF808080 becomes
    // 0x80123456.
    for (size_t i = 0; i < count; ++i) pixels[i] = (pixels[i] & 0x00FFFFFFu) | (source[i] & 0xFFu) << 24;
    image->PixelsChanged();
    return true;
}

// Stamps one cell-sized alpha picture onto every cell of the grid, so the file must have the size
// of a single cell and not of the whole picture.
bool ResourceManager::ApplyAlphaGrid(ImageRes* res, MemoryImage* image) {
    std::unique_ptr<ImageLib::Image> grid = ImageLib::LoadImageFile(res->mAlphaGrid, true);
    if (!grid) return Fail(FormatString("Failed to load image: %s", res->mAlphaGrid.c_str()));
    const int32_t width = image->GetWidth();
    // Division drops the rest: a width of 100 in 3 columns gives cells of 33, and the last pixel
    // column keeps its alpha. Parsing holds rows and columns to at least 1.
    const int32_t cellWidth = width / res->mCols;
    const int32_t cellHeight = image->GetHeight() / res->mRows;
    uint32_t* pixels = image->GetPixels();
    if (grid->GetWidth() != cellWidth || grid->GetHeight() != cellHeight || !pixels)
        return Fail(FormatString("GridAlphaImage size mismatch between %s and %s", res->mPath.c_str(),
                                 res->mAlphaGrid.c_str()));
    const uint32_t* source = grid->GetBits();
    for (int32_t row = 0; row < res->mRows; ++row) {
        for (int32_t col = 0; col < res->mCols; ++col) {
            for (int32_t y = 0; y < cellHeight; ++y) {
                // Finds the start of a cell's line in the whole picture. With width 128 and cells
                // of 32 by 32, row 1, column 1, y 2 starts at 34 * 128 + 32 = 4384.
                uint32_t* line =
                    pixels + size_t(row * cellHeight + y) * size_t(width) + size_t(col * cellWidth);
                const uint32_t* alphaLine = source + size_t(y) * size_t(cellWidth);
                for (int32_t x = 0; x < cellWidth; ++x)
                    line[x] = (line[x] & 0x00FFFFFFu) | (alphaLine[x] & 0xFFu) << 24;
            }
        }
    }
    image->PixelsChanged();
    return true;
}

bool ResourceManager::LoadSoundResource(SoundRes* res) {
    UseScope use(*this);
    SoundManager* sounds = mHost ? mHost->GetSoundManager() : nullptr;
    if (!sounds) return Fail(FormatString("Failed to load sound: %s", res->mPath.c_str()));
    const int id = sounds->UnusedSoundId();
    // A negative id means that no slot is free.
    if (id < 0) return Fail("Out of free sound ids");
    if (!sounds->LoadSoundInto(id, res->mPath)) {
        // A reader that failed half-way may have filled the slot.
        sounds->FreeSound(id);
        return Fail(FormatString("Failed to load sound: %s", res->mPath.c_str()));
    }
    if (res->mVolume >= 0) sounds->SetSoundBaseVolume(id, res->mVolume);
    if (res->mPanning != 0) sounds->SetSoundBasePan(id, res->mPanning);
    // The id is stored only after the sound is in its slot, so a failed entry still counts as not
    // loaded.
    res->mSoundId = id;
    ResourceLoaded(res);
    return true;
}

// Makes the entry's font from one of four sources, tried in this order: a system font, a glyph
// image with a descriptor, a copy of another entry's font, or a descriptor alone. The entry
// receives the font only after the checks, so a failure leaves it empty.
bool ResourceManager::LoadFontResource(FontRes* res) {
    UseScope use(*this);
    Font* font = nullptr;
    MemoryImage* glyphImage = nullptr;
    if (res->mSysFont) {
        // The first five characters are the "!sys:" mark; the rest is the font's name.
        auto* sysFont =
            TOVI_NEW SysFont(res->mPath.substr(5), res->mSize, res->mBold, res->mItalic, res->mUnderline);
        sysFont->mDropShadow = res->mShadow;
        font = sysFont;
    } else if (!res->mImagePath.empty()) {
        glyphImage = Images() ? Images()->LoadImage(res->mImagePath, true) : nullptr;
        if (!glyphImage) return Fail(FormatString("Failed to load image: %s", res->mImagePath.c_str()));
        font = TOVI_NEW ImageFont(glyphImage, res->mPath);
    } else if (res->mPath.rfind("!ref:", 0) == 0) {
        const std::string refId = res->mPath.substr(5);
        // Only a font that is already loaded can be referred to. Within a group the referred entry
        // must therefore be declared before the one that copies it.
        Font* source = GetLoadedFont(refId);
        if (!source) return Fail("Ref font not found: " + refId);
        // The entry deletes its font in FreeContents, so it needs a copy of its own.
        font = source->Clone();
    } else {
        // A font prepared by PrefetchImages is taken over by id. If the prefetch is gone or has
        // none to give, the font is made here.
        if (const std::shared_ptr<ImagePrefetch> prefetch = mPrefetch.lock())
            font = prefetch->TakeFont(res->mId);
        if (!font) font = TOVI_NEW ImageFont(Images(), res->mPath);
    }

    if (auto* imageFont = dynamic_cast<ImageFont*>(font)) {
        FontData* data = imageFont->GetFontData();
        if (!data || !data->mLoaded) {
            // The glyph image has not yet been handed to the layers, so both are deleted here; for
            // the other sources the image is null and deleting it does nothing.
            delete font;
            delete glyphImage;
            return Fail(FormatString("Failed to load font: %s", res->mPath.c_str()));
        }
        // The glyph image goes with the font data, which the font's copies
        // share: a copy made through "!ref:" outlives this entry's font.
        if (glyphImage) {
            for (const auto& layer : data->mLayers)
                if (layer->mImage.mUnsharedImage == glyphImage) layer->mImage.mOwnsUnshared = 1;
        }
        AddFontTags(*imageFont, res->mTags);
    }
    res->mFont = font;
    res->mImage = glyphImage;
    ResourceLoaded(res);
    return true;
}

// Lookups.

SharedImageHandle ResourceManager::FindImage(const std::string& id) {
    UseScope use(*this);
    auto* res = static_cast<ImageRes*>(Lookup(mImageMap, id));
    if (!res) return {};
    if (IsImageLoaded(res)) return res->mImage;
    if (res->mFromProgram || !LoadImageResource(res)) return {};
    return res->mImage;
}

Font* ResourceManager::FindFont(const std::string& id) {
    UseScope use(*this);
    auto* res = static_cast<FontRes*>(Lookup(mFontMap, id));
    if (!res) return nullptr;
    if (res->mFont) return res->mFont;
    // A program entry is never loaded from its path; it has a font only once SwapFont has supplied
    // one.
    if (res->mFromProgram || !LoadFontResource(res)) return nullptr;
    return res->mFont;
}

// Unlike FindFont this never starts a load, which keeps a "!ref:" font from setting off the
// loading of another.
Font* ResourceManager::GetLoadedFont(const std::string& id) {
    UseScope use(*this);
    auto* res = static_cast<FontRes*>(Lookup(mFontMap, id));
    return res ? res->mFont : nullptr;
}

SharedImageHandle ResourceManager::GetImageThrow(const std::string& id) {
    UseScope use(*this);
    auto* res = static_cast<ImageRes*>(Lookup(mImageMap, id));
    if (res && res->mImage.GetMemoryImage()) return res->mImage;
    Fail(FormatString("Image resource not found: %s", id.c_str()));
    // The lookups that throw do not load anything, so the contents must be there beforehand. Fail
    // keeps an earlier error, and the exception then carries that text.
    throw ResourceManagerException(mError);
}

int ResourceManager::GetSoundThrow(const std::string& id) {
    UseScope use(*this);
    auto* res = static_cast<SoundRes*>(Lookup(mSoundMap, id));
    if (res && res->mSoundId != -1) return res->mSoundId;
    Fail(FormatString("Sound resource not found: %s", id.c_str()));
    throw ResourceManagerException(mError);
}

Font* ResourceManager::GetFontThrow(const std::string& id) {
    UseScope use(*this);
    auto* res = static_cast<FontRes*>(Lookup(mFontMap, id));
    if (res && res->mFont) return res->mFont;
    Fail(FormatString("Font resource not found: %s", id.c_str()));
    throw ResourceManagerException(mError);
}

// Replaces an entry's picture with one the program made and takes ownership of it. A null image
// just empties the entry, and an unknown id returns false without taking the image.
bool ResourceManager::SwapImage(const std::string& id, MemoryImage* image) {
    UseScope use(*this);
    auto* res = static_cast<ImageRes*>(Lookup(mImageMap, id));
    if (!res) return false;
    res->FreeContents();
    if (image) {
        res->mImage.AssignUnshared(image);
        res->mImage.mOwnsUnshared = 1;
    }
    return true;
}

bool ResourceManager::SwapFont(const std::string& id, Font* font) {
    UseScope use(*this);
    auto* res = static_cast<FontRes*>(Lookup(mFontMap, id));
    if (!res) return false;
    // The old font is deleted here, so pointers obtained earlier from FindFont or GetFontThrow for
    // this id are no longer valid. The entry owns the new one and will delete it in the same way.
    res->FreeContents();
    res->mFont = font;
    return true;
}

// Freeing.

void ResourceManager::DeleteResources(const std::string& group) {
    UseScope use(*this);
    DeleteResourceMap(mImageMap, group);
    DeleteResourceMap(mSoundMap, group);
    DeleteResourceMap(mFontMap, group);
}

void ResourceManager::DeleteResourceMap(ResMap& map, const std::string& group) {
    UseScope use(*this);
    for (auto& [id, res] : map)
        if (group.empty() || res->mResGroup == group) res->FreeContents();
}

}  // namespace Tovi
