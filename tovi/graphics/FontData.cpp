/*
 * Builds a bitmap font's layers, either by running the commands of a descriptor or directly from
 * one image and a widths file. For a descriptor, HandleCommand finds the command in kCommands,
 * checks its argument count and calls the handler, which looks up its layer by name, converts the
 * arguments and changes the layer. A layer must be created before a command names it, and needs
 * its image before its image map. Errors go through ReportError, which returns false so that a
 * handler can report and fail in one statement. Images read for layers stay in mLayerImages, and
 * the layers only borrow them.
 */
#include "tovi/graphics/FontData.h"

#include <algorithm>
#include <cmath>

#include "tovi/core/PathUtil.h"
#include "tovi/core/TextUtil.h"
#include "tovi/graphics/ImageRegistry.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/platform/Files.h"

namespace Tovi {

namespace {

// The cast is unchecked, here and in AsList: callers must have tested IsList() first.
const std::string& Text(const DataElement& e) {
    return static_cast<const SingleDataElement&>(e).Text();
}
const ListDataElement& AsList(const DataElement& e) {
    return static_cast<const ListDataElement&>(e);
}

// A list counts as one element plus everything inside it, so (a (b c)) counts 5: two lists and
// three texts. SetDefine measures its bound with this.
size_t CountElements(const DataElement& e) {
    size_t n = 1;
    if (e.IsList())
        for (size_t i = 0; i < AsList(e).Size(); ++i) n += CountElements(*AsList(e).At(i));
    return n;
}

bool InRange(int v) {
    return v >= -FontData::kMaxValue && v <= FontData::kMaxValue;
}

// A single element whose own text is an integer within the bound.
bool ToInteger(const DataElement& e, int32_t& out) {
    int v = 0;
    // On failure out keeps its old value, which lets CmdSetDefaultPointSize pass a member
    // directly.
    if (e.IsList() || !ParseInteger(Text(e), v) || !InRange(v)) return false;
    out = v;
    return true;
}

// A list of exactly n such integers.
bool ToIntegers(const DataElement& e, size_t n, int32_t* out) {
    if (!e.IsList() || AsList(e).Size() != n) return false;
    // A bad element in the middle leaves the earlier ones already written to out, so callers pass
    // a local array and copy from it only on success.
    for (size_t i = 0; i < n; ++i)
        if (!ToInteger(*AsList(e).At(i), out[i])) return false;
    return true;
}

// Accepts a bare name only: "a/b", "..", and "c:x" are refused, so that the name, joined to the
// descriptor's directory, refers to an entry of that directory.
bool IsSimpleFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find(':') == std::string::npos;
}

// Scales a fraction to 0..255 and drops the rest: 0.5 gives 127.5 and so 127. The clamp comes
// before the cast because converting a double beyond the range of int32_t is undefined; it does
// not limit the result to a channel, so 2.0 gives 510.
int32_t FractionToChannel(double f) {
    return static_cast<int32_t>(std::trunc(std::clamp(f * 255.0, -1e6, 1e6)));
}

// The widths file: whitespace-separated words.
class WordReader {
public:
    // Keeps a reference, not a copy, so the text must outlive the reader.
    explicit WordReader(const std::string& text) : mText(text) {}
    // Skips blanks, then takes everything up to the next blank. At the end of the text the word
    // comes out empty and the result is false.
    bool Next(std::string& word) {
        while (mPos < mText.size() && IsBlank(mText[mPos])) ++mPos;
        size_t start = mPos;
        while (mPos < mText.size() && !IsBlank(mText[mPos])) ++mPos;
        word = mText.substr(start, mPos - start);
        return !word.empty();
    }
    // The word is consumed even when it is no integer in range; value is then left unchanged.
    bool NextInteger(int32_t& value) {
        std::string word;
        int v = 0;
        if (!Next(word) || !ParseInteger(word, v) || !InRange(v)) return false;
        value = v;
        return true;
    }

private:
    static bool IsBlank(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    }
    const std::string& mText;
    size_t mPos = 0;
};

}  // namespace

// The argument count leaves out the command word itself. Rows that use CmdLayerSetInteger must
// name a field, since that handler writes through it; the other handlers ignore it. A new plain
// integer setting needs only a row here and a member in FontLayerDef.
const FontData::CommandInfo FontData::kCommands[] = {
    {"Define", 2, &FontData::CmdDefine, nullptr},
    {"CreateHorzSpanRectList", 3, &FontData::CmdCreateHorzSpanRectList, nullptr},
    {"SetDefaultPointSize", 1, &FontData::CmdSetDefaultPointSize, nullptr},
    {"SetCharMap", 2, &FontData::CmdSetCharMap, nullptr},
    {"CreateLayer", 1, &FontData::CmdCreateLayer, nullptr},
    {"CreateLayerFrom", 2, &FontData::CmdCreateLayerFrom, nullptr},
    {"LayerRequireTags", 2, &FontData::CmdLayerRequireTags, nullptr},
    {"LayerExcludeTags", 2, &FontData::CmdLayerExcludeTags, nullptr},
    {"LayerPointRange", 3, &FontData::CmdLayerPointRange, nullptr},
    {"LayerSetPointSize", 2, &FontData::CmdLayerSetInteger, &FontLayerDef::mPointSize},
    {"LayerSetHeight", 2, &FontData::CmdLayerSetInteger, &FontLayerDef::mHeight},
    {"LayerSetImage", 2, &FontData::CmdLayerSetImage, nullptr},
    {"LayerSetDrawMode", 2, &FontData::CmdLayerSetDrawMode, nullptr},
    {"LayerSetColorMult", 2, &FontData::CmdLayerSetColorMult, nullptr},
    {"LayerSetColorAdd", 2, &FontData::CmdLayerSetColorAdd, nullptr},
    {"LayerSetAscent", 2, &FontData::CmdLayerSetInteger, &FontLayerDef::mAscent},
    {"LayerSetAscentPadding", 2, &FontData::CmdLayerSetInteger, &FontLayerDef::mAscentPadding},
    {"LayerSetLineSpacingOffset", 2, &FontData::CmdLayerSetInteger, &FontLayerDef::mLineSpacingOffset},
    {"LayerSetOffset", 2, &FontData::CmdLayerSetOffset, nullptr},
    {"LayerSetCharWidths", 3, &FontData::CmdLayerSetCharWidths, nullptr},
    {"LayerSetSpacing", 2, &FontData::CmdLayerSetInteger, &FontLayerDef::mSpacing},
    {"LayerSetImageMap", 3, &FontData::CmdLayerSetImageMap, nullptr},
    {"LayerSetCharOffsets", 3, &FontData::CmdLayerSetCharOffsets, nullptr},
    {"LayerSetKerningPairs", 3, &FontData::CmdLayerSetKerningPairs, nullptr},
    {"LayerSetBaseOrder", 2, &FontData::CmdLayerSetInteger, &FontLayerDef::mBaseOrder},
    {"LayerSetCharOrders", 3, &FontData::CmdLayerSetCharOrders, nullptr},
};

// Each byte starts out mapped to itself; SetCharMap or the case fallback of LoadFromImage changes
// single entries.
FontData::FontData() {
    for (int i = 0; i < 256; ++i) mCharMap[i] = static_cast<uint8_t>(i);
}

// Members are destroyed in reverse order of declaration, so mLayerImages would go before mLayers.
// Clearing by hand turns that around, since the layers' handles point into those images.
FontData::~FontData() {
    // The layers let go of their images before the images go.
    mLayerNames.clear();
    mLayers.clear();
}

// The count starts at 0, not 1, so the creator must also call this before it can give up its share
// with Release.
void FontData::AddRef() {
    mRefCount.fetch_add(1);
}

void FontData::Release() {
    // fetch_sub returns the count before the subtraction, so 1 means that this call dropped the
    // last reference. Testing the result rather than reading the count again lets exactly one
    // thread delete.
    if (mRefCount.fetch_sub(1) == 1) delete this;
}

// A true result says only that a load was attempted; callers must look at mLoaded for the outcome.
bool FontData::Load(ImageRegistry* registry, const std::string& path) {
    if (mLoaded) return false;
    mRegistry = registry;
    mCommandText.clear();
    mErrorHeader = "Font Descriptor Error in " + path + "\r\n";
    // Set before the descriptor is read, because LayerSetImage resolves image names against this
    // path while the commands run.
    mDescriptorPath = path;
    mLoaded = LoadDescriptor(path);
    return true;
}

// The file holds the width of the space, the ascent, then pairs of a character and its width. With
// "4 10 a 6 b 5" the space is 4 wide, the ascent is 10, a gets the image columns 0 to 5 and b the
// columns 6 to 10. The image must outlive this data.
bool FontData::LoadFromImage(MemoryImage* image, const std::string& metricsPath) {
    if (mLoaded || !image) return false;
    bool nameTaken = false;
    // The single layer is registered under the empty name, which also makes the call fail if such
    // a layer exists already.
    FontLayerDef* layer = AddLayer("", nullptr, nameTaken);
    if (!layer || nameTaken) return false;
    layer->mImage.AssignUnshared(image);
    layer->mAscent = image->GetHeight();
    layer->mImageMapHeight = image->GetHeight();

    std::string text;
    if (!Platform::Files::ReadFile(metricsPath, text, true)) return false;
    mDescriptorPath = metricsPath;
    mErrorHeader = "Font Descriptor Error in " + metricsPath + "\r\n";

    WordReader reader(text);
    int32_t spaceWidth = 0, ascent = 0;
    if (!reader.NextInteger(spaceWidth) || !reader.NextInteger(ascent) || spaceWidth < 0)
        return ReportError("Invalid Paramater Type");
    // A space cannot appear as a word in a blank-separated file, so its width has a fixed place at
    // the front. It gets a width but no image rectangle.
    layer->mGlyphs[uint8_t(' ')].mWidth = spaceWidth;
    layer->mAscent = ascent;

    // The glyphs lie side by side from the left edge; each must lie inside the image.
    int64_t x = 0;
    std::string word;
    // Running out of words between pairs ends the loop normally; a character without a width after
    // it is an error. Characters are single bytes, so a multi-byte UTF-8 character is refused.
    while (reader.Next(word)) {
        int32_t width = 0;
        if (word.size() != 1 || !reader.NextInteger(width)) return ReportError("Invalid Paramater Type");
        // x never exceeds the image width, because each width is checked before it is added. In an
        // image 10 wide, a width of 6 passes, and a following 5 fails as 6 + 5 is 11.
        if (width < 0 || x + width > image->GetWidth()) return ReportError("Image rectangle out of bounds");
        GlyphRecord& glyph = layer->mGlyphs[static_cast<uint8_t>(word[0])];
        glyph.mImageRect = Rect(static_cast<int32_t>(x), 0, width, image->GetHeight());
        glyph.mWidth = width;
        x += width;
    }

    // A letter without a width borrows the glyph of its other case: if the file lists only A, then
    // a is mapped to A. Both loops test the widths, not the map, so the first does not influence
    // the second, and a letter with its own width keeps its own glyph.
    for (int c = 'A'; c <= 'Z'; ++c) {
        const int lower = c - 'A' + 'a';
        if (layer->mGlyphs[c].mWidth == 0 && layer->mGlyphs[lower].mWidth != 0)
            mCharMap[c] = static_cast<uint8_t>(lower);
    }
    for (int c = 'a'; c <= 'z'; ++c) {
        const int upper = c - 'a' + 'A';
        if (layer->mGlyphs[c].mWidth == 0 && layer->mGlyphs[upper].mWidth != 0)
            mCharMap[c] = static_cast<uint8_t>(upper);
    }
    mLoaded = true;
    return true;
}

// The base class is told first, whether or not there is a registry to show the message.
bool FontData::ReportError(const std::string& message) {
    DescParser::ReportError(message);
    if (!mRegistry) return false;
    std::string text = mErrorHeader + message;
    // The command text is empty when the error arose outside a command; the line number would mean
    // nothing then and is left out.
    if (!mCommandText.empty()) text += FormatString(" on Line %d:\r\n\r\n", mCommandLine) + mCommandText;
    mRegistry->FatalErrorNarrow(text);
    return false;
}

bool FontData::WrongArgument() {
    return ReportError("Invalid Paramater Type");
}

// A list fails silently, an unknown name with a report. The command handlers answer either with
// WrongArgument, so an unknown layer produces two reports in a row. On failure layer is null.
bool FontData::GetLayer(const DataElement& element, FontLayerDef*& layer) {
    layer = nullptr;
    if (element.IsList()) return false;
    auto it = mLayerNames.find(ToUpperCase(Text(element)));
    if (it == mLayerNames.end()) return ReportError("Undefined Layer");
    layer = it->second;
    return true;
}

bool FontData::DataToColor(const DataElement& element, Color& color) {
    if (element.IsList()) {
        std::vector<double> v;
        if (!DataToDoubleVector(element, v) || v.size() != 4) return false;
        color = Color::ColorRGBA(FractionToChannel(v[0]), FractionToChannel(v[1]), FractionToChannel(v[2]),
                                 FractionToChannel(v[3]));
        return true;
    }
    int value = 0;
    // InRange is not applied here, since a colour uses all 32 bits. The cast keeps the bit
    // pattern: -1 becomes 0xFFFFFFFF, opaque white.
    if (!ParseInteger(Text(element), value)) return false;
    color = Color::ColorFromARGB(static_cast<uint32_t>(value));
    return true;
}

// Needs a non-empty command whose first element is a single one, as Text is applied to it
// unchecked. Command names match in any case.
bool FontData::HandleCommand(ListDataElement& command) {
    const std::string word = ToUpperCase(Text(*command.At(0)));
    for (const CommandInfo& info : kCommands) {
        if (word != ToUpperCase(info.name)) continue;
        // Size() includes the command word. The handlers rely on this check and read At(1) up to
        // their last argument without testing the size.
        if (command.Size() - 1 != info.argumentCount) return ReportError("Invalid Number of Parameters");
        // CmdLayerSetInteger reads the row to learn which field to set, so the pointer must be in
        // place before the call; it is valid only during it.
        mCurrentCommand = &info;
        bool ok = (this->*info.handler)(command);
        mCurrentCommand = nullptr;
        return ok;
    }
    return ReportError("Unknown Command");
}

// Returns null only when the list is full. With a taken name the layer is still appended, but the
// name goes on meaning the earlier layer.
FontLayerDef* FontData::AddLayer(const std::string& name, const FontLayerDef* source, bool& nameTaken) {
    nameTaken = false;
    if (mLayers.size() >= kMaxLayers) return nullptr;
    // A copy takes over everything from the source, glyphs, tags and image handle included; later
    // changes to either do not touch the other's fields.
    auto layer = source ? std::make_unique<FontLayerDef>(*source) : std::make_unique<FontLayerDef>(this);
    layer->mOwner = this;
    FontLayerDef* added = layer.get();
    // The vector holds pointers, so growing it does not move the layers and the raw pointers in
    // mLayerNames stay valid.
    mLayers.push_back(std::move(layer));
    nameTaken = !mLayerNames.emplace(name, added).second;
    return added;
}

// The name must already be in upper case. A null value just removes the define.
bool FontData::SetDefine(const std::string& name, std::unique_ptr<DataElement> value) {
    auto it = mDefines.find(name);
    if (it != mDefines.end()) {
        // The old value is taken off the total before the new one is measured, so replacing a
        // large define by one of equal size fits.
        mDefineElements -= CountElements(*it->second);
        mDefines.erase(it);
    }
    if (!value) return true;
    size_t count = CountElements(*value);
    // The total never exceeds the bound, so this unsigned subtraction cannot wrap. With 999,990
    // elements in use a value of 10 still fits and one of 11 is refused.
    if (count > kMaxDefineElements - mDefineElements) return ReportError("Defines Too Large");
    mDefineElements += count;
    mDefines[name] = std::move(value);
    return true;
}

bool FontData::CmdDefine(ListDataElement& args) {
    const DataElement& name = *args.At(1);
    if (name.IsList() || IsLiteral(Text(name))) return WrongArgument();
    const std::string key = ToUpperCase(Text(name));
    // The old entry goes before the value is evaluated, so a define that mentions its own name
    // does not find its former value in mDefines. If the evaluation fails, the name stays
    // undefined.
    SetDefine(key, nullptr);
    const DataElement& value = *args.At(2);
    std::unique_ptr<DataElement> copy;
    if (value.IsList()) {
        auto list = std::make_unique<ListDataElement>();
        if (!GetValues(AsList(value), *list)) return false;
        copy = std::move(list);
    } else {
        // A name of another define stands for a copy of its value; any other text is stored as
        // written.
        const DataElement* define = LookUpDefine(Text(value));
        copy = define ? define->Duplicate() : value.Duplicate();
    }
    return SetDefine(key, std::move(copy));
}

// Cuts a horizontal strip into adjoining rectangles, one for each width, and stores them as a
// define. The rectangle (10 0 100 16) with widths (5 7) gives ((10 0 5 16) (15 0 7 16)). Only x, y
// and height come from the rectangle; its own width is not used.
bool FontData::CmdCreateHorzSpanRectList(ListDataElement& args) {
    std::vector<int> rect, widths;
    if (args.At(1)->IsList() || !DataToIntVector(*args.At(2), rect) || rect.size() != 4 ||
        !DataToIntVector(*args.At(3), widths))
        return WrongArgument();
    auto list = std::make_unique<ListDataElement>();
    int64_t x = rect[0];
    for (int w : widths) {
        // x is 64 bits wide so that the running sum cannot overflow; this test guarantees that the
        // cast to int below keeps its value.
        if (x < INT32_MIN || x > INT32_MAX) return WrongArgument();
        auto entry = std::make_unique<ListDataElement>();
        // Numbers are written back as text because that is what single elements hold; ToInteger
        // parses them again when the list reaches LayerSetImageMap.
        for (int64_t v : {x, int64_t{rect[1]}, int64_t{w}, int64_t{rect[3]}})
            entry->Append(std::make_unique<SingleDataElement>(FormatString("%d", static_cast<int>(v))));
        list->Append(std::move(entry));
        x += w;
    }
    return SetDefine(ToUpperCase(Text(*args.At(1))), std::move(list));
}

bool FontData::CmdSetDefaultPointSize(ListDataElement& args) {
    return ToInteger(*args.At(1), mDefaultPointSize) || WrongArgument();
}

bool FontData::CmdSetCharMap(ListDataElement& args) {
    std::vector<std::string> from, to;
    if (!DataToStringVector(*args.At(1), from) || !DataToStringVector(*args.At(2), to))
        return WrongArgument();
    if (from.size() != to.size()) return ReportError("List Size Mismatch");
    bool wrong = false;
    // A pair that is not one byte on each side is skipped and the rest still applied; the error is
    // reported once after the loop.
    for (size_t i = 0; i < from.size(); ++i) {
        if (from[i].size() != 1 || to[i].size() != 1) {
            wrong = true;
            continue;
        }
        // char may be signed, so the cast to uint8_t keeps bytes above 127 from becoming negative
        // indexes.
        mCharMap[static_cast<uint8_t>(from[i][0])] = static_cast<uint8_t>(to[i][0]);
    }
    return !wrong || WrongArgument();
}

bool FontData::CmdCreateLayer(ListDataElement& args) {
    if (args.At(1)->IsList()) return WrongArgument();
    bool nameTaken = false;
    if (!AddLayer(ToUpperCase(Text(*args.At(1))), nullptr, nameTaken)) return ReportError("Too Many Layers");
    // A duplicate name is reported, but the command still counts as done because the layer was
    // added.
    if (nameTaken) ReportError("Layer Already Exists");
    return true;
}

// The copy is taken at this moment, so only settings made on the source before this command carry
// over.
bool FontData::CmdCreateLayerFrom(ListDataElement& args) {
    FontLayerDef* source = nullptr;
    if (args.At(1)->IsList() || !GetLayer(*args.At(2), source)) return WrongArgument();
    bool nameTaken = false;
    if (!AddLayer(ToUpperCase(Text(*args.At(1))), source, nameTaken)) return ReportError("Too Many Layers");
    if (nameTaken) ReportError("Layer Already Exists");
    return true;
}

bool FontData::AddTags(ListDataElement& args, bool required) {
    FontLayerDef* layer = nullptr;
    std::vector<std::string> tags;
    if (!GetLayer(*args.At(1), layer) || !DataToStringVector(*args.At(2), tags)) return WrongArgument();
    // The tags of both kinds share one bound, kept here, so the subtraction cannot wrap. With 1000
    // required and 20 excluded tags 4 places are left; a list of 5 is refused whole.
    if (tags.size() > kMaxTags - layer->mRequiredTags.size() - layer->mExcludedTags.size())
        return ReportError("Too Many Tags");
    auto& list = required ? layer->mRequiredTags : layer->mExcludedTags;
    for (const std::string& tag : tags) list.push_back(ToUpperCase(tag));
    return true;
}

bool FontData::CmdLayerRequireTags(ListDataElement& args) {
    return AddTags(args, true);
}

bool FontData::CmdLayerExcludeTags(ListDataElement& args) {
    return AddTags(args, false);
}

bool FontData::CmdLayerPointRange(ListDataElement& args) {
    FontLayerDef* layer = nullptr;
    int32_t smallest = 0, largest = 0;
    // Both numbers go to locals first, so a bad second one does not leave a half-changed range in
    // the layer.
    if (!GetLayer(*args.At(1), layer) || !ToInteger(*args.At(2), smallest) ||
        !ToInteger(*args.At(3), largest))
        return WrongArgument();
    layer->mMinPointSize = smallest;
    layer->mMaxPointSize = largest;
    return true;
}

bool FontData::CmdLayerSetInteger(ListDataElement& args) {
    FontLayerDef* layer = nullptr;
    int32_t value = 0;
    if (!GetLayer(*args.At(1), layer) || !ToInteger(*args.At(2), value)) return WrongArgument();
    // The table row of the running command picks the member: for LayerSetAscent this writes
    // mAscent. It works only when called through HandleCommand.
    layer->*(mCurrentCommand->field) = value;
    return true;
}

// The key ignores case, so "Font.png" and "FONT.PNG" share one image, read under the spelling that
// came first. A failed read stores nothing and reports nothing; the caller reports. The map owns
// the image, and the handle merely refers to it.
bool FontData::GetLayerImage(SharedImageHandle& handle, const std::string& path, bool& isNew) {
    // Each file is read once for all layers of this data.
    const std::string key = ToUpperCase(path);
    auto it = mLayerImages.find(key);
    isNew = it == mLayerImages.end();
    if (isNew) {
        std::unique_ptr<ImageLib::Image> decoded = ImageLib::LoadImageFile(path, true);
        if (!decoded) return false;
        auto image = std::make_unique<MemoryImage>(mRegistry);
        const int width = decoded->GetWidth(), height = decoded->GetHeight();
        image->AdoptPixels(decoded->TakeBits(), width, height, false);
        image->mFileName = path;
        it = mLayerImages.emplace(key, std::move(image)).first;
    }
    handle.AssignUnshared(it->second.get());
    return true;
}

bool FontData::CmdLayerSetImage(ListDataElement& args) {
    FontLayerDef* layer = nullptr;
    std::string name;
    if (!GetLayer(*args.At(1), layer) || !DataToString(*args.At(2), name)) return WrongArgument();
    // The image lies beside the descriptor.
    if (!IsSimpleFileName(name)) return ReportError("Failed to Load Image");
    const std::string path = ResolvePathFrom(name, PathDirectory(mDescriptorPath));
    // The image goes to a local handle first, so that a failed load leaves the layer's present
    // image in place.
    SharedImageHandle handle;
    bool isNew = false;
    if (!GetLayerImage(handle, path, isNew) || !handle.GetImage()) return ReportError("Failed to Load Image");
    // Layers naming the same file share one image, so it is converted only by the call that read
    // it.
    if (isNew && handle.GetMemoryImage()) handle.GetMemoryImage()->ConvertToPalette();
    layer->mImage = handle;
    return true;
}

bool FontData::CmdLayerSetDrawMode(ListDataElement& args) {
    FontLayerDef* layer = nullptr;
    int32_t mode = 0;
    // The value -1, which keeps the context's mode, is refused here; a layer has it only by
    // default or by copying.
    if (!GetLayer(*args.At(1), layer) || !ToInteger(*args.At(2), mode) ||
        (mode != DRAW_NORMAL && mode != DRAW_ADDITIVE))
        return WrongArgument();
    layer->mDrawMode = mode;
    return true;
}

// The colour is parsed into a local and stored through the member pointer only on success, so a
// bad argument leaves the layer's colour alone.
bool FontData::SetColor(ListDataElement& args, Color FontLayerDef::*field) {
    FontLayerDef* layer = nullptr;
    Color color;
    if (!GetLayer(*args.At(1), layer) || !DataToColor(*args.At(2), color)) return WrongArgument();
    layer->*field = color;
    return true;
}

bool FontData::CmdLayerSetColorMult(ListDataElement& args) {
    return SetColor(args, &FontLayerDef::mColorMult);
}

bool FontData::CmdLayerSetColorAdd(ListDataElement& args) {
    return SetColor(args, &FontLayerDef::mColorAdd);
}

bool FontData::CmdLayerSetOffset(ListDataElement& args) {
    FontLayerDef* layer = nullptr;
    std::vector<int> offset;
    // DataToIntVector takes the place of ToInteger here, so the bound on integer arguments has to
    // be tested separately.
    if (!GetLayer(*args.At(1), layer) || !DataToIntVector(*args.At(2), offset) || offset.size() != 2 ||
        !InRange(offset[0]) || !InRange(offset[1]))
        return WrongArgument();
    layer->mOffsetX = offset[0];
    layer->mOffsetY = offset[1];
    return true;
}

// Wrong entries are skipped and reported together at the end, while a Failed one stops the loop at
// once. Entries applied before either remain in the layer.
bool FontData::ForEachKey(ListDataElement& args, size_t keyLength, EntryHandler apply) {
    FontLayerDef* layer = nullptr;
    std::vector<std::string> keys;
    ListDataElement entries;
    if (!GetLayer(*args.At(1), layer)) return WrongArgument();
    // ApplyImageRect compares with the image's size and dereferences the image without a test of
    // its own, so this check must come first.
    if (apply == &FontData::ApplyImageRect && !layer->mImage.GetImage())
        return ReportError("Layer image not set");
    if (!DataToStringVector(*args.At(2), keys) || !DataToList(*args.At(3), entries)) return WrongArgument();
    if (keys.size() != entries.Size()) return ReportError("List Size Mismatch");
    bool wrong = false;
    for (size_t i = 0; i < keys.size(); ++i) {
        // The length test comes before the call because the apply methods index key[0], and for
        // kerning key[1], unchecked.
        Entry result =
            keys[i].size() == keyLength ? (this->*apply)(*layer, keys[i], *entries.At(i)) : Entry::Wrong;
        // The apply method has already reported its error, so nothing is added here.
        if (result == Entry::Failed) return false;
        wrong = wrong || result == Entry::Wrong;
    }
    // The height is the largest rectangle height plus vertical offset over all glyphs: heights 12
    // and 14 with offsets 3 and 0 give 15. Offsets set after the image map do not change it, so a
    // descriptor must set them before if they are to count.
    if (apply == &FontData::ApplyImageRect) {
        int32_t height = layer->mGlyphs[0].mImageRect.mHeight + layer->mGlyphs[0].mOffsetY;
        for (const GlyphRecord& g : layer->mGlyphs)
            height = std::max(height, g.mImageRect.mHeight + g.mOffsetY);
        layer->mImageMapHeight = height;
    }
    return !wrong || WrongArgument();
}

FontData::Entry FontData::ApplyWidth(FontLayerDef& layer, const std::string& key, const DataElement& entry) {
    int32_t width = 0;
    // A glyph never moves the pen backwards.
    if (!ToInteger(entry, width) || width < 0) return Entry::Wrong;
    layer.mGlyphs[static_cast<uint8_t>(key[0])].mWidth = width;
    return Entry::Applied;
}

FontData::Entry FontData::ApplyOrder(FontLayerDef& layer, const std::string& key, const DataElement& entry) {
    int32_t order = 0;
    if (!ToInteger(entry, order)) return Entry::Wrong;
    layer.mGlyphs[static_cast<uint8_t>(key[0])].mOrder = order;
    return Entry::Applied;
}

FontData::Entry FontData::ApplyOffset(FontLayerDef& layer, const std::string& key, const DataElement& entry) {
    int32_t offset[2];
    if (!ToIntegers(entry, 2, offset)) return Entry::Wrong;
    GlyphRecord& glyph = layer.mGlyphs[static_cast<uint8_t>(key[0])];
    glyph.mOffsetX = offset[0];
    glyph.mOffsetY = offset[1];
    return Entry::Applied;
}

// The amount is stored under the first byte's glyph, indexed by the second byte, so "AV" and "VA"
// are separate pairs.
FontData::Entry FontData::ApplyKerning(FontLayerDef& layer, const std::string& key,
                                       const DataElement& entry) {
    int value = 0;
    if (entry.IsList() || !ParseInteger(Text(entry), value)) return Entry::Wrong;
    // Only the low byte is kept, read as signed: -3 stays -3, but 200 becomes -56. Amounts
    // therefore need to lie within -128..127 to survive.
    layer.mGlyphs[static_cast<uint8_t>(key[0])].mKerning[static_cast<uint8_t>(key[1])] =
        static_cast<int8_t>(static_cast<uint8_t>(value & 0xFF));
    return Entry::Applied;
}

FontData::Entry FontData::ApplyImageRect(FontLayerDef& layer, const std::string& key,
                                         const DataElement& entry) {
    int32_t r[4];
    if (!ToIntegers(entry, 4, r)) return Entry::Wrong;
    const Image* image = layer.mImage.GetImage();
    // A rectangle of negative size would reach outside the image as well.
    if (r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0 || int64_t{r[0]} + r[2] > image->GetWidth() ||
        int64_t{r[1]} + r[3] > image->GetHeight()) {
        // Reported here with its own message; returning Failed rather than Wrong keeps ForEachKey
        // from adding the general one. In an image 64 wide, x 60 with width 4 passes and width 5
        // ends here.
        ReportError("Image rectangle out of bounds");
        return Entry::Failed;
    }
    layer.mGlyphs[static_cast<uint8_t>(key[0])].mImageRect = Rect(r[0], r[1], r[2], r[3]);
    return Entry::Applied;
}

bool FontData::CmdLayerSetCharWidths(ListDataElement& args) {
    return ForEachKey(args, 1, &FontData::ApplyWidth);
}

bool FontData::CmdLayerSetImageMap(ListDataElement& args) {
    return ForEachKey(args, 1, &FontData::ApplyImageRect);
}

bool FontData::CmdLayerSetCharOffsets(ListDataElement& args) {
    return ForEachKey(args, 1, &FontData::ApplyOffset);
}

// The one list whose keys are two bytes long; a key of any other length counts as a wrong entry.
bool FontData::CmdLayerSetKerningPairs(ListDataElement& args) {
    return ForEachKey(args, 2, &FontData::ApplyKerning);
}

bool FontData::CmdLayerSetCharOrders(ListDataElement& args) {
    return ForEachKey(args, 1, &FontData::ApplyOrder);
}

}  // namespace Tovi
