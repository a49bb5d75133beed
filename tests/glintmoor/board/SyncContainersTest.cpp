/*
 * Checks the byte layout and the limits of the container helpers by writing to memory, comparing
 * with hand-built little-endian bytes and reading back. Write and Read take the exchange as a
 * callable, so the same helper call serves both directions. The later tests add object references
 * that must resolve within one stream, and a SoundMgr whose queue is stored as such a container.
 */
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "glintmoor/board/SoundMgr.h"
#include "glintmoor/board/SyncContainers.h"
#include "glintmoor/playfield/LittleEndianBytes.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/SyncStream.h"

using namespace Tovi;
using ZuboTest::LittleEndianBytes;

namespace {

struct Click {
    int32_t step = 0;
    bool flag = false;
};

void SyncClick(SyncStream& s, Click& c) {
    s.SyncInt32(c.step);
    s.SyncBit(c.flag);
    // Closes the group of bits, so each Click takes 5 bytes: 4 for the step and a whole byte for
    // the flag. The next element then starts on a byte boundary.
    s.SyncEndBits();
}

void SyncInt(SyncStream& s, int32_t& v) {
    s.SyncInt32(v);
}

template <class F>
std::string Write(F exchange) {
    SyncStream stream;
    DataWriter& writer = stream.WriteToMemory(32);
    stream.SetVersion(53);
    exchange(stream);
    return std::string(reinterpret_cast<const char*>(writer.Data()), writer.Size());
}

// Reads bytes; false when the read raised. consumed: the bytes taken.
template <class F>
bool Read(const std::string& bytes, F exchange, size_t* consumed = nullptr, int32_t version = 53) {
    SyncStream stream;
    DataReader& reader = stream.ReadFromMemory(bytes.data(), bytes.size());
    stream.SetVersion(version);
    // Only DataReaderException counts as a refused read; another exception would escape and fail
    // the test. On refusal, consumed keeps the value the caller gave it.
    try {
        exchange(stream);
    } catch (const DataReaderException&) {
        return false;
    }
    if (consumed) *consumed = reader.Position();
    return true;
}

// The play field state is global, so it is reset before and after each test to keep one test's
// objects out of the next.
class SyncContainersTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetPlayFieldState().Reset();
        RegisterPlayFieldObjects();
    }
    void TearDown() override { GetPlayFieldState().Reset(); }
};

TEST_F(SyncContainersTest, CountsAndLimits) {
    std::list<Click> clicks;
    std::vector<int32_t> ints;
    std::multimap<int32_t, int32_t> map;
    // Empty containers are a zero count.
    EXPECT_EQ(Write([&](SyncStream& s) { SyncValueList(s, clicks, SyncClick); }), std::string(4, '\0'));
    EXPECT_EQ(Write([&](SyncStream& s) { SyncValueVector(s, ints, SyncInt); }), std::string(4, '\0'));
    EXPECT_EQ(Write([&](SyncStream& s) { SyncIntMultimap(s, map, SyncInt); }), std::string(4, '\0'));

    struct Case {
        const char* name;
        int32_t count;
        bool ok;
        // Serves twice: as the number of integers put after the count, and as the number the
        // container must take.
        size_t elementsRead;
    } cases[] = {
        {"negative list", -5, true, 0},
        {"vector at the limit", 100000, true, 100000},
        {"vector over the limit", 100001, false, 0},
        {"vector, negative", -1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LittleEndianBytes b;
        b.I32(c.count);
        for (size_t i = 0; i < c.elementsRead; ++i) b.I32(int32_t(i));
        // A read that ran past its elements would swallow this value, and the consumed count below
        // would be 4 too high.
        b.I32(77);  // what follows the container
        size_t consumed = 0;
        // Both containers start filled, so that an empty result proves the read cleared them.
        ints = {1, 2, 3};
        clicks = {Click{}};
        // The case name picks the container: a name without "list" in it is run on the vector.
        const bool isList = std::string(c.name).find("list") != std::string::npos;
        const bool ok =
            isList ? Read(
                         b.Bytes(), [&](SyncStream& s) { SyncValueList(s, clicks, SyncClick); }, &consumed)
                   : Read(
                         b.Bytes(), [&](SyncStream& s) { SyncValueVector(s, ints, SyncInt); }, &consumed);
        EXPECT_EQ(ok, c.ok);
        if (!ok) {
            // Refused before any element was read or stored.
            EXPECT_TRUE(ints.empty());
            continue;
        }
        // Four bytes of count plus four per element: 400004 at the vector's limit, and just 4 for
        // a negative count, which reads as empty.
        EXPECT_EQ(consumed, 4 + 4 * c.elementsRead);
        if (isList)
            EXPECT_TRUE(clicks.empty());
        else
            EXPECT_EQ(ints.size(), c.elementsRead);
    }
    // A list longer than its bytes fails on the first missing element.
    EXPECT_FALSE(Read(LittleEndianBytes().I32(1000000).Bytes(),
                      [&](SyncStream& s) { SyncValueList(s, clicks, SyncClick); }));
}

TEST_F(SyncContainersTest, ListsAndMultimapsRoundTripInOrder) {
    std::list<Click> clicks = {{5, true}, {9, false}};
    const std::string bytes = Write([&](SyncStream& s) { SyncValueList(s, clicks, SyncClick); });
    // The count, then 5 bytes for each Click: 14 bytes in total.
    EXPECT_EQ(bytes, LittleEndianBytes().I32(2).I32(5).U8(1).I32(9).U8(0).Bytes());
    std::list<Click> read;
    ASSERT_TRUE(Read(bytes, [&](SyncStream& s) { SyncValueList(s, read, SyncClick); }));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read.back().step, 9);

    // Equal keys keep their order.
    std::multimap<int32_t, int32_t> map = {{120, 1}, {7, 2}, {120, 3}};
    const std::string mapBytes = Write([&](SyncStream& s) { SyncIntMultimap(s, map, SyncInt); });
    // Written in key order, so 7 comes first although it was inserted second. The two entries
    // under 120 follow as 1 and then 3, their order of insertion.
    EXPECT_EQ(mapBytes, LittleEndianBytes().I32(3).I32(7).I32(2).I32(120).I32(1).I32(120).I32(3).Bytes());
    std::multimap<int32_t, int32_t> mapRead;
    ASSERT_TRUE(Read(mapBytes, [&](SyncStream& s) { SyncIntMultimap(s, mapRead, SyncInt); }));
    EXPECT_EQ(mapRead, map);
}

TEST_F(SyncContainersTest, ASetHoldsTheSameObjectsAfterTheRoundTrip) {
    // Orders by pointer, so the order within a set can differ from run to run. The check at the
    // end therefore compares two sets built with this same comparator and not a sequence.
    struct ByAddress {
        bool operator()(const CountedRef<PhysObj>& a, const CountedRef<PhysObj>& b) const {
            return a.Get() < b.Get();
        }
    };
    using Set = std::set<CountedRef<PhysObj>, ByAddress>;
    std::vector<CountedRef<PhysObj>> list;
    for (int i = 0; i < 3; ++i) list.emplace_back(new PhysObj());
    Set set = {list[2], list[0]};
    const std::string bytes = Write([&](SyncStream& s) {
        SyncObjectList(s, list);
        SyncObjectRefSet(s, set);
    });
    std::vector<CountedRef<PhysObj>> listRead;
    Set setRead;
    // The set is read after the list, as it was written. Its members must come back as the very
    // objects now in listRead, the first and the third, and not as copies.
    ASSERT_TRUE(Read(bytes, [&](SyncStream& s) {
        SyncObjectList(s, listRead);
        SyncObjectRefSet(s, setRead);
    }));
    ASSERT_EQ(listRead.size(), 3u);
    EXPECT_EQ(setRead, (Set{listRead[0], listRead[2]}));

    // A null member is refused.
    const std::string withNull = LittleEndianBytes().I32(1).I32(0).Bytes();
    // The bytes announce one member whose reference is 0.
    EXPECT_FALSE(Read(withNull, [&](SyncStream& s) { SyncObjectRefSet(s, setRead); }));
}

TEST_F(SyncContainersTest, DelayedSoundsKeepTheirStepAndOldStatesHaveNoVolume) {
    // Version 48: key, interval, id, pan, pitch and no volume; then the step counter.
    const std::string v48 = LittleEndianBytes().I32(1).I32(120).I32(3).I32(4).I32(-50).F32(2).I32(99).Bytes();
    // This manager has no host, which suffices because it is only synced and never asked to play.
    SoundMgr sounds;
    ASSERT_TRUE(Read(
        v48, [&](SyncStream& s) { sounds.Sync(s); }, nullptr, 48));
    EXPECT_EQ(sounds.QueuedCount(), 1u);
    EXPECT_EQ(sounds.StepCount(), 99);
    SyncStream stream;
    DataWriter& writer = stream.WriteToMemory(32);
    stream.SetVersion(53);
    sounds.Sync(stream);
    const std::string v53(reinterpret_cast<const char*>(writer.Data()), writer.Size());
    // The version 48 fields return unchanged, with volume -1 for not set placed between the pitch
    // and the step counter. The key stays 120 beside step 99, so the sound is still 21 steps away.
    EXPECT_EQ(v53, LittleEndianBytes().I32(1).I32(120).I32(3).I32(4).I32(-50).F32(2).F32(-1).I32(99).Bytes());
}

}  // namespace
