#pragma once
// A small family of shared objects for exercising SyncStream: nodes of two
// classes recreated by type code, moving-path-like objects of fixed type, and
// a top-level graph with every kind of container. Used by the tests, the fuzz
// target and the benchmark.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tovi/core/SyncStream.h"

namespace ZuboTest {

using Tovi::CountedRef;
using Tovi::EditValObj;
using Tovi::SyncStream;

// Every node and path alive, so that a test can break reference cycles.
inline std::set<EditValObj*>& LiveSyncObjects() {
    static std::set<EditValObj*> live;
    return live;
}

// Fixed-type reference, like a moving path: reset to defaults before reading.
class SyncPath : public EditValObj {
public:
    SyncPath() { LiveSyncObjects().insert(this); }
    ~SyncPath() override { LiveSyncObjects().erase(this); }
    void Sync(SyncStream& s) {
        if (s.IsReading()) {
            speed = 1;
            parent.Reset();
        }
        s.SyncInt32(speed);
        Tovi::SyncMoverRef(s, parent);
    }
    int32_t speed = 1;
    CountedRef<SyncPath> parent;
};

class SyncNode : public EditValObj {
public:
    SyncNode() { LiveSyncObjects().insert(this); }
    ~SyncNode() override { LiveSyncObjects().erase(this); }
    virtual int TypeCode() { return 1; }
    virtual void Sync(SyncStream& s) {
        bool hasLink = link.Get() != nullptr, hasPath = path.Get() != nullptr;
        s.SyncBit(hasLink);
        s.SyncBit(hasPath);
        s.SyncEndBits();
        s.SyncInt32(value);
        if (hasLink) Tovi::SyncObjectRef(s, link);
        if (hasPath) Tovi::SyncMoverRef(s, path);
        Tovi::SyncObjectList(s, children);
    }
    int32_t value = 0;
    CountedRef<SyncNode> link;
    CountedRef<SyncPath> path;
    std::vector<CountedRef<EditValObj>> children;
};

class SyncLeaf : public SyncNode {
public:
    int TypeCode() override { return 2; }
    void Sync(SyncStream& s) override {
        SyncNode::Sync(s);
        s.SyncFloat(weight);
        s.SyncString(name);
        s.SyncInt16(small);
        s.SyncUInt8(tiny);
        s.SyncBoolByte(flag);
        if (s.Version() >= 2) Tovi::SyncObjectRef(s, twin);
    }
    float weight = 0;
    std::string name;
    int32_t small = 0;
    int32_t tiny = 0;
    bool flag = false;
    CountedRef<SyncLeaf> twin;
};

inline SyncNode* CreateSyncNode(int32_t code) {
    switch (code) {
        case 1:
            return new SyncNode();
        case 2:
            return new SyncLeaf();
        default:
            return nullptr;
    }
}

inline void RegisterSyncNodes() {
    SyncStream::RegisterPolyFamily<SyncNode>(&CreateSyncNode);
}

struct SyncGraph {
    static constexpr int32_t kVersion = 2;
    std::vector<CountedRef<EditValObj>> roots;
    std::set<int32_t> ints;
    std::map<int32_t, int32_t> pairs;
    std::multiset<int32_t> counts;
    std::set<std::string, Tovi::CaseFoldLess> names;

    void Sync(SyncStream& s) {
        int32_t version = kVersion;
        s.SyncInt32(version);
        s.SetVersion(version);
        Tovi::SyncObjectList(s, roots);
        Tovi::SyncIntSet(s, ints);
        Tovi::SyncIntMap(s, pairs);
        Tovi::SyncIntMultiset(s, counts);
        Tovi::SyncStringSet(s, names);
        s.ResolvePendingRefs();
    }
};

// Drops every reference that nodes and paths hold on one another, so that
// cycles left by a test (or by a load that failed halfway) are freed.
inline void BreakSyncCycles() {
    std::vector<CountedRef<EditValObj>> holds(LiveSyncObjects().begin(), LiveSyncObjects().end());
    for (auto& hold : holds) {
        if (auto* node = dynamic_cast<SyncNode*>(hold.Get())) {
            node->link.Reset();
            node->path.Reset();
            node->children.clear();
            if (auto* leaf = dynamic_cast<SyncLeaf*>(node)) leaf->twin.Reset();
        } else if (auto* path = dynamic_cast<SyncPath*>(hold.Get())) {
            path->parent.Reset();
        }
    }
}

// The graph as text, objects numbered by first visit, so that two graphs of
// the same shape (sharing and cycles included) give the same text.
class SyncGraphDescriber {
public:
    std::string Describe(const SyncGraph& g) {
        std::string out = "roots[";
        for (auto& r : g.roots) out += Object(r.Get()) + ",";
        out += "] ints[";
        for (int32_t v : g.ints) out += std::to_string(v) + ",";
        out += "] pairs[";
        for (auto& [k, v] : g.pairs) out += std::to_string(k) + ":" + std::to_string(v) + ",";
        out += "] counts[";
        for (int32_t v : g.counts) out += std::to_string(v) + ",";
        out += "] names[";
        for (auto& n : g.names) out += n + ",";
        return out + "]";
    }
    std::string Object(EditValObj* o) {
        if (!o) return "-";
        auto [it, added] = mSeen.emplace(o, int(mSeen.size()) + 1);
        std::string id = "#" + std::to_string(it->second);
        if (!added) return id;
        if (auto* p = dynamic_cast<SyncPath*>(o))
            return id + "P(" + std::to_string(p->speed) + "," + Object(p->parent.Get()) + ")";
        auto* n = dynamic_cast<SyncNode*>(o);
        std::string out = id + (dynamic_cast<SyncLeaf*>(n) ? "L(" : "N(") + std::to_string(n->value) + "," +
                          Object(n->link.Get()) + "," + Object(n->path.Get()) + ",[";
        for (auto& c : n->children) out += Object(c.Get()) + ",";
        out += "]";
        if (auto* l = dynamic_cast<SyncLeaf*>(n)) {
            out += "," + std::to_string(l->weight) + "," + l->name + "," + std::to_string(l->small) + "," +
                   std::to_string(l->tiny) + "," + std::to_string(l->flag) + "," + Object(l->twin.Get());
        }
        return out + ")";
    }

private:
    std::map<EditValObj*, int> mSeen;
};

}  // namespace ZuboTest
