/*
 * Tests the stream that saves and loads linked objects with the same sync calls in both
 * directions. An object reference is written as 0 for null, 1 for a new object followed by its
 * content, or an id from 3 upward for one already seen. The tests compare exact bytes, read a
 * graph with shared objects and cycles back, and feed in damaged or cut data. Object classes are
 * registered before each test; afterwards reference cycles are broken so that leaks can be
 * counted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/SyncTestObjects.h"
#include "tovi/core/SyncStream.h"

using namespace Tovi;
using ZuboTest::BreakSyncCycles;
using ZuboTest::LiveSyncObjects;
using ZuboTest::SyncGraph;
using ZuboTest::SyncGraphDescriber;
using ZuboTest::SyncLeaf;
using ZuboTest::SyncNode;
using ZuboTest::SyncPath;

namespace {

// Spells each value as four bytes, lowest first. The cast to unsigned comes before the shift, so
// -1 gives FF FF FF FF.
std::string Ints(std::initializer_list<int32_t> values) {
    std::string s;
    for (int32_t v : values) {
        for (int i = 0; i < 4; ++i) s.push_back(char(uint32_t(v) >> (8 * i)));
    }
    return s;
}

// The writer belongs to the local stream, so its bytes are copied out before the stream is
// destroyed.
std::string Written(const std::function<void(SyncStream&)>& sync) {
    SyncStream s;
    DataWriter& w = s.WriteToMemory(32);
    sync(s);
    return std::string(reinterpret_cast<const char*>(w.Data()), w.Size());
}

class SyncStreamTest : public ::testing::Test {
protected:
    void SetUp() override { ZuboTest::RegisterSyncNodes(); }
    // The order matters: objects in a cycle hold each other alive and would be reported as leaks
    // unless the cycles are broken first.
    void TearDown() override {
        BreakSyncCycles();
        EXPECT_TRUE(LiveSyncObjects().empty()) << LiveSyncObjects().size() << " objects leaked";
        SyncStream::ClearPolyFamily();
    }

    // Shared child, self-reference, a cycle through two nodes, polymorphic
    // list members, and a chain of paths shared by two nodes.
    static void BuildGraph(SyncGraph& g) {
        // These locals own the objects while the links are made; after the return the graph and
        // the links keep them alive.
        CountedRef<SyncNode> a = new SyncNode(), b = new SyncNode();
        CountedRef<SyncLeaf> leaf = new SyncLeaf(), other = new SyncLeaf();
        CountedRef<SyncPath> path = new SyncPath(), parent = new SyncPath();
        a->value = 1, b->value = -2;
        a->link = a;  // self
        b->link = leaf;
        leaf->link = b;  // cycle b -> leaf -> b
        // The null entry makes sure an empty slot in a list survives as well.
        a->children = {CountedRef<EditValObj>(leaf), CountedRef<EditValObj>(other), nullptr};
        b->children = {CountedRef<EditValObj>(leaf)};
        // -300 does not fit in one byte, and 200 fits only an unsigned one, so a wrong width or
        // sign would change the values.
        leaf->weight = 2.5f, leaf->name = "peg", leaf->small = -300, leaf->tiny = 200, leaf->flag = true;
        leaf->twin = other;
        other->twin = other;
        other->name = std::string("x\0y", 3);
        parent->speed = 7;
        path->parent = parent;
        a->path = path, b->path = parent;
        // The first node is listed twice, so its second entry must be written as a back-reference.
        g.roots = {CountedRef<EditValObj>(a), CountedRef<EditValObj>(b), CountedRef<EditValObj>(a)};
        g.ints = {5, -1};
        g.pairs = {{5, 7}, {1, 2}};
        g.counts = {3, 3, 1};
        g.names = {"b", "A"};
    }
};

}  // namespace

TEST_F(SyncStreamTest, ValuesAndContainersHaveTheirWireForm) {
    CountedRef<SyncNode> node = new SyncNode();
    node->value = 9;
    // Nine bytes that follow the marker and type code of a plain node.
    const std::string body = std::string(1, '\0') + Ints({9, 0});  // bits, value, empty children
    // Given out of order here; the expected bytes list key 1 before key 5.
    std::map<int32_t, int32_t> map{{5, 7}, {1, 2}};
    // Without regard to case "A" sorts before "b", which fixes the order of the written bytes.
    std::set<std::string, CaseFoldLess> names{"b", "A"};
    struct Case {
        const char* name;
        std::function<void(SyncStream&)> sync;
        std::string bytes;
    } cases[] = {
        {"null reference",
         [](SyncStream& s) {
             CountedRef<SyncNode> none;
             SyncObjectRef(s, none);
         },
         Ints({0})},
        {"new object then back-reference",
         [&](SyncStream& s) { SyncObjectRef(s, node), SyncObjectRef(s, node); },
         Ints({1, 1}) + body + Ints({3})},
        {"list of three references to one object",
         [&](SyncStream& s) {
             // The expected bytes are the count 3, the new object with its content, then id 3
             // twice.
             std::vector<CountedRef<EditValObj>> list(3, CountedRef<EditValObj>(node));
             SyncObjectList(s, list);
         },
         Ints({3, 1, 1}) + body + Ints({3, 3})},
        {"map in key order", [&](SyncStream& s) { SyncIntMap(s, map); }, Ints({2, 1, 2, 5, 7})},
        {"string set without regard to case", [&](SyncStream& s) { SyncStringSet(s, names); },
         Ints({2}) + std::string("\1\0A\1\0b", 6)},
        {"narrow values",
         [](SyncStream& s) {
             // The wide value keeps only its low byte, 0x80. Negative zero differs from zero in
             // the sign bit alone, so its last byte is 0x80.
             int32_t a = -2, b = 0x1FF80;
             float f = -0.0f;
             s.SyncInt16(a), s.SyncInt8(b), s.SyncFloat(f);
         },
         std::string("\xFE\xFF\x80\0\0\0\x80", 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Written(c.sync), c.bytes);
    }
}

TEST_F(SyncStreamTest, ReadingNarrowsContainersAndTheirOddCounts) {
    // The same bytes are read once as signed and once as unsigned: FE FF gives -2 and then 65534,
    // and 80 gives -128 and then 128.
    std::string data = std::string("\xFE\xFF\xFE\xFF\x80\x80", 6) + Ints({-1, 7}) + Ints({2}) +
                       std::string("\1\0x\1\0X", 6) + Ints({3, 4, 1, 4, 2, 4, 3}) + Ints({2, 9, 9});
    SyncStream s;
    s.ReadFromMemory(data.data(), data.size());
    int32_t i16 = 0, u16 = 0, i8 = 0, u8 = 0;
    s.SyncInt16(i16), s.SyncUInt16(u16), s.SyncInt8(i8), s.SyncUInt8(u8);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(u16, 65534);
    EXPECT_EQ(i8, -128);
    EXPECT_EQ(u8, 128);
    std::set<int32_t> set{1, 2};
    SyncIntSet(s, set);  // count -1: emptied, only the count consumed
    EXPECT_TRUE(set.empty());
    int32_t next = 0;
    // Reading 7 here shows that the set took nothing beyond its count.
    s.SyncInt32(next);
    EXPECT_EQ(next, 7);
    std::set<std::string, CaseFoldLess> names;
    SyncStringSet(s, names);
    EXPECT_EQ(names, (std::set<std::string, CaseFoldLess>{"x"}));
    // "X" equals the "x" already in the set, so the first spelling stays.
    EXPECT_EQ(*names.begin(), "x");
    std::map<int32_t, int32_t> map;
    // The three pairs are 4:1, 4:2 and 4:3.
    SyncIntMap(s, map);  // a repeated key takes the last value
    EXPECT_EQ(map, (std::map<int32_t, int32_t>{{4, 3}}));
    std::multiset<int32_t> counts;
    SyncIntMultiset(s, counts);
    // Unlike the sets, a multiset keeps the repeated 9.
    EXPECT_EQ(counts, (std::multiset<int32_t>{9, 9}));
}

TEST_F(SyncStreamTest, GraphRoundTripKeepsSharingCyclesAndClasses) {
    std::string before, after, bytes;
    {
        SyncGraph g;
        BuildGraph(g);
        before = SyncGraphDescriber().Describe(g);
        SyncStream s;
        DataWriter& w = s.WriteToMemory(32);
        g.Sync(s);
        // A second sync on the same stream numbers its objects from 3 again.
        size_t first = w.Size();
        g.Sync(s);
        bytes.assign(reinterpret_cast<const char*>(w.Data()), w.Size());
        ASSERT_EQ(bytes.size(), 2 * first);
        EXPECT_EQ(bytes.substr(0, first), bytes.substr(first));
        // Keeps one copy of the graph for reading back.
        bytes.resize(first);
    }
    // The first graph has gone out of scope, but its cycles still hold objects. They must be freed
    // so that the graph read below consists of new objects only.
    BreakSyncCycles();
    ASSERT_TRUE(LiveSyncObjects().empty());

    SyncGraph back;
    SyncStream s;
    s.ReadFromMemory(bytes.data(), bytes.size());
    back.Sync(s);
    after = SyncGraphDescriber().Describe(back);
    EXPECT_EQ(after, before);
    // Equal descriptions could still both miss the structure, so this checks that the first root
    // is a node with value 1 linked to itself.
    EXPECT_NE(before.find("roots[#1N(1,#1,"), std::string::npos) << before;
    EXPECT_EQ(s.Version(), SyncGraph::kVersion);
    // The stream let go of what it made; the graph's references keep it alive.
    auto* a = dynamic_cast<SyncNode*>(back.roots[0].Get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->ReferenceCount(), 3);  // two roots and its own link
}

TEST_F(SyncStreamTest, ObjectsRegisteredBeforeTheSyncAreReferredToById) {
    CountedRef<SyncNode> existing = new SyncNode();
    CountedRef<SyncNode> ref = existing;
    std::string data = Written([&](SyncStream& s) {
        // The result is the reference as it would be written: 1 for an object just added, then its
        // id, and 0 for null.
        EXPECT_EQ(s.RegisterObject(existing.Get()), 1);
        EXPECT_EQ(s.RegisterObject(existing.Get()), 3);
        EXPECT_EQ(s.RegisterObject(nullptr), 0);
        SyncObjectRef(s, ref);
    });
    // Only the id is written; an object known beforehand sends no type code or content.
    EXPECT_EQ(data, Ints({3}));

    SyncStream s;
    s.ReadFromMemory(data.data(), data.size());
    // The reader must register the same objects in the same order as the writer did, or id 3 would
    // name something else.
    s.RegisterObject(existing.Get());
    CountedRef<SyncNode> read;
    SyncObjectRef(s, read);
    EXPECT_EQ(read.Get(), existing.Get());
    s.ResolvePendingRefs();
    // Resolving also empties the table of ids, so 3 no longer refers to anything.
    EXPECT_THROW(s.FindObject(3), DataReaderException);
}

TEST_F(SyncStreamTest, MalformedStreamsRaiseDataReaderException) {
    // Marker 1, type code 1, then the bits byte, value 0 and no children. It is the first object
    // read, so it gets id 3.
    const std::string emptyNode = Ints({1, 1}) + std::string(1, '\0') + Ints({0, 0});
    // A path has no type code, because its class is fixed by the call that reads it.
    const std::string path = Ints({1, 5, 0});  // new path, speed 5, no parent
    struct Case {
        const char* name;
        std::string data;
        std::function<void(SyncStream&)> sync;
    };
    auto objectRef = [](SyncStream& s) {
        CountedRef<EditValObj> r;
        SyncObjectRef(s, r);
    };
    // The first reference consumes the node and the second meets the faulty id. Only id 3 exists
    // by then, so 4 is out of range.
    auto twoObjectRefs = [](SyncStream& s) {
        CountedRef<EditValObj> a, b;
        SyncObjectRef(s, a), SyncObjectRef(s, b);
    };
    auto leafRef = [](SyncStream& s) {
        CountedRef<SyncLeaf> r;
        SyncObjectRef(s, r);
    };
    Case cases[] = {
        {"id 2", Ints({2}), objectRef},
        {"negative id", Ints({-1}), objectRef},
        {"id beyond the registered", emptyNode + Ints({4}), twoObjectRefs},
        {"unknown type code", Ints({1, 9}), objectRef},
        {"type code 0", Ints({1, 0}), objectRef},
        {"new object of a base class where a leaf is expected", emptyNode, leafRef},
        {"back-reference to a base node where a leaf is expected", emptyNode + Ints({3}),
         [](SyncStream& s) {
             // The same id is valid for the general reference type but not for the derived one, so
             // the class is checked on back-references too.
             CountedRef<EditValObj> any;
             CountedRef<SyncLeaf> leaf;
             SyncObjectRef(s, any), SyncObjectRef(s, leaf);
         }},
        {"polymorphic back-reference to a path", path + Ints({3}),
         [](SyncStream& s) {
             CountedRef<SyncPath> p;
             CountedRef<EditValObj> any;
             // Paths and polymorphic objects share one numbering, so id 3 does exist here but
             // names an object of the wrong kind.
             SyncMoverRef(s, p), SyncObjectRef(s, any);
         }},
        {"path back-reference to a node", emptyNode + Ints({3}),
         [](SyncStream& s) {
             CountedRef<EditValObj> any;
             CountedRef<SyncPath> p;
             SyncObjectRef(s, any), SyncMoverRef(s, p);
         }},
        {"huge list count", Ints({0x7FFFFFFF, 0}),
         [](SyncStream& s) {
             // The count promises over two billion entries with four bytes behind it. The read has
             // to end in the exception.
             std::vector<CountedRef<EditValObj>> list;
             SyncObjectList(s, list);
         }},
        {"huge set count", Ints({0x7FFFFFFF, 1, 2}),
         [](SyncStream& s) {
             std::set<int32_t> set;
             SyncIntSet(s, set);
         }},
        {"body cut short", Ints({1, 2}) + std::string(1, '\0') + Ints({4, 0}) + std::string(3, '\0'),
         objectRef},
        {"bytes longer than the data", Ints({1}),
         [](SyncStream& s) {
             // Asks for 8 bytes where 4 are present.
             char sink[8];
             s.SyncBytes(sink, 8);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner scope destroys the stream before the live objects are counted, as the
            // stream itself holds what it has made so far.
            SyncStream s;
            s.ReadFromMemory(c.data.data(), c.data.size());
            EXPECT_THROW(c.sync(s), DataReaderException);
        }
        // None of these leave a cycle behind: whatever was made is freed with the stream.
        EXPECT_TRUE(LiveSyncObjects().empty());
    }
}

TEST_F(SyncStreamTest, EveryTruncationOfAGraphFailsCleanly) {
    std::string bytes;
    {
        SyncGraph g;
        BuildGraph(g);
        bytes = Written([&](SyncStream& s) { g.Sync(s); });
    }
    // Clears the source graph's cycles, leaving only the byte string to work from.
    BreakSyncCycles();
    // Tries each length from 0 up to one byte short of the full data, so the cut falls inside
    // every field once.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // A new graph for each length, so nothing read in an earlier round carries over. Cycles
        // left by a partial read are broken in TearDown.
        SyncGraph g;
        SyncStream s;
        s.ReadFromMemory(bytes.data(), n);
        EXPECT_THROW(g.Sync(s), DataReaderException) << n;
    }
}

TEST_F(SyncStreamTest, NestingAndMissingFamilyAreRefused) {
    // Each node's first child is a new node: nesting deeper than the limit.
    std::string deep;
    // Each round adds a node that announces one child, and the bytes of the next round are that
    // child. The loop runs one time more than the limit.
    for (int i = 0; i <= SyncStream::kMaxObjectNesting; ++i)
        deep += Ints({1, 1}) + std::string(1, '\0') + Ints({0, 1});
    {
        SyncStream s;
        s.ReadFromMemory(deep.data(), deep.size());
        CountedRef<EditValObj> r;
        EXPECT_THROW(SyncObjectRef(s, r), DataReaderException);
    }
    EXPECT_TRUE(LiveSyncObjects().empty());

    SyncStream::ClearPolyFamily();
    // A well-formed empty node: with the family cleared, type code 1 no longer leads to a class,
    // so the read must throw.
    std::string one = Ints({1, 1}) + std::string(1, '\0') + Ints({0, 0});
    SyncStream s;
    s.ReadFromMemory(one.data(), one.size());
    CountedRef<EditValObj> r;
    EXPECT_THROW(SyncObjectRef(s, r), DataReaderException);
}
