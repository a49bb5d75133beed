/*
 * Drives SoundMgr against a fake host that logs each started sound and supplies the update count
 * used by the repeat guard. Direct calls cover the guard, the optional pitch, pan and volume, and
 * the delay queue, which advances with SoundMgr's own Update and not with the host's count. Saved
 * state goes through Write and Read, which run the same Sync call in opposite directions at a
 * chosen version.
 */
#include "glintmoor/board/SoundMgr.h"

#include <gtest/gtest.h>

#include "BoardFakes.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/SyncStream.h"

using ZuboTest::FakeBoardHost;

namespace {

// pitch2 and pan2 belong to the second call. The first call has pitch 0 and pan 0, so a nonzero
// value here makes a different guard key.
struct GuideCase {
    const char* name;
    float pitch2;
    int pan2;
    int interval;
    int updateGap;
    int expectedStarts;
};

// Two starts of sound 7, the second updateGap updates after the first.
TEST(SoundMgr, RepeatGuardKeysOnIdPitchAndPanAndCountsUpdates) {
    const GuideCase cases[] = {
        {"same key, next update", 0, 0, 5, 1, 1},
        {"same key, same update, interval 0", 0, 0, 0, 0, 2},
        {"same key, four updates later", 0, 0, 5, 4, 1},
        {"same key, five updates later", 0, 0, 5, 5, 2},
        {"other pitch", 2.0f, 0, 5, 1, 2},
        {"other pan", 0, 100, 5, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBoardHost host;
        Tovi::SoundMgr sounds(&host);
        host.updates = 10;
        sounds.PlaySound(7, 0.0f, 0, 0, c.interval, -1.0f);
        // The first start is at update 10. With interval 5, a gap of 4 puts the second call at 14
        // and it is dropped; a gap of 5 puts it at 15 and it starts.
        host.updates += c.updateGap;
        sounds.PlaySound(7, c.pitch2, c.pan2, 0, c.interval, -1.0f);
        EXPECT_EQ(int(host.sounds.played.size()), c.expectedStarts);
    }
}

TEST(SoundMgr, ThreeCallsInARowStartOnce) {
    FakeBoardHost host;
    Tovi::SoundMgr sounds(&host);
    for (int i = 0; i < 3; ++i, ++host.updates) sounds.PlaySound(7, 5);
    EXPECT_EQ(host.sounds.Ids(), std::vector<int>({7}));
    // The guard counts from the call that started the sound. If the two dropped calls had renewed
    // it, update 6 would still be too early.
    host.updates = 1 + 5;
    sounds.PlaySound(7, 5);
    EXPECT_EQ(host.sounds.Ids(), std::vector<int>({7, 7}));
}

// Volume -1 means not set and is logged as -1, while volume 0 makes the call do nothing, with or
// without a delay.
TEST(SoundMgr, PassesPitchPanAndVolumeOnlyWhenSetAndPlaysOnceWithAutoRelease) {
    FakeBoardHost host;
    Tovi::SoundMgr sounds(&host);
    sounds.PlaySound(3, -4.0f, 250, 0, 0, 0.5f);
    sounds.PlaySound(4, 0.0f, 0, 0, 0, -1.0f);
    sounds.PlaySound(5, 0.0f, 0, 0, 0, 0.0f);  // volume 0: nothing, not even queued
    sounds.PlaySound(5, 0.0f, 0, 3, 0, 0.0f);
    ASSERT_EQ(host.sounds.played.size(), 2u);
    EXPECT_EQ(sounds.QueuedCount(), 0u);
    const auto& a = host.sounds.played[0];
    EXPECT_EQ(a.pitch, -4.0);
    EXPECT_EQ(a.pan, 250);
    EXPECT_EQ(a.volume, 0.5);
    EXPECT_FALSE(a.looping);
    EXPECT_TRUE(a.autoRelease);
    const auto& b = host.sounds.played[1];
    EXPECT_EQ(b.pitch, 0.0);
    EXPECT_EQ(b.pan, 0);
    EXPECT_EQ(b.volume, -1.0);
}

// Sounds 1 and 3 are both due on the third Update and sound 2 on the second. Sounds that share a
// step start in the order they were queued.
TEST(SoundMgr, DelayedSoundsStartOnTheirStepInQueueOrder) {
    FakeBoardHost host;
    Tovi::SoundMgr sounds(&host);
    sounds.PlaySoundDelayed(1, 3, 0);
    sounds.PlaySoundDelayed(2, 2, 0);
    sounds.PlaySoundDelayed(3, 3, 0);
    sounds.Update();
    EXPECT_TRUE(host.sounds.played.empty());
    sounds.Update();
    EXPECT_EQ(host.sounds.Ids(), std::vector<int>({2}));
    sounds.Update();
    EXPECT_EQ(host.sounds.Ids(), std::vector<int>({2, 1, 3}));
    sounds.Reset();
    sounds.PlaySoundDelayed(4, 1, 0);
    sounds.Reset();
    // Sound 4 was due on this very step, so the unchanged count shows that Reset emptied the
    // queue.
    sounds.Update();
    EXPECT_EQ(host.sounds.played.size(), 3u);
}

std::vector<uint8_t> Write(Tovi::SoundMgr& sounds, int version) {
    Tovi::SyncStream stream;
    stream.SetVersion(version);
    Tovi::DataWriter& writer = stream.WriteToMemory(64);
    sounds.Sync(stream);
    return std::vector<uint8_t>(writer.Data(), writer.Data() + writer.Size());
}

void Read(Tovi::SoundMgr& sounds, const std::vector<uint8_t>& bytes, int version) {
    Tovi::SyncStream stream;
    stream.SetVersion(version);
    stream.ReadFromMemory(bytes.data(), bytes.size());
    sounds.Sync(stream);
}

TEST(SoundMgr, StateRoundTripKeepsTheRemainingDelayAndForgetsTheGuard) {
    FakeBoardHost host;
    Tovi::SoundMgr live(&host);
    live.Update();
    live.Update();
    // Due at step 2 + 4 = 6. After the read, three updates reach step 5 in silence and the fourth
    // starts it.
    live.PlaySound(8, 1.5f, -300, 4, 0, 0.25f);
    live.PlaySound(9, 50);
    const auto bytes = Write(live, 53);

    Tovi::SoundMgr loaded(&host);
    loaded.PlaySound(9, 50);  // started here before the read: the read forgets it
    Read(loaded, bytes, 53);
    EXPECT_EQ(loaded.StepCount(), 2);
    loaded.PlaySound(9, 50);
    EXPECT_EQ(host.sounds.Ids(), std::vector<int>({9, 9, 9}));
    for (int i = 0; i < 3; ++i) loaded.Update();
    EXPECT_EQ(host.sounds.played.size(), 3u);
    loaded.Update();
    ASSERT_EQ(host.sounds.played.size(), 4u);
    EXPECT_EQ(host.sounds.played[3].id, 8);
    EXPECT_EQ(host.sounds.played[3].pitch, 1.5);
    EXPECT_EQ(host.sounds.played[3].pan, -300);
    EXPECT_EQ(host.sounds.played[3].volume, 0.25);
}

TEST(SoundMgr, OlderStatesHaveNoVolumeOrStepCount) {
    FakeBoardHost host;
    Tovi::SoundMgr live(&host);
    live.PlaySound(8, 0, 0, 2, 0, 0.25f);
    Tovi::SoundMgr loaded(&host);
    loaded.Update();
    // The queue stores an absolute step, here 0 + 2. The reader has already made one step and
    // version 47 brings no counter to replace it, so its next Update reaches step 2 and starts the
    // sound.
    Read(loaded, Write(live, 47), 47);
    EXPECT_EQ(loaded.StepCount(), 1);  // kept
    loaded.Update();
    ASSERT_EQ(host.sounds.played.size(), 1u);
    EXPECT_EQ(host.sounds.played[0].volume, -1.0);
}

TEST(SoundMgr, ABrokenSoundsBlockIsRefused) {
    FakeBoardHost host;
    Tovi::SoundMgr live(&host);
    live.PlaySound(8, 0, 0, 2, 0, 0.25f);
    auto bytes = Write(live, 53);
    Tovi::SoundMgr loaded(&host);
    // The block is 32 bytes: a count, six fields for the sound and the step counter, 4 bytes each.
    // Dropping 6 leaves 26, which ends inside the volume at bytes 24 to 27.
    EXPECT_THROW(Read(loaded, std::vector<uint8_t>(bytes.begin(), bytes.end() - 6), 53),
                 Tovi::DataReaderException);
    // A pitch that is not a number.
    bytes[20] = 0x00, bytes[21] = 0x00, bytes[22] = 0xC0, bytes[23] = 0x7F;
    // Bytes 20 to 23 now read 0x7FC00000 in little-endian order, which is a float NaN.
    EXPECT_THROW(Read(loaded, bytes, 53), Tovi::DataReaderException);
}

}  // namespace
