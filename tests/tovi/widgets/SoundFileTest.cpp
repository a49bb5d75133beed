/*
 * Checks how sound files become PCM data and how a DirectSound manager loads and caches them.
 * Small builders put WAV and AU files together byte by byte, so that a case can carry a header
 * field that disagrees with its data. The first tests pass such strings straight to
 * SoundFile::ReadWave, MuLaw and ReadAu. The SoundLoading tests write files below the content and
 * user roots of an AudioScope, load them by base name through DSoundManager, then look at the slot
 * and at the cached WAV below the user root.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "AudioTestSupport.h"
#include "tovi/widgets/DSoundManager.h"
#include "tovi/widgets/SoundFile.h"

using namespace Tovi;
using ZuboTest::AudioScope;
namespace fs = std::filesystem;

namespace {

// The braces build a string of exactly two characters, low byte first, so zero bytes are kept.
std::string U16(uint32_t v) {
    return {char(v & 0xFF), char(v >> 8)};
}
// Low half first: U32(310) gives the bytes 36 01 00 00.
std::string U32(uint32_t v) {
    return U16(v & 0xFFFF) + U16(v >> 16);
}
// The fields of an AU header have their high byte first, unlike those of RIFF.
std::string Be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
// Adds no pad byte after an odd body; a case that wants one appends it itself.
std::string Chunk(const std::string& id, const std::string& body) {
    return id + U32(uint32_t(body.size())) + body;
}
// The body is 16 bytes. For one channel of 16 bits at 8000 the byte rate is 16000 and the block
// size 2.
std::string Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    return Chunk("fmt ", U16(tag) + U16(channels) + U32(rate) + U32(rate * channels * bits / 8) +
                             U16(channels * bits / 8) + U16(bits));
}
// The RIFF size counts the "WAVE" tag as well as the chunks, hence the 4.
std::string Riff(const std::string& chunks) {
    return "RIFF" + U32(uint32_t(chunks.size() + 4)) + "WAVE" + chunks;
}
// The size field is written as given, whatever the length of the data. The header fields take 24
// bytes: an offset of 32 adds 8 zeros, while an offset of 8 cuts nothing, as the resize never goes
// below the header.
std::string Au(uint32_t offset, uint32_t size, uint32_t encoding, uint32_t rate, uint32_t channels,
               const std::string& data) {
    std::string h = ".snd" + Be32(offset) + Be32(size) + Be32(encoding) + Be32(rate) + Be32(channels);
    h.resize(std::max<size_t>(h.size(), offset), '\0');
    return h + data;
}
// Besides the name, the body holds a 2-byte length and an 8-byte time, low half first, hence the
// 10. The length comes from the caller, so it can differ from the real name length.
std::string Dep(const std::string& name, uint64_t time, uint32_t lengthField) {
    return "dep " + U32(uint32_t(name.size() + 10)) + U16(lengthField) + name + U32(uint32_t(time)) +
           U32(uint32_t(time >> 32));
}

TEST(SoundFile, WaveReaderCases) {
    const std::string data = Chunk("data", std::string("\x01\x02\x03\x04", 4));
    // Stands in for the lookup of a source's time. Any path but src.ogg gives 0, which is the time
    // stored in the case with the long name.
    auto time = [](const std::string& path) -> uint64_t { return path == "src.ogg" ? 77 : 0; };
    // Longer than the 255 bytes that are read as a name. That case declares 310 bytes (2 + 300 +
    // 8), of which length, name and time use 265; the last 45 fill the chunk, so data starts where
    // the size says.
    const std::string longName(300, 'n');
    struct Case {
        const char* what;
        std::string file;
        bool ok;
        // Compared only when the read succeeds; failing cases just hold 0.
        uint32_t rate;
    } cases[] = {
        {"plain", Riff(Fmt(1, 2, 11025, 8) + data), true, 11025},
        {"other chunk between fmt and data", Riff(Fmt(1, 1, 8000, 16) + Chunk("LIST", "abcd") + data), true,
         8000},
        {"data before fmt takes the defaults", Riff(data + Fmt(1, 2, 8000, 8)), true, 22050},
        // An odd chunk followed by its RIFF pad byte, or directly by the next
        // chunk as the framework writes it.
        {"odd chunk and pad byte", Riff(Fmt(1, 1, 8000, 16) + Chunk("LIST", "abc") + '\0' + data), true,
         8000},
        {"odd chunk without pad byte", Riff(Fmt(1, 1, 8000, 16) + Chunk("LIST", "abc") + data), true, 8000},
        {"float format", Riff(Fmt(3, 1, 8000, 32) + data), false, 0},
        {"extensible format", Riff(Fmt(0xFFFE, 2, 8000, 24) + data), false, 0},
        {"fresh dep", Riff(Fmt(1, 1, 8000, 16) + Dep("src.ogg", 77, 7) + data), true, 8000},
        {"stale dep", Riff(Fmt(1, 1, 8000, 16) + Dep("src.ogg", 78, 7) + data), false, 0},
        // A length of 300 reads 255 name bytes, then the time.
        {"dep length above 255",
         Riff(Fmt(1, 1, 8000, 16) + "dep " + U32(310) + U16(300) + longName.substr(0, 255) + U32(0) + U32(0) +
              longName.substr(0, 45) + data),
         true, 8000},
        {"short data", Riff(Fmt(1, 1, 8000, 16) + "data" + U32(10) + "abc"), false, 0},
        {"no data chunk", Riff(Fmt(1, 1, 8000, 16)), false, 0},
        {"chunk past the end", Riff(Fmt(1, 1, 8000, 16) + "LIST" + U32(0xFFFFFFF0u) + data), false, 0},
        {"cut fmt", Riff("fmt " + U32(16) + "ab"), false, 0},
        {"not WAVE", "RIFF" + U32(4) + "AVI " + data, false, 0},
        {"empty", "", false, 0},
    };
    for (const Case& c : cases) {
        SoundFile::Pcm pcm;
        EXPECT_EQ(SoundFile::ReadWave(c.file, pcm, time), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(pcm.rate, c.rate) << c.what;
            // The expected bytes contain no zero, so the plain literal compares in full.
            EXPECT_EQ(pcm.bytes, "\x01\x02\x03\x04") << c.what;
        }
    }
    // The fmt chunk after the data says 2 channels and 8 bits, so the 1 and 16 below can't have
    // come from it.
    SoundFile::Pcm pcm;
    ASSERT_TRUE(SoundFile::ReadWave(Riff(data + Fmt(1, 2, 8000, 8)), pcm, time));
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.bits, 16);
}

// The samples listed fit (128 + 8 * m) * 2^e - 128, where m is the low four bits and e the next
// three of the inverted code; a clear top bit in the code makes the sample negative. For 0xE0 the
// inverse is 0x1F, so e = 1, m = 15 and 248 * 2 - 128 = 368.
TEST(SoundFile, MuLawTable) {
    struct Case {
        uint8_t code;
        int16_t sample;
    } cases[] = {{0xFF, 0},
                 {0x7F, 0},
                 {0xF0, 120},
                 {0x70, -120},
                 {0xE0, 368},
                 {0x81, 30592},
                 {0x01, -30592},
                 {0x90, 15744},
                 {0xA0, 7808},
                 // The loudest codes, continuing the 0x81..0x8F rule.
                 {0x80, 31616},
                 {0x00, -31616}};
    // The cast makes a failure print the code as a number, not as a character.
    for (const Case& c : cases) EXPECT_EQ(SoundFile::MuLaw(c.code), c.sample) << int(c.code);
    // Louder codes never decode quieter than their neighbours.
    for (int q = 0x81; q <= 0xFF; ++q)
        EXPECT_GE(SoundFile::MuLaw(uint8_t(q - 1)), SoundFile::MuLaw(uint8_t(q)));
}

TEST(SoundFile, AuReaderCases) {
    SoundFile::Pcm pcm;
    // Each mu-law byte expands to one 16-bit sample, so 1000 bytes become 2000.
    ASSERT_TRUE(SoundFile::ReadAu(Au(24, 1000, 1, 8000, 1, std::string(1000, '\xF0')), pcm));
    EXPECT_EQ(pcm.bytes.size(), 2000u);
    EXPECT_EQ(pcm.bits, 16);
    int16_t first;
    std::memcpy(&first, pcm.bytes.data(), 2);
    EXPECT_EQ(first, 120);

    // 8-bit linear AU data is signed: it becomes unsigned bytes.
    ASSERT_TRUE(SoundFile::ReadAu(Au(32, 4, 2, 8000, 2, std::string("\x00\x7F\x80\xFF", 4)), pcm));
    // Each byte moves up by 0x80, wrapping around: 0x00 becomes 0x80 and 0xFF becomes 0x7F. The
    // offset of 32 also shows that the 8 filler bytes after the header are skipped.
    EXPECT_EQ(pcm.bytes, std::string("\x80\xFF\x00\x7F", 4));
    EXPECT_EQ(pcm.bits, 8);
    EXPECT_EQ(pcm.channels, 2);

    struct Case {
        const char* what;
        std::string file;
    } bad[] = {
        {"encoding 3", Au(24, 4, 3, 8000, 1, "abcd")},
        {"unknown size", Au(24, 0xFFFFFFFFu, 1, 8000, 1, "abcd")},
        {"size past the end", Au(24, 5, 1, 8000, 1, "abcd")},
        {"offset inside the header", Au(8, 4, 1, 8000, 1, "abcd")},
        {"offset past the end", Au(24, 0, 1, 8000, 1, "").substr(0, 20) + "xxxx" + Be32(0)},
        {"three channels", Au(24, 6, 2, 8000, 3, "abcdef")},
        {"wrong magic", ".snx" + Au(24, 4, 1, 8000, 1, "abcd").substr(4)},
        {"cut header", std::string(".snd\0\0\0\x18", 8)},
    };
    for (const Case& c : bad) EXPECT_FALSE(SoundFile::ReadAu(c.file, pcm)) << c.what;
}

class SoundLoading : public ::testing::Test {
protected:
    void SetUp() override {
        manager = std::make_unique<DSoundManager>(scope.window, false, scope.dsound);
        ASSERT_TRUE(manager->IsReady());
    }
    std::string CacheFile(const std::string& rel) { return ZuboTest::ReadBytes(scope.roots.user / rel); }

    // Declared before the manager so that it is destroyed after it: the manager is built on the
    // window and the sound device of this scope.
    AudioScope scope;
    std::unique_ptr<DSoundManager> manager;
};

TEST_F(SoundLoading, MalformedFilesLeaveTheSlotEmpty) {
    // The data suits the rest of the header, as with six bytes for one frame of three 16-bit
    // samples, so the odd field is what has to stop the load.
    struct Case {
        const char* file;
        std::string bytes;
    } cases[] = {
        {"s.wav", Riff(Fmt(1, 3, 8000, 16) + Chunk("data", "abcdef"))},
        {"s.wav", Riff(Fmt(1, 1, 99, 16) + Chunk("data", "ab"))},
        {"s.wav", Riff(Fmt(1, 1, 8000, 12) + Chunk("data", "ab"))},
        {"s.wav", Riff(Fmt(1, 1, 8000, 16) + Chunk("data", ""))},
        {"s.au", Au(24, 2, 1, 0, 1, "ab")},
        {"s.au", Au(24, 2, 2, 8000, 0, "ab")},
        {"s.ogg", "OggS" + std::string(200, '\x01')},
        {"s.ogg", ""},
    };
    for (const Case& c : cases) {
        ZuboTest::TempDir fresh;
        scope.roots.user.Write(c.file, c.bytes);
        EXPECT_FALSE(manager->LoadSoundInto(9, "s")) << c.file;
        EXPECT_EQ(manager->SlotBuffer(9), nullptr) << c.file;
        EXPECT_EQ(manager->LoadedSoundCount(), 0) << c.file;
        // The load names only "s", without an extension, so a file left here could be picked up in
        // a later case.
        fs::remove(scope.roots.user / c.file);
    }
    // A failed load elsewhere does not disturb a loaded slot.
    scope.roots.user.Write("ok.wav", AudioScope::Wave({5, 6}));
    ASSERT_TRUE(manager->LoadSoundInto(1, "ok"));
    EXPECT_EQ(manager->SlotDataSize(1), 4u);
}

TEST_F(SoundLoading, CacheNameRules) {
    for (const char* name : {"ab", "\\x", "/x", "c:x", "c:\\sounds\\x"})
        EXPECT_EQ(DSoundManager::CachePath(name), "") << name;
    // Three characters are enough for a cache path, while "ab" above gets none.
    EXPECT_EQ(DSoundManager::CachePath("abc"), "cached\\abc.wav");
    EXPECT_EQ(DSoundManager::CachePath("sounds\\peghit"), "cached\\sounds\\peghit.wav");

    scope.roots.content.Write("ab.wav", AudioScope::Wave({1, 2}));
    // A name without a cache path still loads. This check comes before the next load, which
    // creates the cached folder.
    ASSERT_TRUE(manager->LoadSoundInto(0, "ab"));
    EXPECT_FALSE(fs::exists(scope.roots.user / "cached"));

    // A WAV source is never cached, but its cache folder is made.
    scope.roots.content.Write("sounds/a.wav", AudioScope::Wave({1, 2}));
    ASSERT_TRUE(manager->LoadSoundInto(1, "sounds\\a"));
    EXPECT_TRUE(fs::is_directory(scope.roots.user / "cached/sounds"));
    EXPECT_FALSE(fs::exists(scope.roots.user / "cached/sounds/a.wav"));
}

TEST_F(SoundLoading, DecodedSoundCacheRoundTrip) {
    const std::string ogg = ZuboTest::ReadBytes(AudioScope::Fixture("tone.ogg"));
    const fs::path source = scope.roots.content.Write("sounds/bb.ogg", ogg);
    // Kept so that the source can be changed below and then given its old time again.
    const auto firstTime = fs::last_write_time(source);

    ASSERT_TRUE(manager->LoadSoundInto(4, "sounds\\bb"));
    const uint32_t size = manager->SlotDataSize(4);
    EXPECT_EQ(size, 11025u * 2);
    const std::string cache = CacheFile("cached/sounds/bb.wav");
    // The fixed 62 bytes are 12 of RIFF header, 24 of fmt chunk, 8 + 2 + 8 of dep chunk around the
    // name, and 8 of data header. The name takes 13.
    ASSERT_EQ(cache.size(), 62 + 13 + size);
    EXPECT_EQ(cache.substr(0, 4), "RIFF");
    EXPECT_EQ(cache.substr(4, 4), U32(uint32_t(cache.size() - 8)));
    // "dep " of odd length 23, no pad byte, then "data".
    EXPECT_EQ(cache.substr(36, 8), "dep " + U32(23));
    // The name ends at byte 59, where the 8 bytes of source time begin; data follows at 67.
    EXPECT_EQ(cache.substr(44, 15), U16(13) + "sounds\\bb.ogg");
    EXPECT_EQ(cache.substr(67, 8), "data" + U32(size));

    // With the source unchanged in time, the cache is read: the source's
    // content no longer matters.
    fs::resize_file(source, 10);
    // Cutting the file changed its time, and a new time alone would make the cache stale.
    fs::last_write_time(source, firstTime);
    // Empties the slot, so that the size checked next comes from the new load.
    manager->FreeSound(4);
    ASSERT_TRUE(manager->LoadSoundInto(4, "sounds\\bb"));
    EXPECT_EQ(manager->SlotDataSize(4), size);

    // A new source time makes the cache stale: the source is decoded again
    // (here it fails, being cut) ...
    fs::last_write_time(source, firstTime + std::chrono::seconds(5));
    EXPECT_FALSE(manager->LoadSoundInto(4, "sounds\\bb"));
    // The slot held the sound from the cache until now; a failed reload does not keep it.
    EXPECT_EQ(manager->SlotBuffer(4), nullptr);
    // ... and a good source rewrites the cache with its new time.
    scope.roots.content.Write("sounds/bb.ogg", ogg);
    fs::last_write_time(source, firstTime + std::chrono::seconds(9));
    ASSERT_TRUE(manager->LoadSoundInto(4, "sounds\\bb"));
    const std::string rewritten = CacheFile("cached/sounds/bb.wav");
    // Only the 8 time bytes may differ; from the data chunk on, both caches must match.
    EXPECT_NE(rewritten.substr(59, 8), cache.substr(59, 8));
    EXPECT_EQ(rewritten.substr(67), cache.substr(67));

    // Without the source the cache is refused.
    fs::remove(source);
    EXPECT_FALSE(manager->LoadSoundInto(4, "sounds\\bb"));
}

TEST_F(SoundLoading, AuSourceIsCachedAndMp3NeedsFmod) {
    scope.roots.content.Write("sounds/c.au", Au(24, 4, 1, 8000, 1, std::string("\x80\x00\xFF\x7F", 4)));
    ASSERT_TRUE(manager->LoadSoundInto(2, "sounds\\c"));
    // Four mu-law bytes become four 16-bit samples.
    EXPECT_EQ(manager->SlotDataSize(2), 8u);
    EXPECT_TRUE(fs::exists(scope.roots.user / "cached/sounds/c.wav"));

    // No other source has this base name, and the fixture's manager was built with false, without
    // FMOD.
    fs::copy_file(AudioScope::Fixture("tone.mp3"), scope.roots.content.Path() / "only.mp3");
    EXPECT_FALSE(manager->LoadSoundInto(3, "only"));
}

TEST_F(SoundLoading, Mp3EffectsThroughFmod) {
    DSoundManager fmodManager(scope.window, true, scope.dsound);
    ASSERT_TRUE(fmodManager.IsReady());
    fs::copy_file(AudioScope::Fixture("tone.mp3"), scope.roots.content.Path() / "music.mp3");
    ASSERT_TRUE(fmodManager.LoadSoundInto(3, "music"));
    // The decoded length is only bounded from below, at 88200 - 4096 = 84104 bytes, not fixed
    // exactly.
    EXPECT_GT(fmodManager.SlotDataSize(3), 22050u * 4 - 4096);
    EXPECT_TRUE(fs::exists(scope.roots.user / "cached/music.wav"));
}

}  // namespace
