#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tovi/graphics/Color.h"
#include "tovi/graphics/DescParser.h"
#include "tovi/graphics/FontLayerDef.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

class SharedImageHandle;
class ImageRegistry;

// The shared description of a bitmap font: a character map, a default point
// size, named layers and the defines of its descriptor. It is read from a
// font descriptor, or made from one image and a file of character widths.
// Fonts share it through a reference count. Descriptors and width files are
// outside input: every value is checked before use, and their sizes are
// bounded (kMaxLayers, kMaxTags, kMaxDefineElements, kMaxValue).
class FontData : public DescParser {
public:
    FontData();
    ~FontData() override;

    void AddRef();
    // Deletes the data when the count reaches 0.
    void Release();

    // False at once when already loaded; otherwise reads the descriptor,
    // sets mLoaded to the outcome and returns true.
    bool Load(ImageRegistry* registry, const std::string& path);
    // One layer from the image (held, not owned) and the widths file; false
    // when already loaded, when the file cannot be read or is malformed.
    bool LoadFromImage(MemoryImage* image, const std::string& metricsPath);

    // The layer named by a single element's text (any case); reports
    // "Undefined Layer" when there is none.
    bool GetLayer(const DataElement& element, FontLayerDef*& layer);
    // Four fractions (r g b a), or one 0xAARRGGBB integer (alpha 255 when its
    // top byte is 0).
    bool DataToColor(const DataElement& element, Color& color);

    bool HandleCommand(ListDataElement& command) override;
    // Shows the message with the descriptor path, the command's line and
    // text through the registry's fatal-error report (the application's box;
    // nothing shown without a registry); the program goes on. Returns false.
    bool ReportError(const std::string& message) override;

    // Layers at most; each costs some 70 KB.
    static constexpr size_t kMaxLayers = 256;
    // Required plus excluded tags of one layer at most.
    static constexpr size_t kMaxTags = 1024;
    // Elements of all defines together at most.
    static constexpr size_t kMaxDefineElements = 1000000;
    // Integer arguments lie within -kMaxValue .. kMaxValue.
    static constexpr int32_t kMaxValue = 1 << 20;

    bool mLoaded = false;
    std::atomic<int32_t> mRefCount{0};
    ImageRegistry* mRegistry = nullptr;
    int32_t mDefaultPointSize = 0;
    uint8_t mCharMap[256];
    std::vector<std::unique_ptr<FontLayerDef>> mLayers;
    std::map<std::string, FontLayerDef*> mLayerNames;
    std::string mDescriptorPath;
    std::string mErrorHeader;

protected:
    // The image of the file for a layer; isNew tells that this call read it.
    virtual bool GetLayerImage(SharedImageHandle& handle, const std::string& path, bool& isNew);

private:
    using Handler = bool (FontData::*)(ListDataElement& args);
    struct CommandInfo {
        const char* name;
        size_t argumentCount;
        Handler handler;
        // The layer value that the integer setters change.
        int32_t FontLayerDef::*field;
    };
    // What one entry of a per-character list did.
    enum class Entry { Applied, Wrong, Failed };
    using EntryHandler = Entry (FontData::*)(FontLayerDef& layer, const std::string& key,
                                             const DataElement& entry);
    static const CommandInfo kCommands[];

    // A new layer at the end of the list, named unless the name is taken.
    FontLayerDef* AddLayer(const std::string& name, const FontLayerDef* source, bool& nameTaken);
    // Replaces the define of the upper-cased name, keeping the total bound.
    bool SetDefine(const std::string& name, std::unique_ptr<DataElement> value);
    bool WrongArgument();

    bool CmdDefine(ListDataElement& args);
    bool CmdCreateHorzSpanRectList(ListDataElement& args);
    bool CmdSetDefaultPointSize(ListDataElement& args);
    bool CmdSetCharMap(ListDataElement& args);
    bool CmdCreateLayer(ListDataElement& args);
    bool CmdCreateLayerFrom(ListDataElement& args);
    bool CmdLayerRequireTags(ListDataElement& args);
    bool CmdLayerExcludeTags(ListDataElement& args);
    bool CmdLayerPointRange(ListDataElement& args);
    bool CmdLayerSetImage(ListDataElement& args);
    bool CmdLayerSetDrawMode(ListDataElement& args);
    bool CmdLayerSetColorMult(ListDataElement& args);
    bool CmdLayerSetColorAdd(ListDataElement& args);
    bool CmdLayerSetOffset(ListDataElement& args);
    bool CmdLayerSetCharWidths(ListDataElement& args);
    bool CmdLayerSetImageMap(ListDataElement& args);
    bool CmdLayerSetCharOffsets(ListDataElement& args);
    bool CmdLayerSetKerningPairs(ListDataElement& args);
    bool CmdLayerSetCharOrders(ListDataElement& args);
    bool CmdLayerSetInteger(ListDataElement& args);
    bool AddTags(ListDataElement& args, bool required);
    bool SetColor(ListDataElement& args, Color FontLayerDef::*field);
    // The layer (args 1), then each key of the list args 2 (keyLength bytes
    // each) with the entry of the list args 3 at the same place.
    bool ForEachKey(ListDataElement& args, size_t keyLength, EntryHandler apply);
    Entry ApplyWidth(FontLayerDef& layer, const std::string& key, const DataElement& entry);
    Entry ApplyOrder(FontLayerDef& layer, const std::string& key, const DataElement& entry);
    Entry ApplyOffset(FontLayerDef& layer, const std::string& key, const DataElement& entry);
    Entry ApplyKerning(FontLayerDef& layer, const std::string& key, const DataElement& entry);
    Entry ApplyImageRect(FontLayerDef& layer, const std::string& key, const DataElement& entry);

    // The element count of every define together.
    size_t mDefineElements = 0;
    // The command being handled.
    const CommandInfo* mCurrentCommand = nullptr;
    // Images read for layers, by upper-case path; they live as long as the data.
    std::map<std::string, std::unique_ptr<MemoryImage>> mLayerImages;
};

}  // namespace Tovi
