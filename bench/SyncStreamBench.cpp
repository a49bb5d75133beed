#include <benchmark/benchmark.h>

#include <string>

#include "tests/support/SyncTestObjects.h"
#include "tovi/core/SyncStream.h"

using namespace ZuboTest;
using Tovi::DataWriter;

// Level loads and the computer player's trial states sync whole object
// graphs: here 5,000 objects, each referring to an earlier one, every tenth
// with a path, written and read back.
static void BuildBenchGraph(SyncGraph& g, int count) {
    std::vector<CountedRef<SyncNode>> nodes;
    for (int i = 0; i < count; ++i) {
        CountedRef<SyncNode> n = i % 3 ? new SyncNode() : new SyncLeaf();
        n->value = i;
        if (i > 0) n->link = nodes[size_t((i * 7919) % i)];
        if (i % 10 == 0) n->path = new SyncPath();
        nodes.push_back(n);
        g.roots.emplace_back(n);
    }
}

static void BM_SyncGraphWriteRead(benchmark::State& state) {
    RegisterSyncNodes();
    const int count = int(state.range(0));
    SyncGraph graph;
    BuildBenchGraph(graph, count);
    size_t bytes = 0;
    for (auto _ : state) {
        Tovi::SyncStream out;
        DataWriter& w = out.WriteToMemory(32);
        graph.Sync(out);
        SyncGraph back;
        Tovi::SyncStream in;
        in.ReadFromMemory(w.Data(), w.Size());
        back.Sync(in);
        bytes = w.Size();
        benchmark::DoNotOptimize(back.roots.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_SyncGraphWriteRead)->Arg(5000);
