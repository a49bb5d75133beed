/*
 * Pins down both the byte layout and the round trip of the writer and reader. A table of cases
 * pairs a write step with its exact bytes and a read step, and one test runs that table through a
 * memory buffer and through a file. The remaining tests cover buffer growth, patches in place, the
 * string length limit, reads past the end, and opens or saves that fail. The fixture supplies the
 * root folders used by the file tests and removes the fault hook after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "tovi/core/DataReader.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/DataWriter.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Paths.h"

using Tovi::DataReader;
using Tovi::DataReaderException;
using Tovi::DataWriter;

namespace {

// Takes ints so that values above 127 can be listed without a narrowing error; each is cut to one
// char. Zeros are kept, as push_back does not stop at them.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(char(v));
    return s;
}

// Copies exactly Size() bytes, so embedded zeros survive and unused capacity stays out of the
// comparison.
std::string MemoryBytes(const DataWriter& w) {
    return std::string(reinterpret_cast<const char*>(w.Data()), w.Size());
}

// The expected bytes also serve as the input of the memory read, so a read step must consume them
// to the last byte: the test then checks that nothing is left.
struct GoldenCase {
    const char* name;
    std::function<void(DataWriter&)> write;
    std::string bytes;
    std::function<void(DataReader&)> read;  // checks the values read back
};

// Integers go out lowest byte first, so 0x12345678 becomes 78 56 34 12. The int16 case writes -2
// and reads 65534, the same two bytes taken as unsigned.
std::vector<GoldenCase> GoldenCases() {
    return {
        {"int32", [](DataWriter& w) { w.WriteInt32(0x12345678); }, Bytes({0x78, 0x56, 0x34, 0x12}),
         [](DataReader& r) { EXPECT_EQ(r.ReadInt32(), 0x12345678); }},
        {"negative int32", [](DataWriter& w) { w.WriteInt32(-2); }, Bytes({0xFE, 0xFF, 0xFF, 0xFF}),
         [](DataReader& r) { EXPECT_EQ(r.ReadInt32(), -2); }},
        {"int16", [](DataWriter& w) { w.WriteInt16(-2); }, Bytes({0xFE, 0xFF}),
         [](DataReader& r) { EXPECT_EQ(r.ReadUInt16(), 65534); }},
        {"int8 keeps the low byte", [](DataWriter& w) { w.WriteInt8(0x1234); }, Bytes({0x34}),
         [](DataReader& r) { EXPECT_EQ(r.ReadUInt8(), 0x34); }},
        {"bool bytes", [](DataWriter& w) { w.WriteBoolByte(true), w.WriteBoolByte(false); }, Bytes({1, 0}),
         [](DataReader& r) {
             EXPECT_TRUE(r.ReadBoolByte());
             EXPECT_FALSE(r.ReadBoolByte());
         }},
        {"float as IEEE bits",
         [](DataWriter& w) {
             // The bits are copied rather than converted: 1.0f is 0x3F800000, which gives 00 00 80
             // 3F. A numeric cast to int would write 1 instead.
             float f = 1.0f;
             uint32_t bits;
             std::memcpy(&bits, &f, 4);
             w.WriteInt32(int32_t(bits));
         },
         Bytes({0x00, 0x00, 0x80, 0x3F}), [](DataReader& r) { EXPECT_EQ(r.ReadFloat(), 1.0f); }},
        {"strings",
         [](DataWriter& w) {
             // The explicit length 3 keeps the inner zero; built from the bare literal, the string
             // would end after 'a'. On the wire a two-byte length comes before the characters, so
             // the empty string is just 0, 0.
             w.WriteString("abc"), w.WriteString(""), w.WriteString(std::string("a\0b", 3));
         },
         Bytes({3, 0, 'a', 'b', 'c', 0, 0, 3, 0, 'a', 0, 'b'}),
         [](DataReader& r) {
             // One string is reused for the three reads, so reading the empty one must also clear
             // the earlier "abc".
             std::string s;
             r.ReadString(s);
             EXPECT_EQ(s, "abc");
             r.ReadString(s);
             EXPECT_EQ(s, "");
             r.ReadString(s);
             EXPECT_EQ(s, std::string("a\0b", 3));
         }},
        {"bit run ended by EndBits",
         [](DataWriter& w) { w.WriteBit(1), w.WriteBit(0), w.WriteBit(1), w.EndBits(), w.WriteBit(1); },
         Bytes({0x05, 0x01}),
         [](DataReader& r) {
             // Bits fill a byte from its lowest end: 1, 0, 1 gives 1 + 4 = 0x05.
             EXPECT_TRUE(r.ReadBit());
             EXPECT_FALSE(r.ReadBit());
             EXPECT_TRUE(r.ReadBit());
             // The reader has to end the run where the writer did. Without this call the next bit
             // would come from bit 3 of 0x05, which is 0, and not from the second byte.
             r.EndBits();
             EXPECT_TRUE(r.ReadBit());
         }},
        {"bit run ended by a byte write",
         [](DataWriter& w) { w.WriteBit(1), w.WriteBit(0), w.WriteBit(1), w.WriteInt8(0xFF); },
         Bytes({0x05, 0xFF}),
         [](DataReader& r) {
             EXPECT_TRUE(r.ReadBit());
             EXPECT_FALSE(r.ReadBit());
             EXPECT_TRUE(r.ReadBit());
             // A whole-byte read ends the run as well, passing over the five unused bits of 0x05,
             // just as the byte write did.
             EXPECT_EQ(r.ReadUInt8(), 0xFF);
         }},
        {"nine bits, ended only by Close",
         [](DataWriter& w) {
             // Eight ones fill the first byte to 0xFF and the ninth lands in the lowest bit of a
             // second one.
             for (int i = 0; i < 9; ++i) w.WriteBit(1);
         },
         Bytes({0xFF, 0x01}),
         [](DataReader& r) {
             for (int i = 0; i < 9; ++i) EXPECT_TRUE(r.ReadBit()) << i;
         }},
    };
}

class DataStreamTest : public ::testing::Test {
protected:
    // The hook is set through a static call and outlives the fixture, so a test that stops early
    // at an ASSERT would otherwise leave it active for the tests that follow.
    void TearDown() override { Tovi::Platform::Files::SetFaultHook(nullptr); }
    ZuboTest::ScopedRoots roots;
};

}  // namespace

TEST_F(DataStreamTest, GoldenBytesInMemoryAndFileModeReadBackBothWays) {
    for (const GoldenCase& c : GoldenCases()) {
        SCOPED_TRACE(c.name);
        DataWriter memory;
        memory.OpenMemory(32);
        c.write(memory);
        // Compared before any Close, so a half-filled bit byte must already show in the buffer.
        EXPECT_EQ(MemoryBytes(memory), c.bytes);

        DataWriter file;
        ASSERT_TRUE(file.OpenFile("golden.dat"));
        c.write(file);
        // The file is read back only after Close has reported success, since that is the step that
        // can still fail a save.
        ASSERT_TRUE(file.Close());
        EXPECT_EQ(ZuboTest::ReadBytes(roots.user / "golden.dat"), c.bytes);

        DataReader fromMemory;
        fromMemory.OpenMemory(c.bytes.data(), c.bytes.size());
        c.read(fromMemory);
        EXPECT_FALSE(fromMemory.HasBytes(1));

        DataReader fromFile;
        ASSERT_TRUE(fromFile.OpenFile("golden.dat"));
        c.read(fromFile);
        // At the end of a file a read throws; this is the file-mode counterpart of the HasBytes
        // check above.
        EXPECT_THROW(fromFile.ReadUInt8(), DataReaderException);
    }
}

TEST_F(DataStreamTest, MemoryBufferDoublesAndPatchesOnlyWrittenBytes) {
    DataWriter w;
    w.OpenMemory(10);
    // A request for 10 bytes is raised to 32, the smallest capacity seen here.
    EXPECT_EQ(w.Capacity(), 32u);
    std::string bytes(33, 'x');
    // One byte more than the capacity, which forces a doubling to 64; the content must come
    // through it whole.
    w.WriteBytes(bytes.data(), 33);
    EXPECT_EQ(w.Capacity(), 64u);
    EXPECT_EQ(MemoryBytes(w), bytes);

    // Opening again on the same writer starts from an empty buffer, so the 33 bytes above are
    // gone.
    w.OpenMemory(32);
    w.WriteInt32(-1), w.WriteInt32(-1);
    // The value comes first and the offset second. The patch overwrites bytes 0 to 3 and leaves
    // the size at 8.
    w.PatchInt32(7, 0);
    EXPECT_EQ(MemoryBytes(w), Bytes({7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    // Beyond the written bytes (though within the capacity), or wrapping: nothing.
    w.PatchInt32(1, 5);
    // Offset 5 would reach byte 8 when only 0 to 7 are written. Here 0xFFFFFFFE + 4 wraps to 2 in
    // 32 bits, which an end check done by plain addition would let through.
    w.PatchInt32(1, 0xFFFFFFFE);
    EXPECT_EQ(MemoryBytes(w), Bytes({7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));

    w.Close();
    EXPECT_EQ(w.Data(), nullptr);
    // A closed writer accepts nothing and reports 0 bytes written.
    EXPECT_EQ(w.WriteBytes("a", 1), 0u);
}

TEST_F(DataStreamTest, LongStringIsCutTo65535BytesAndLengthFFFFReadsThemAll) {
    std::string text(65536 + 10, 'q');
    // Marks index 65534, the last byte that is kept, so a cut one byte too early shows up in the
    // comparison.
    text[65534] = 'e';
    DataWriter w;
    w.OpenMemory(32);
    w.WriteString(text);
    w.WriteInt8(7);
    // Two length bytes, the 65535 kept characters, and the marker byte 7.
    ASSERT_EQ(w.Size(), 2u + 65535u + 1u);
    EXPECT_EQ(w.Data()[0], 0xFF);
    EXPECT_EQ(w.Data()[1], 0xFF);

    DataReader r;
    r.OpenMemory(w.Data(), w.Size());
    std::string back;
    r.ReadString(back);
    EXPECT_EQ(back, text.substr(0, 65535));
    // Finding the marker shows that the reader took exactly as many characters as the writer
    // stored.
    EXPECT_EQ(r.ReadUInt8(), 7);
}

TEST_F(DataStreamTest, HostileReadsRaiseAnEmptyExceptionAndTouchNothingOutside) {
    const std::string block(16, 'z');
    // ADD_FAILURE only records the failure; a read that returns normally is thus reported under
    // its case name, and the next case still runs.
    auto expectThrowEmpty = [](const char* name, const std::function<void()>& read) {
        SCOPED_TRACE(name);
        try {
            read();
            ADD_FAILURE() << "no exception";
        } catch (const DataReaderException& e) {
            EXPECT_STREQ(e.what(), "");
        }
    };
    DataReader r;
    expectThrowEmpty("nothing open", [&] { r.ReadInt32(); });
    expectThrowEmpty("int32 from 3 bytes", [&] {
        r.OpenMemory(block.data(), 3);
        r.ReadInt32();
    });
    expectThrowEmpty("span of a negative length", [&] {
        r.OpenMemory(block.data(), block.size());
        r.ReadInt32();
        // As unsigned, -16 becomes 4294967280, far more than the 12 bytes left, so it must be
        // refused and not move the position backwards.
        r.ReadSpan(uint32_t(int32_t(-16)));
    });
    expectThrowEmpty("span near the top of size_t", [&] {
        r.OpenMemory(block.data(), block.size());
        r.ReadUInt8();
        // With one byte already read, 1 + SIZE_MAX wraps to 0. Adding the length to the position
        // would therefore accept this request.
        r.ReadSpan(SIZE_MAX);
    });
    expectThrowEmpty("string longer than the rest", [&] {
        // The length claims 65535 characters but only two follow.
        std::string s = Bytes({0xFF, 0xFF, 'a', 'b'});
        r.OpenMemory(s.data(), s.size());
        std::string out;
        r.ReadString(out);
    });
    expectThrowEmpty("span in file mode", [&] {
        ASSERT_TRUE(Tovi::Platform::Files::WriteFile("block.dat", block));
        ASSERT_TRUE(r.OpenFile("block.dat"));
        // The file holds 16 bytes, yet even a span of 1 is refused: spans are served in memory
        // mode only.
        r.ReadSpan(1);
    });

    r.OpenMemory(block.data(), 7);
    // A zero-length read accepts a null target and moves nothing.
    r.ReadBytes(nullptr, 0);
    EXPECT_TRUE(r.HasBytes(7));
    r.ReadUInt16();
    // The span points into the caller's own block, two bytes in after the ReadUInt16. The block
    // must therefore outlive both the reader's use of it and the span.
    EXPECT_EQ(r.ReadSpan(1), reinterpret_cast<const uint8_t*>(block.data()) + 2);
    // 7 - 2 - 1 leaves 4 bytes.
    EXPECT_TRUE(r.HasBytes(4));
    EXPECT_FALSE(r.HasBytes(5));
    EXPECT_FALSE(r.HasBytes(SIZE_MAX));
}

TEST_F(DataStreamTest, FilesOpenThroughTheResolverAndAFailedSaveIsReported) {
    DataWriter w;
    EXPECT_FALSE(w.OpenFile("no-such-folder/x.dat"));
    EXPECT_FALSE(w.IsFile());
    DataReader r;
    EXPECT_FALSE(r.OpenFile("missing.dat"));
    EXPECT_THROW(r.ReadUInt8(), DataReaderException);

    roots.content.Write("Levels/Level1.DAT", Bytes({5, 0, 0, 0}));
    // Backslashes and a different letter case still find Levels/Level1.DAT under the content root.
    ASSERT_TRUE(r.OpenFile("levels\\level1.dat"));
    EXPECT_EQ(r.ReadInt32(), 5);
    EXPECT_FALSE(r.HasBytes(1));

    ASSERT_TRUE(Tovi::Platform::Files::WriteFile("save.dat", "old"));
    ASSERT_TRUE(w.OpenFile("save.dat"));
    w.WriteInt32(1);
    // A hook that returns true makes that step fail. Only the rename is hit, so the old save must
    // still be in place afterwards.
    Tovi::Platform::Files::SetFaultHook([](std::string_view step) { return step == "rename"; });
    std::string error;
    EXPECT_FALSE(w.Close(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ZuboTest::ReadBytes(roots.user / "save.dat"), "old");
    Tovi::Platform::Files::SetFaultHook(nullptr);

    // On a fresh install the first save makes the player's folder.
    ZuboTest::TempDir fresh;
    // This folder does not exist yet, and neither does its parent; the save below has to create
    // both.
    Tovi::Platform::Paths::SetUserDir(fresh / "share/zubo");
    ASSERT_TRUE(w.OpenFile("save.dat"));
    w.WriteInt32(2);
    EXPECT_TRUE(w.Close(&error)) << error;
    EXPECT_EQ(ZuboTest::ReadBytes(fresh / "share/zubo/save.dat"), Bytes({2, 0, 0, 0}));
    // Only the user folder itself is created on demand; a missing folder below it still makes the
    // open fail.
    EXPECT_FALSE(w.OpenFile("no-such-folder/x.dat"));
    // Points the user folder back at the fixture's root, because the temporary one goes away with
    // this scope.
    Tovi::Platform::Paths::SetUserDir(roots.user.Path());
}
