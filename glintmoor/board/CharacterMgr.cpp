/*
 * Reads the table of characters and their pictures, then animates and draws the current one
 * together with the launcher, the power banner and the power counter. ParseCharacters builds the
 * records, and ReadImageKey turns a strip and its masks into frames that point at pictures held by
 * imageCache. Update chooses the point to look at, UpdateFigure moves the pupils and the head
 * frame towards it, and AnimationTick runs the delays and fades. DrawField and DrawBoard both have
 * to run before DrawTop, which relies on the power state computed by the first and on
 * drawnThisFrame set by the second.
 */
#include "glintmoor/board/CharacterMgr.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

#include "glintmoor/board/AIMgr.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/DataFileWalk.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/StageMgr.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/CaseFoldLess.h"
#include "tovi/core/MathUtil.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/D3DInterface.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/SpriteTransform.h"

namespace Tovi {

namespace {

constexpr float kPi = 3.14159265358979f;

// Brings an index of either sign into 0 to count - 1: with 5 entries, -1 gives 4 and 7 gives 2.
// The sum is done in 64 bits so that adding count cannot overflow. A count of 0 would divide by
// zero, so callers check for an empty table first.
int Wrap(int index, int count) {
    return int((int64_t(index) % count + count) % count);
}

uint32_t PixelAlpha(uint32_t pixel) {
    return pixel >> 24;
}

// Two names match when neither sorts before the other, which makes the comparison agree with the
// order CaseFoldLess defines.
bool SameName(const std::string& a, const std::string& b) {
    const CaseFoldLess less;
    return !less(a, b) && !less(b, a);
}

bool IsEmpty(const Rect& r) {
    return r.mWidth <= 0 || r.mHeight <= 0;
}

// Reads "a, b" as two integers.
void ReadPair(DataFileValueReader& reader, int32_t& a, int32_t& b) {
    a = reader.ReadInt();
    reader.ExpectChar(',');
    b = reader.ReadInt();
}

// While the board's close-up pushes a transform on the 3D device, narrowing the clip would cut
// the magnified picture: the clip is lifted instead.
void NarrowClipOrLift(Graphics& g, Board* board, int x, int y, int w, int h) {
    D3DInterface* device = board && board->host ? board->host->Device3D() : nullptr;
    if (g.mIs3D && device && !device->mTransformStack.empty()) {
        g.mClipRect = Rect(-100000, -100000, 200000, 200000);
        return;
    }
    g.NarrowClip(x, y, w, h);
}

}  // namespace

// A loader passed in turns the decoding threads off, so ParseCharacters calls it on its own thread
// alone. Members are initialised in the order the class declares them, and loader moves from
// imageLoader: imageCache and decodeOnThreads, which both read the argument, have to be declared
// before it.
CharacterMgr::CharacterMgr(ImageMgr::Loader imageLoader)
    : imageCache(TOVI_NEW ImageMgr(imageLoader)),
      decodeOnThreads(!imageLoader),
      loader(imageLoader ? std::move(imageLoader) : ImageMgr::Loader(&ImageMgr::LoadFromFile)) {}

CharacterMgr::~CharacterMgr() {
    // The records hold plain pointers into imageCache and to blankImage, so they go before the
    // pictures they refer to.
    characters.clear();
    delete imageCache;
    delete blankImage;
    delete shooterImage;
}

// ---- The table ----

void CharacterMgr::LoadCharacters() {
    // Made once and kept across reloads, outside imageCache, so that clearing the cache leaves it
    // alive. It has to exist before the parse, which gives it to new records as the pupil picture
    // until an eyeimage key replaces it. The fill covers 4 x 4 = 16 pixels, all opaque black.
    if (!blankImage) {
        blankImage = TOVI_NEW MemoryImage();
        blankImage->SetSize(4, 4);
        uint32_t* pixels = blankImage->GetPixels();
        std::fill(pixels, pixels + 16, 0xFF000000u);
        blankImage->PixelsChanged();
    }
    ParseCharacters(kTablePath);
}

// Walks the table twice: once to collect picture names and start decoding them, once to build the
// records. Returns the error text, empty on success. Whatever was loaded before is dropped at the
// start, so pointers to earlier records or frames are invalid after the call.
std::string CharacterMgr::ParseCharacters(const std::string& path) {
    Reset(true);
    // The pictures of the figures, decoded ahead: a first walk finds their names; a table it
    // cannot read is read without them, and the second walk meets the error.
    std::vector<std::packaged_task<std::unique_ptr<MemoryImage>()>> decodes;
    std::map<std::string, std::future<std::unique_ptr<MemoryImage>>> ahead;
    WalkDataFile(path, fileReader, {}, [&](DataFileParser& parser) {
        while (parser.NextElement()) {
            if (parser.ElementKind() != DataFileParser::kKey || !parser.IsKey("image")) continue;
            const std::string figure = "characters/" + parser.ValueReader().ReadString(true, true);
            for (const std::string& name : {figure, figure + "mask", figure + "mask2"}) {
                // A figure named by several characters is queued once. LoadImage hands the decoded
                // picture to the first that asks, and later ones load their own.
                if (ahead.count(name)) continue;
                // The task copies name because the loop variable is gone by the time it runs. An
                // exception thrown by the loader is kept in the future and comes out again in
                // LoadImage, on the parsing thread.
                decodes.emplace_back([this, name] { return loader(name, 0xFFFFFF); });
                ahead.emplace(name, decodes.back().get_future());
            }
        }
    });
    // Workers take task numbers from this shared counter, so no task runs twice. They start after
    // decodes has stopped growing, since a reallocation would move tasks under them. The
    // declaration order matters too: threads is destroyed, and so joined, before next and decodes,
    // even when the function is left by an exception.
    std::atomic<size_t> next{0};
    std::vector<std::jthread> threads;
    const size_t threadCount = decodeOnThreads ? std::min<size_t>(3, decodes.size()) : 0;
    for (size_t i = 0; i < threadCount; ++i)
        threads.emplace_back([&] {
            for (size_t task = next++; task < decodes.size(); task = next++) decodes[task]();
        });
    // With no workers, the tasks run here before the second walk; otherwise waiting on their
    // futures would never end.
    if (threadCount == 0)
        for (auto& decode : decodes) decode();
    picturesAhead = &ahead;
    // Clears picturesAhead on every way out, because it points at a local map that dies with this
    // function.
    struct Done {
        CharacterMgr& manager;
        ~Done() { manager.picturesAhead = nullptr; }
    } done{*this};

    // Keys outside a group are written here, and a character starts as a copy of the template as
    // it stands at that moment. A default therefore affects the characters below it in the table,
    // not those above. Lists such as tips are inherited and then added to.
    CharacterRecord templateRecord;
    templateRecord.tweenSpeed = M(6);
    templateRecord.turnLine = M(50);
    const std::string error =
        WalkDataFile(path, fileReader, "Character error: ", [&](DataFileParser& parser) {
            CharacterRecord* record = nullptr;
            while (parser.NextElement()) {
                switch (parser.ElementKind()) {
                    case DataFileParser::kGroupStart:
                        if (record || !parser.IsGroup("Character", 1)) {
                            parser.FailUnexpectedGroup();
                            break;
                        }
                        if (parser.CurrentGroup()->label.empty()) {
                            parser.Fail("Need name for character", true, true);
                            break;
                        }
                        characters.push_back(templateRecord);
                        // The pointer stays good until the next push_back, which cannot come
                        // before the end of this group has set record back to null, as a nested
                        // group is refused above.
                        record = &characters.back();
                        record->name = parser.CurrentGroup()->label;
                        record->x = templateRecord.x + float(originX);
                        record->y = templateRecord.y + float(originY);
                        record->pupilImage1 = record->pupilImage2 = blankImage;
                        // No strip is waiting for eye positions, so nothing carries over from the
                        // previous character.
                        eyesPending = -1;
                        break;
                    case DataFileParser::kKey:
                        ReadKey(parser, record ? *record : templateRecord, record != nullptr);
                        break;
                    case DataFileParser::kGroupEnd:
                        record = nullptr;
                        break;
                    default:
                        break;
                }
            }
        });
    if (!error.empty()) {
        if (errorReport) errorReport(error);
        // A failed table is dropped whole, along with its pictures, and a single record without
        // frames takes its place. Index 0 then stays valid, while CurrentRecord and CurrentFrame
        // return null for it and no figure is drawn.
        Reset(true);
        CharacterRecord fallback;
        fallback.tweenSpeed = M(6);
        fallback.turnLine = M(50);
        fallback.x = float(M(320));
        fallback.y = float(M(40));
        fallback.pupilImage1 = fallback.pupilImage2 = blankImage;
        characters.push_back(fallback);
    }
    // The order of the two limits matters: an empty table makes the first one give -1, which the
    // second raises to 0.
    if (current >= Count()) current = Count() - 1;
    if (current < 0) current = 0;
    RefreshFigure();
    return error;
}

// Applies one key to a character or, outside a group, to the template. The image, eyes and charoff
// keys depend on their order in the table, because eyes and charoff act on the frame that
// PendingFrame picks.
void CharacterMgr::ReadKey(DataFileParser& parser, CharacterRecord& record, bool inGroup) {
    DataFileValueReader& reader = parser.ValueReader();
    if (parser.IsKey("image")) {
        ReadImageKey(parser, record);
    } else if (parser.IsKey("eyeimage")) {
        const std::string path1 = "characters/" + reader.ReadString(true, true);
        // One path serves both eyes; a second after a comma gives the other eye its own picture.
        const std::string path2 =
            reader.MatchChar(',') ? "characters/" + reader.ReadString(true, true) : path1;
        for (const std::string& path : {path1, path2})
            if (!imageCache->GetImage(path, nullptr, true))
                parser.Fail("Image not found: " + path, true, true);
        record.pupilImage1 = imageCache->GetImage(path1, nullptr, false);
        record.pupilImage2 = imageCache->GetImage(path2, nullptr, false);
    } else if (parser.IsKey("eyes")) {
        ReadEyesKey(parser, record);
    } else if (parser.IsKey("charoff")) {
        CharacterFrame* frame = PendingFrame(record);
        if (!frame) parser.Fail("You need to specify an image first.", true, true);
        ReadPair(reader, frame->offset.x, frame->offset.y);
    } else if (parser.IsKey("pos")) {
        int32_t x = 0, y = 0;
        ReadPair(reader, x, y);
        // The template keeps the offset alone: each character adds the origin when it starts from it.
        record.x = float(x) + (inGroup ? float(originX) : 0.0f);
        record.y = float(y) + (inGroup ? float(originY) : 0.0f);
    } else if (parser.IsKey("deleteframe")) {
        const int32_t n = reader.ReadInt();
        // A number out of range is ignored, and the frames behind the erased one move down by one.
        // PendingFrame counts from the end, so erasing an earlier frame does not disturb it: with
        // 5 frames and 2 pending it picks index 3, and after frame 0 is erased it picks index 2,
        // the same frame.
        if (n >= 0 && n < int32_t(record.frames.size())) record.frames.erase(record.frames.begin() + n);
    } else if (parser.IsKey("Powerup")) {
        record.power = ParsePowerupType(parser, reader.ReadString(true, true));
    } else if (parser.IsKey("tweenspeed")) {
        record.tweenSpeed = reader.ReadInt();
    } else if (parser.IsKey("turnline")) {
        record.turnLine = reader.ReadInt();
    } else if (parser.IsKey("desc")) {
        record.description = reader.ReadString(false, true);
    } else if (parser.IsKey("tip")) {
        record.tips.push_back(reader.ReadString(false, true));
    } else {
        parser.FailUnexpectedKey();
    }
}

// Takes the picture decoded ahead if there is one, waiting for its worker if need be, and
// otherwise loads it now. The entry is erased because a future gives its result once. The caller
// owns the returned picture, which may be null.
MemoryImage* CharacterMgr::LoadImage(const std::string& path) {
    if (picturesAhead) {
        auto it = picturesAhead->find(path);
        if (it != picturesAhead->end()) {
            std::unique_ptr<MemoryImage> image = it->second.get();
            picturesAhead->erase(it);
            return image.release();
        }
    }
    return loader(path, 0xFFFFFF).release();
}

// Cuts a strip of count frames, stacked from top to bottom, into CharacterFrame entries and adds
// them behind those the record has already. "image" supplies the colours and "mask" the outline,
// while the optional "mask2" gives the pupils a separate area to move in. The lines after each
// Fail use what was just checked, so they depend on Fail not returning.
void CharacterMgr::ReadImageKey(DataFileParser& parser, CharacterRecord& record) {
    DataFileValueReader& reader = parser.ValueReader();
    const std::string path = "characters/" + reader.ReadString(true, true);
    const int32_t count = reader.MatchChar(',') ? reader.ReadInt() : 1;
    const std::string maskPath = path + "mask", mask2Path = path + "mask2";
    std::unique_ptr<MemoryImage> image(LoadImage(path));
    if (!image) parser.Fail("Image not found: " + path, true, true);
    std::unique_ptr<MemoryImage> mask(LoadImage(maskPath));
    if (!mask) parser.Fail("Image not found: " + maskPath, true, true);
    std::unique_ptr<MemoryImage> mask2(LoadImage(mask2Path));
    const int w = image->GetWidth(), h = image->GetHeight();
    // One rectangle is used to read both the picture and its mask further down, so their sizes
    // have to agree.
    if (mask->GetWidth() != w || mask->GetHeight() != h)
        parser.Fail("Mask size must be the same as image size", true, true);
    if (mask2 && (mask2->GetWidth() != w || mask2->GetHeight() != h))
        parser.Fail("Mask2 size must be the same as image size", true, true);
    if (count < 1) parser.Fail("Invalid number of frames", true, true);
    if (h % count != 0) parser.Fail("Image height not divisble by number of frames", true, true);
    if (count >= 2) {
        // One more than the frame count, because ReadEyesKey takes one off before it picks a
        // frame. For 3 frames it starts at 4, and the three eyes keys see 3, 2 and 1, which count
        // from the end to the first, second and third frame. A charoff for a frame of the strip
        // therefore has to follow that frame's eyes key.
        eyesPending = count + 1;
        eyesFrames = count;
    } else {
        eyesPending = 0;
    }
    MemoryImage* strip = image.release();
    // From here on the cache holds the strip, and the frames keep plain pointers that Reset(true)
    // makes invalid.
    imageCache->AdoptImage(strip);

    const int frameH = h / count;
    const size_t first = record.frames.size();
    std::vector<Rect> widened;
    int maxW = 0, maxH = 0;
    for (int i = 0; i < count; ++i) {
        CharacterFrame frame;
        frame.image = strip;
        frame.sourceRect = Rect(0, i * frameH, w, frameH);
        const Rect& src = frame.sourceRect;
        frame.trimRect = FindTranslucentBounds(*mask, src);
        if (IsEmpty(frame.trimRect)) parser.Fail(maskPath + " messed.", true, true);
        // The trim rectangle is in strip coordinates; the offset is taken from the frame's own top
        // left corner. With frames 100 high, a trim top of 130 in frame 1 becomes 30.
        frame.trimOffset = {frame.trimRect.mX, frame.trimRect.mY - i * frameH};
        // The trimmed area gets a border of one pixel on the sides where the frame has room. The
        // tests against src keep it from reaching into the frame above or below.
        Rect wide = frame.trimRect;
        if (wide.mX > src.mX) {
            --wide.mX;
            ++wide.mWidth;
        }
        if (wide.mY > src.mY) {
            --wide.mY;
            ++wide.mHeight;
        }
        if (wide.mX + wide.mWidth < src.mX + src.mWidth) ++wide.mWidth;
        if (wide.mY + wide.mHeight < src.mY + src.mHeight) ++wide.mHeight;
        widened.push_back(wide);
        // The cells of the composite all take the size of the largest widened frame, so this loop
        // has to finish before the picture can be sized.
        maxW = std::max(maxW, wide.mWidth);
        maxH = std::max(maxH, wide.mHeight);
        if (mask2) {
            const Rect bounds = FindTranslucentBounds(*mask2, src);
            if (IsEmpty(bounds)) parser.Fail(mask2Path + " messed.", true, true);
            // The pupil mask is cropped to its own bounds, so its offset has to be kept to map an
            // eye position back into it, as ComputePupil does.
            auto* pupilMask = TOVI_NEW MemoryImage();
            imageCache->AdoptImage(pupilMask);
            pupilMask->SetSize(bounds.mWidth, bounds.mHeight);
            CopyPixels(*mask2, bounds, *pupilMask, 0, 0);
            frame.pupilMask = pupilMask;
            frame.pupilMaskRect = Rect(0, 0, bounds.mWidth, bounds.mHeight);
            frame.pupilMaskOffset = {bounds.mX, bounds.mY - i * frameH};
        }
        record.frames.push_back(frame);
    }

    auto* composite = TOVI_NEW MemoryImage();
    imageCache->AdoptImage(composite);
    composite->mFileName = "prog_char_" + record.name;
    composite->SetSize(maxW, maxH * count);
    // Frames smaller than the largest do not fill their cell, and the rest has to stay
    // transparent.
    composite->ClearPixels();
    for (int i = 0; i < count; ++i) {
        // Counting starts at first, since earlier image keys may have left frames in the record.
        CharacterFrame& frame = record.frames[first + size_t(i)];
        const Rect& wide = widened[size_t(i)];
        CopyWithMaskAlpha(*strip, *mask, wide, *composite, wide.mX, wide.mY, 0, i * maxH);
        frame.composite = composite;
        // Points inside the border. With maxH 60, frame 1 trimmed at (20, 110) and widened to (19,
        // 109) gets its rectangle at (1, 60 + 1) = (1, 61).
        frame.compositeRect = Rect(frame.trimRect.mX - wide.mX, i * maxH + frame.trimRect.mY - wide.mY,
                                   frame.trimRect.mWidth, frame.trimRect.mHeight);
        // Without a second mask the pupils are held in by the outline itself, read from the alpha
        // of the composite.
        if (!mask2) {
            frame.pupilMask = composite;
            frame.pupilMaskRect = frame.compositeRect;
            frame.pupilMaskOffset = frame.trimOffset;
        }
    }
    composite->PixelsChanged();
}

// Finds the frame that eyes and charoff act on: the last one when no strip is pending, otherwise
// the one eyesPending places from the end. Returns null when that falls outside the list.
CharacterFrame* CharacterMgr::PendingFrame(CharacterRecord& record) const {
    const int count = int(record.frames.size());
    const int index = eyesPending <= 0 ? count - 1 : count - eyesPending;
    return index >= 0 && index < count ? &record.frames[size_t(index)] : nullptr;
}

// Reads "x1, y1, x2, y2", the centres of the two eyes. A negative x marks an eye that is absent:
// ComputePupil and DrawBoard skip it.
void CharacterMgr::ReadEyesKey(DataFileParser& parser, CharacterRecord& record) {
    if (eyesPending > 0) --eyesPending;
    CharacterFrame* frame = PendingFrame(record);
    if (!frame) parser.Fail("You need to specify an image first.", true, true);
    DataFileValueReader& reader = parser.ValueReader();
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ReadPair(reader, x1, y1);
    reader.ExpectChar(',');
    ReadPair(reader, x2, y2);
    frame->eye1 = {float(x1), float(y1)};
    frame->eye2 = {float(x2), float(y2)};
    if (eyesPending > 0) {
        // Eyes of a strip are given in strip coordinates and stored relative to their frame. With
        // 3 frames 100 high, the second eyes key finds eyesPending at 2, so the shift is (3 - 2) *
        // 100 and a y of 140 is stored as 40.
        const float shift = float((eyesFrames - eyesPending) * frame->sourceRect.mHeight);
        frame->eye1.y -= shift;
        frame->eye2.y -= shift;
    }
}

void CharacterMgr::Reset(bool clearAll) {
    // -2 means that no count has been seen yet, as distinct from -1, a power without a counter.
    // UpdatePowerState uses the difference to keep the first count from flashing.
    lastPowerCount[0] = lastPowerCount[1] = -2;
    countFlash = powerFlash = 0;
    glowOn = false;
    glowLevel = 0;
    if (clearAll) {
        characters.clear();
        imageCache->Clear();
    }
}

// ---- Accessors ----

void CharacterMgr::SelectCharacter(int index) {
    if (characters.empty()) return;
    // The tick restarts even when the same character is chosen again, which also restarts the
    // banner blink taken from it in BannerLit.
    tick = 0;
    const int selected = Wrap(index, Count());
    if (selected == current) return;
    current = selected;
    RefreshFigure();
}

CharacterRecord* CharacterMgr::GetRecord(int index) {
    return index >= 0 && index < Count() ? &characters[size_t(index)] : nullptr;
}

CharacterRecord* CharacterMgr::GetRecordWrapped(int index) {
    return characters.empty() ? nullptr : &characters[size_t(Wrap(index, Count()))];
}

std::string CharacterMgr::GetName(int index) {
    const CharacterRecord* record = GetRecord(index);
    return record ? record->name : std::string();
}

std::string CharacterMgr::GetDescription(int index) {
    const CharacterRecord* record = GetRecord(index);
    return record ? record->description : std::string();
}

std::string CharacterMgr::GetTip(int index, int n) {
    const CharacterRecord* record = GetRecord(index);
    if (!record || record->tips.empty()) return std::string();
    // The unsigned conversion keeps a negative n within the list, though it does not count back
    // from the end: with 5 tips, -1 becomes 4294967295 and gives tip 0.
    return record->tips[size_t(uint32_t(n) % uint32_t(record->tips.size()))];
}

int CharacterMgr::IndexOfName(const std::string& name) const {
    for (size_t i = 0; i < characters.size(); ++i)
        if (SameName(characters[i].name, name)) return int(i);
    return -1;
}

// Reads or writes the state through the same calls, so their order and the version tests are the
// saved format. Only reading goes on to rebuild the values that are not stored.
void CharacterMgr::Sync(SyncStream& stream) {
    stream.SyncInt32(current);
    if (stream.Version() >= 39) {
        stream.SyncInt32(powerFlash);
        stream.SyncInt32(countFlash);
    } else if (stream.IsReading()) {
        powerFlash = countFlash = 0;
    }
    if (stream.Version() >= 48) {
        stream.SyncBit(glowOn);
        stream.SyncEndBits();
    }
    if (!stream.IsReading()) return;
    tick = 0;
    lastPowerCount[0] = lastPowerCount[1] = -2;
    // The fade itself is not stored, so after reading it starts at whichever end glowOn calls for.
    glowLevel = glowOn ? 1.0f : 0.0f;
    const int read = current;
    // SelectCharacter returns early for the character already current, and no wrapped index equals
    // -1. An index beyond the present table is wrapped: 7 among 5 characters becomes 2. With an
    // empty table SelectCharacter does nothing, and the line after it replaces the -1.
    current = -1;  // the figure is refreshed for the character read
    SelectCharacter(read);
    if (current < 0) current = 0;
}

// ---- The figure ----

CharacterRecord* CharacterMgr::CurrentRecord() {
    CharacterRecord* record = GetRecord(current);
    return record && !record->frames.empty() ? record : nullptr;
}

const CharacterFrame* CharacterMgr::CurrentFrame() const {
    if (current < 0 || current >= Count()) return nullptr;
    const CharacterRecord& record = characters[size_t(current)];
    if (record.currentFrame < 0 || record.currentFrame >= int(record.frames.size())) return nullptr;
    return &record.frames[size_t(record.currentFrame)];
}

// The record's position is the centre of the frame, moved by the frame's own offset. The halves
// are whole numbers: a frame 101 wide at x 320 starts at 270. Returns false and leaves both values
// untouched when there is no frame.
bool CharacterMgr::FrameCorner(float& left, float& top) const {
    const CharacterFrame* frame = CurrentFrame();
    if (!frame) return false;
    const CharacterRecord& record = characters[size_t(current)];
    left = record.x - float(frame->sourceRect.mWidth / 2) + float(frame->offset.x);
    top = record.y - float(frame->sourceRect.mHeight / 2) + float(frame->offset.y);
    return true;
}

// Tells whether the look-at point is too close to the face to give a direction, either around the
// eyes or above the frame near its left edge. ComputePupil then leaves the pupils at the centres
// of the eyes. It reads lookAt, so Update has to store that first.
bool CharacterMgr::IsLookInside() const {
    float left = 0, top = 0;
    if (!FrameCorner(left, top)) return false;
    const CharacterFrame& f = *CurrentFrame();
    const float x = lookAt.x, y = lookAt.y;
    if (y <= top && x >= left - 150 && x <= left + 150) return true;
    const int x0 = int(left + f.eye1.x - 50), y0 = int(top + f.eye1.y - 50);
    const int x1 = int(left + f.eye2.x + 50), y1 = int((top + f.eye1.y - 50) + 90 + top);
    return x >= float(x0) && x <= float(x1) && y >= float(y0) && y <= float(y1);
}

// Chooses the point to look at: the first ball in play, the gaze point of the rules during a shot
// and the states after it up to the coin flip, or else the mouse. During a Zen shot, and in the
// cases below that return early, the previous point stays. With force, a replay or a computer's
// turn without a cursor falls back to the real mouse.
void CharacterMgr::Update(Board* board, bool force) {
    if (!board || !board->logicMgr) return;
    const LogicMgr& rules = *board->logicMgr;
    if (rules.state == LogicMgr::kStateZenShot) return;
    const Point mouse = board->host ? board->host->MousePosition() : Point();
    float x = float(mouse.mX - board->field.mX), y = float(mouse.mY - board->field.mY);
    bool fromMouse = false, virtualMouse = false;
    if (rules.state == LogicMgr::kStateBallInPlay && !board->balls.empty()) {
        // Ball, gaze and cursor are all relative to the field, which is why the mouse had the
        // field's origin taken off above. It is added back once for whichever source was chosen.
        x = board->balls[0]->x;
        y = board->balls[0]->y;
    } else if (rules.state >= LogicMgr::kStateBallInPlay && rules.state <= LogicMgr::kStateCoinFlip) {
        x = rules.gazeX;
        y = rules.gazeY;
    } else {
        if (rules.replaying && !force) return;
        // On the computer's turn the figure follows its virtual mouse while it aims; before that it
        // keeps the last look-at point.
        if (rules.IsComputerTurn()) {
            float cursorX = 0, cursorY = 0;
            if (board->aiMgr && board->aiMgr->GetCursor(cursorX, cursorY)) {
                x = cursorX;
                y = cursorY;
                virtualMouse = true;
            } else if (!force) {
                return;
            }
        }
        fromMouse = true;
    }
    lookAt = {x + float(board->field.mX), y + float(board->field.mY)};
    lookInside = false;
    // A ball or gaze point never counts as inside. In the screen saver the real mouse always does,
    // so the pupils stay centred there unless the computer's cursor leads them.
    if (fromMouse) lookInside = board->gameMode == kScreenSaverMode && !virtualMouse ? true : IsLookInside();
}

// Sets the target of one pupil by walking from the centre of the eye towards the look-at point
// until the mask stops it. For an absent eye, or a look-at point exactly on the eye, the earlier
// target is kept.
void CharacterMgr::ComputePupil(const CharacterRecord& record, const CharacterFrame& frame, int eye,
                                float left, float top) {
    const CharacterFrame::FloatPair& e = eye == 0 ? frame.eye1 : frame.eye2;
    if (e.x < 0) return;
    const float cx = left + e.x, cy = top + e.y;
    float dx = lookAt.x - cx, dy = lookAt.y - cy;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0) {
        dx /= length;
        dy /= length;
    }
    // The direction has length 1 by now unless it is zero, so both parts can be this small only
    // when there is no direction at all. The walk below needs this test, as it would not move from
    // its starting pixel without a direction.
    if (std::fabs(dx) <= 0.1f && std::fabs(dy) <= 0.1f) return;
    int k = 0;
    MemoryImage* mask = frame.pupilMask;
    const uint32_t* pixels = mask && !lookInside ? mask->GetPixels() : nullptr;
    if (pixels) {
        const Rect& r = frame.pupilMaskRect;
        // Moves the eye from frame coordinates to pixels of the mask picture, where the mask of
        // this frame may lie anywhere.
        const float sx = e.x - float(frame.pupilMaskOffset.x) + float(r.mX);
        const float sy = e.y - float(frame.pupilMaskOffset.y) + float(r.mY);
        const int width = mask->GetWidth(), height = mask->GetHeight();
        for (;; ++k) {
            const int px = int(sx + float(k) * dx), py = int(sy + float(k) * dy);
            // The limits are tested before the pixel is read: first the frame's part of the mask,
            // then the picture itself. An alpha of 0x64 or more counts as the rim of the eye.
            if (px < r.mX || py < r.mY || px >= r.mX + r.mWidth || py >= r.mY + r.mHeight) break;
            if (px < 0 || py < 0 || px >= width || py >= height) break;
            if (PixelAlpha(pixels[size_t(py) * size_t(width) + size_t(px)]) >= 0x64) break;
        }
    }
    const Image* pupilImage = eye == 0 ? record.pupilImage1 : record.pupilImage2;
    // Stays one pixel short of the rim and keeps half the pupil's width inside. With k 12 and a
    // pupil 8 wide the distance is 12 - 1 - 4 = 7; with k 5 or less it is 0. When the walk is
    // skipped k is 0, which centres the pupil.
    const int n = std::max(0, k - 1 - (pupilImage ? pupilImage->GetWidth() / 2 : 0));
    pupilTarget[eye] = {cx + dx * float(n), cy + dy * float(n)};
}

// Moves the pupils towards their targets and, once turnDelay has run out, turns the head by one
// frame. With snap the pupils jump straight to their targets and a new delay starts, as needed
// after a change of frame.
void CharacterMgr::UpdateFigure(bool snap) {
    CharacterRecord* record = CurrentRecord();
    if (!record) return;
    const int count = int(record->frames.size());
    record->currentFrame = ClampInt(record->currentFrame, 0, count - 1);
    const CharacterFrame& frame = record->frames[size_t(record->currentFrame)];
    float left = 0, top = 0;
    FrameCorner(left, top);
    for (int eye = 0; eye < 2; ++eye) ComputePupil(*record, frame, eye, left, top);

    if (snap) {
        // Frames between the first and the last are passing poses held for tweenSpeed ticks, while
        // the end poses stay for at least 20.
        const bool middle = count > 2 && record->currentFrame != 0 && record->currentFrame != count - 1;
        turnDelay = middle ? record->tweenSpeed : 20;
        pupil[0] = pupilTarget[0];
        pupil[1] = pupilTarget[1];
    } else {
        for (int eye = 0; eye < 2; ++eye) {
            const float dx = pupilTarget[eye].x - pupil[eye].x, dy = pupilTarget[eye].y - pupil[eye].y;
            const float distance = std::sqrt(dx * dx + dy * dy);
            if (distance < 1) {
                pupil[eye] = pupilTarget[eye];
            } else {
                // Covers half the remaining distance, at most 3 pixels: a distance of 10 moves 3,
                // and a distance of 4 moves 2. Under 1 pixel the pupil lands on the target, which
                // also keeps the division away from zero.
                const float move = std::clamp(distance * 0.5f, 0.5f, 3.0f);
                pupil[eye].x += dx / distance * move;
                pupil[eye].y += dy / distance * move;
            }
        }
    }

    if (count <= 1 || turnDelay != 0 || turning) return;
    float line = float(int(left + float(frame.sourceRect.mWidth / 2)));
    // The line to cross lies on the far side of the way the head faces, so small movements near
    // the middle do not swing it back and forth. With the centre at 320 and a turnLine of 50, a
    // head turned left goes right once the point reaches 370, and a head turned right goes left
    // once it is below 270.
    if (!snap) line += float(record->turnedLeft ? record->turnLine : -record->turnLine);
    const bool towardsFirst = line > lookAt.x;
    const int next = ClampInt(record->currentFrame + (towardsFirst ? -1 : 1), 0, count - 1);
    if (next == record->currentFrame) return;
    record->currentFrame = next;
    record->turnedLeft = towardsFirst;
    // The eyes sit elsewhere in the new frame, so the figure is updated again with snap, or the
    // pupils would slide across the face. The flag stops that inner call from turning another
    // frame when tweenSpeed is 0.
    turning = true;
    UpdateFigure(true);
    turning = false;
}

// One step of the animation. The delay is counted down before UpdateFigure, so a turn that falls
// due happens in the same tick. The glow fades by 0.1 a tick, 10 ticks from one end to the other.
void CharacterMgr::AnimationTick() {
    if (turnDelay > 0) --turnDelay;
    if (countFlash > 0) --countFlash;
    if (powerFlash > 0) --powerFlash;
    ++tick;
    glowLevel = std::clamp(glowLevel + (glowOn ? 0.1f : -0.1f), 0.0f, 1.0f);
    UpdateFigure(false);
}

// Advances nothing but the turn delay, and updates the figure just when that reaches 0, so a turn
// can go on without flashes, glow or tick moving.
void CharacterMgr::PartialStep() {
    if (turnDelay <= 0) return;
    if (--turnDelay == 0) UpdateFigure(false);
}

// Settles the figure: a head caught between the two end poses goes straight to the one it was
// turning to, and the pupils jump to their targets.
void CharacterMgr::PauseStep() {
    CharacterRecord* record = CurrentRecord();
    if (!record) return;
    const int count = int(record->frames.size());
    if (record->currentFrame > 0 && record->currentFrame < count - 1)
        record->currentFrame = record->turnedLeft ? 0 : count - 1;
    turnDelay = 1;
    UpdateFigure(true);
    // Drops the delay the snap has just set, so that the next UpdateFigure may turn the head at
    // once.
    turnDelay = 0;
}

void CharacterMgr::StartCountFlash() {
    // With the values as written, CounterShown divides this by 30: 239 to 210 gives 7 and shows
    // the number, 209 to 180 gives 6 and hides it, and so on down to 0, where it stays visible.
    countFlash = M(239);
}

// ---- The launcher and the banner ----

void CharacterMgr::UpdatePowerState(Board* board) {
    const LogicMgr& rules = *board->logicMgr;
    const int player = ClampInt(int(rules.currentPlayer), 0, 1);
    const int kind = rules.powerKind[player];
    const bool aiming = rules.state == LogicMgr::kStateAiming;
    auto counter = [&](int k) { return int(rules.powerCounters[k][player]); };
    // A counter used by the shot under way shows one less until the next aim.
    auto inUse = [&](int k) { return counter(k) - (!aiming && counter(k) > 0 ? 1 : 0); };
    // Stays at -1 for powers without a counter. These can still be available, so the banner may be
    // lit with no number beside it.
    int count = -1;
    bool available = false;
    switch (kind) {
        case 1:
            count = inUse(1);
            available = count > 0;
            break;
        case LogicMgr::kPowerFlippers:
        case 4:
        case 6:
            count = counter(kind);
            available = count > 0;
            break;
        case 3:
        case LogicMgr::kPowerSpaceBlast:
        case LogicMgr::kPowerFlowerPower:
            available = rules.greenHitThisShot;
            break;
        case LogicMgr::kPowerZenShot:
        case LogicMgr::kPowerFireball:
            count = inUse(kind);
            available = !rules.counterLabel.empty();
            break;
        case 13: {
            // The lucky spin shows the power it gave last: the smallest running counter of the
            // Guide, Pyramid and Flippers.
            for (int value : {inUse(1), counter(4), counter(LogicMgr::kPowerFlippers)})
                if (value > 0 && (count < 0 || value < count)) count = value;
            available = count > 0;
            break;
        }
        default:
            break;
    }
    powerAvailable = available;
    if (count != lastPowerCount[player]) {
        // A first count, after a reset or a load, is recorded without a flash.
        if (lastPowerCount[player] != -2) StartCountFlash();
        lastPowerCount[player] = count;
    }
}

// Paints the launcher for one theme into two cells of 51 rows, one above the other. The positions
// of the lower cell are those of the upper plus 51, from 1 to 52 and from 3 to 54. DrawField shows
// the lower cell while the launcher is lit.
void CharacterMgr::BuildShooterImage(int theme) {
    shooterTheme = ClampInt(theme, 0, 9);
    if (!shooterImage) {
        shooterImage = TOVI_NEW MemoryImage();
        shooterImage->SetSize(82, 102);
    }
    shooterImage->ClearPixels();
    shooterImage->ForceAlphaFlags(true, true);
    shooterImage->mRows = 2;
    shooterImage->mColumns = 1;
    Graphics g(shooterImage);
    Image* seams = ServicesImage<"IMAGE_IP_SEAMS">();
    Image* shooter = ServicesImage<"IMAGE_IP_SHOOTER">();
    if (seams) {
        g.DrawImageCellIndex(seams, M(0), M(1), shooterTheme);
        g.DrawImageCellIndex(seams, M(0), M(52), shooterTheme);
    }
    if (shooter) {
        g.DrawImageCellIndex(shooter, M(10), M(3), 0);
        g.DrawImageCellIndex(shooter, M(10), M(54), 1);
    }
}

void CharacterMgr::DrawField(Graphics& fieldG, Graphics& g, Board* board) {
    if (!board || !board->logicMgr) return;
    UpdatePowerState(board);
    const LogicMgr& rules = *board->logicMgr;
    int theme = shooterTheme, face = ClampInt(int(current), 0, 9);
    if (M(0) != 0)
        theme = face;
    else if (M(1) != 0)
        face = theme;
    if (Image* back = ServicesImage<"IMAGE_IP_SHOOTERBACK">()) {
        Rect cell = back->GetCellRect(theme);
        cell.mHeight -= M(1);
        g.DrawImageRegion(back, M(333), M(25), cell);
    }
    if (powerAvailable)
        if (Image* orb = ServicesImage<"IMAGE_IP_ORBGLOW">()) g.DrawImageCellIndex(orb, M(359), M(31), face);
    // The launcher is lit for the first steps of a shot; in a replay, replayWaitSteps has to be
    // below 10 as well.
    const bool lit = rules.state == LogicMgr::kStateBallInPlay && rules.stateSteps < M(10) &&
                     (!rules.replaying || board->replayWaitSteps < 10);
    Gun* gun = board->gun.Get();
    if (!gun) return;
    const float cx = float(board->field.mX) + gun->X(), cy = float(board->field.mY) + gun->Y();
    // The drop comes before the rotation, so it is measured along the barrel whatever the aim, and
    // the gun's position is added last. At an aim of -pi/2 the picture is not turned.
    auto drawTurned = [&](Image* image, const Rect& source, float drop) {
        SpriteTransform transform;
        transform.Translate(0, drop);
        transform.Rotate(gun->aim + kPi / 2);
        transform.Translate(cx, cy);
        g.DrawImageRegionTransformed(image, transform, source, 0, 0);
    };
    if (!shooterImage) BuildShooterImage(shooterTheme);
    Image* cannon = M(0) != 0 ? ServicesImage<"IMAGE_INT_CANNON">() : shooterImage;
    if (cannon) {
        const int half = cannon->GetHeight() / 2;
        drawTurned(cannon, Rect(0, lit ? half : 0, cannon->GetWidth(), half), float(M(64)));
    }
    // The loaded ball: out of sight while the tube shoots it up and for a while after, then it
    // slides forward along the barrel and rests at the muzzle once the launcher may fire.
    Ball* ball = gun->loadedBall.Get();
    const int loading = rules.fireLock;
    if (ball && ball->visible) {
        if (loading == 0) {
            ball->Draw(fieldG);
        } else if (loading > 25) {
            // Places the ball along an unturned barrel and then rotates that point about the pivot
            // by the aim. The last term is 2 * loading - 60, so it adds 0 at 30 and 20 at 40. With
            // a lock of 1 to 25 the ball is not drawn.
            float px = gun->pivotX + gun->barrelOffset + gun->muzzleGap + ball->radius +
                       float(2 * loading - 50 - 10);
            float py = gun->pivotY;
            RotatePoint(px, py, gun->pivotX, gun->pivotY, gun->aim);
            Graphics sliding(fieldG);
            // The ball draws itself at its own position, so the graphics are shifted by the
            // difference and the ball is left where it is.
            sliding.Translate(int32_t(px - ball->x), int32_t(py - ball->y));
            ball->Draw(sliding);
        }
    }
    // Drawn after the ball, so that it lies over it.
    if (M(1) != 0)
        if (Image* cover = ServicesImage<"IMAGE_INT_CANNONCOVER">())
            drawTurned(cover, Rect(0, 0, cover->GetWidth(), cover->GetHeight()), float(M(78)));
}

// Draws the figure in layers: the whole frame, then the pupils or the glowing eyes, then the
// composite, whose opaque parts cover whatever sticks out past the openings of the eyes.
void CharacterMgr::DrawBoard(Graphics& g, Board* board) {
    // Cleared first so that each early return below also keeps DrawTop from drawing the banner and
    // counter.
    drawnThisFrame = false;
    if (board) {
        // The box stays empty while a dialog holds the board (the character's choice, the stage's
        // introduction, the duel rules): their chains run down through it.
        if (board->blockingDialog) return;
        // During the intro only the computer's own game shows it, or an adventure level tried again
        // before the last stage.
        const bool adventureRetry = board->gameMode == kAdventureMode && board->levelAttempts > 1 &&
                                    (!board->host || board->host->CurrentStage() != 10);
        if (board->logicMgr && board->logicMgr->state == LogicMgr::kStateIntro && board->gameMode != kScreenSaverMode &&
            !adventureRetry)
            return;
    }
    drawnThisFrame = true;
    const CharacterFrame* frame = CurrentFrame();
    if (!frame || !frame->image || !frame->composite) return;
    const CharacterRecord& record = characters[size_t(current)];
    float left = 0, top = 0;
    FrameCorner(left, top);
    // The clip, tint and colour are changed on this copy, so the caller's graphics keep their own.
    Graphics c(g);
    const Rect box = FigureBox();
    NarrowClipOrLift(c, board, box.mX, box.mY, box.mWidth, box.mHeight);
    c.DrawImageRegion(frame->image, int(left), int(top), frame->sourceRect);
    const int faceX = int(left + float(frame->trimOffset.x)), faceY = int(top + float(frame->trimOffset.y));
    NarrowClipOrLift(c, board, faceX, faceY, frame->compositeRect.mWidth, frame->compositeRect.mHeight);
    const CharacterFrame::FloatPair* eyes[2] = {&frame->eye1, &frame->eye2};
    Image* pupils[2] = {record.pupilImage1, record.pupilImage2};
    // At full glow the swirls replace the pupils; during the fade both are drawn, the swirl on
    // top.
    if (!(glowOn && glowLevel >= 1)) {
        for (int eye = 0; eye < 2; ++eye) {
            if (eyes[eye]->x < 0 || !pupils[eye]) continue;
            c.DrawImageFloat(pupils[eye], pupil[eye].x - float(pupils[eye]->GetWidth()) / 2,
                             pupil[eye].y - float(pupils[eye]->GetHeight()) / 2);
        }
    }
    if (glowOn || glowLevel > 0) {
        // A partial glow sets the swirl's opacity: a level of 0.5 gives an alpha of 127. At 1 no
        // tint is needed.
        if (glowLevel < 1) {
            c.SetTintImages(true);
            c.SetColor(Color::ColorFromRGBAndAlpha(0xFFFFFF, int(glowLevel * 255)));
        }
        const float angle = M(0.05f) * float(board ? board->stepCount : 0);
        const float turns[2] = {M(-1.0f), M(-1.0f)};
        if (Image* swirl = ServicesImage<"IMAGE_CHR_YINYANGEYE">()) {
            for (int eye = 0; eye < 2; ++eye) {
                if (eyes[eye]->x < 0) continue;
                c.DrawImageRotatedCenteredFloat(swirl, pupil[eye].x - float(swirl->GetWidth()) / 2,
                                                pupil[eye].y - float(swirl->GetHeight()) / 2,
                                                angle * turns[eye]);
            }
        }
        c.SetTintImages(false);
    }
    c.DrawImageRegion(frame->composite, faceX, faceY, frame->compositeRect);
}

// Decides between the lit and the unlit banner. After powerFlash is set the banner blinks for as
// long as it runs: 45 / 20 is 2, even and dark, while 35 / 20 is 1 and lit. For the Zen shot and
// the fireball the blink follows tick instead and does not end, starting dark for the first 30
// ticks.
bool CharacterMgr::BannerLit() const {
    const int kind = current >= 0 && current < Count() ? characters[size_t(current)].power : 0;
    bool blinkOff = powerFlash > 0 && (powerFlash / M(20)) % 2 == 0;
    if (kind == LogicMgr::kPowerZenShot || kind == LogicMgr::kPowerFireball)
        blinkOff = (tick / M(30)) % 2 == 0;
    return powerAvailable && !blinkOff;
}

bool CharacterMgr::CounterShown() const {
    return !(countFlash > 0 && (countFlash / M(30)) % 2 == 0);
}

// Both negative marks, unseen and no counter, give an empty text. Larger counts stop at 99, and
// the mask keeps the index within the two players.
std::string CharacterMgr::CounterText(int player) const {
    const int count = lastPowerCount[player & 1];
    return count < 0 ? std::string() : std::to_string(std::min(count, 99));
}

void CharacterMgr::DrawTop(Graphics&, Graphics& g, Board* board) {
    if (!drawnThisFrame || !board || !board->logicMgr) return;
    const int player = ClampInt(int(board->logicMgr->currentPlayer), 0, 1);
    if (Image* banner = ServicesImage<"IMAGE_IP_POWERUPBANNER">()) {
        // The banner has a row for each of ten characters, so later ones share the last row.
        const int row = ClampInt(int(current), 0, 9);
        if (BannerLit())
            g.DrawImageCell(banner, M(343), M(1), 1, row);
        else
            g.DrawImageCell(banner, M(343), M(1), 0, row);
    }
    const std::string text = CounterText(player);
    if (text.empty()) return;
    if (Image* counter = ServicesImage<"IMAGE_INT_COUNTER">()) g.DrawImage(counter, M(382), M(17));
    Font* font = ServicesFont<"FONT_OVERLOAD10OUTLINE">();
    // The counter's background is already drawn, so a flash hides just the number.
    if (!CounterShown() || !font) return;
    g.SetFont(font);
    g.SetColor(Color::ColorFromRGBAndAlpha(uint32_t(M(0xffffff)), 255));
    // Half the text's width is taken off to centre it on x 400: a text 20 wide starts at 390.
    g.DrawText(text, M(400) - font->MeasureText(text) / 2, M(32));
}

}  // namespace Tovi
