/*
 * Runs each changing operation of the object list on a fresh pair of lists and checks the version
 * number of both. The table names the operation, holds it as a function and says whether the
 * second list must change too. A list that was not touched must keep its version.
 */
#include "glintmoor/board/PhysObjList.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "glintmoor/playfield/PlayFieldState.h"

using Tovi::CountedRef;
using Tovi::PhysObj;
using Tovi::PhysObjList;

namespace {

// Every operation that adds, removes or reorders members changes the version of each list it
// changes, so that the board's step sees every change to its objects.
TEST(PhysObjList, EveryChangeOfMembersOrOrderChangesTheVersion) {
    Tovi::GetPlayFieldState().Reset();
    using Op = std::function<void(PhysObjList & list, PhysObjList & other)>;
    // remove_if is called with a test that matches nothing, and the version must change even so.
    // Splicing within one list only reorders it, and that counts as a change as well.
    const struct {
        const char* what;
        Op op;
        bool otherChanges;
    } cases[] = {
        {"push_back", [](PhysObjList& l, PhysObjList&) { l.push_back(CountedRef<PhysObj>(new PhysObj())); },
         false},
        {"emplace_back", [](PhysObjList& l, PhysObjList&) { l.emplace_back(new PhysObj()); }, false},
        {"insert",
         [](PhysObjList& l, PhysObjList&) { l.insert(l.begin(), CountedRef<PhysObj>(new PhysObj())); },
         false},
        {"erase", [](PhysObjList& l, PhysObjList&) { l.erase(l.begin()); }, false},
        {"remove_if", [](PhysObjList& l, PhysObjList&) { l.remove_if([](const auto&) { return false; }); },
         false},
        {"clear", [](PhysObjList& l, PhysObjList&) { l.clear(); }, false},
        {"splice within", [](PhysObjList& l, PhysObjList&) { l.splice(l.end(), l, l.begin()); }, false},
        {"splice from another", [](PhysObjList& l, PhysObjList& o) { l.splice(l.end(), o, o.begin()); },
         true},
        {"splice into another", [](PhysObjList& l, PhysObjList& o) { o.splice(o.end(), l, l.begin()); },
         true},
        {"swap", [](PhysObjList& l, PhysObjList& o) { l.swap(o); }, true},
        {"move assignment", [](PhysObjList& l, PhysObjList& o) { l = std::move(o); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PhysObjList list, other;
        // Two members each keep begin() valid for erase and splice, and give the reordering case
        // something to reorder.
        for (int i = 0; i < 2; ++i) {
            list.emplace_back(new PhysObj());
            other.emplace_back(new PhysObj());
        }
        // Read after the filling, because emplace_back changes the version itself.
        const uint64_t before = list.Version(), otherBefore = other.Version();
        c.op(list, other);
        EXPECT_NE(list.Version(), before);
        // Checks both directions: the second list must change where the table says so and stay as
        // it was elsewhere.
        EXPECT_EQ(other.Version() != otherBefore, c.otherChanges);
    }
    Tovi::GetPlayFieldState().Reset();
}

}  // namespace
