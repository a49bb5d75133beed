// The level-file reader on arbitrary bytes: a file is read whole or refused with a
// DataReaderException, and a level that was read writes and reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/DataReaderException.h"

using namespace Tovi;

// Links between objects may form cycles (a hole linked to a ball warping to the hole); they are
// cut so that the objects are freed.
static void CutLinks(std::vector<CountedRef<PhysObj>>& objects) {
    std::vector<CountedRef<PhysObj>> pending = objects;
    std::set<PhysObj*> seen;
    while (!pending.empty()) {
        CountedRef<PhysObj> object = pending.back();
        pending.pop_back();
        if (!object || !seen.insert(object.Get()).second) continue;
        if (auto* hole = dynamic_cast<Hole*>(object.Get())) pending.push_back(hole->linked);
        if (auto* ball = dynamic_cast<Ball*>(object.Get())) {
            pending.push_back(ball->warpTarget);
            pending.emplace_back(ball->follower.Get());
        }
        if (auto* gun = dynamic_cast<Gun*>(object.Get())) pending.emplace_back(gun->loadedBall.Get());
        object->ReleaseLinks();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GetPlayFieldState().Reset();
    PhysObj::SetNoImageLoad(true);
    std::vector<CountedRef<PhysObj>> objects;
    try {
        LevelFile::Read(std::string_view(reinterpret_cast<const char*>(data), size), objects);
    } catch (const DataReaderException&) {
        return 0;
    }
    const std::string once = LevelFile::Write(objects);
    std::vector<CountedRef<PhysObj>> again;
    try {
        LevelFile::Read(once, again);
    } catch (const DataReaderException&) {
        std::abort();
    }
    if (LevelFile::Write(again) != once) std::abort();
    CutLinks(objects);
    CutLinks(again);
    return 0;
}
