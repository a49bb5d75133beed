/*
 * Pins down the byte layout of level objects and how damaged files are refused. Objects are built
 * in code, written through Sync to memory and compared with bytes laid out by hand, then read back
 * and written again. One set of tests works on single bodies at chosen versions, another on whole
 * object lists with shared and linked objects, and the last on complete files passed to LevelFile.
 * The exchange mode is static state, so the helpers set it before each transfer.
 */
#include "glintmoor/playfield/LevelFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "LittleEndianBytes.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Brick.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/Poly.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/SyncStream.h"

using namespace Tovi;
using ZuboTest::LittleEndianBytes;

namespace {

// The sync mode, the image switch and the polygon family belong to classes, not to one object or
// stream. TearDown therefore resets them after each test; a mode left behind would decide which
// fields the next test writes.
class LevelFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetPlayFieldState().Reset();
        RegisterPlayFieldObjects();
        PhysObj::SetNoImageLoad(true);
    }
    void TearDown() override {
        PhysObj::SetSyncMode(PhysObj::kSyncState);
        PhysObj::SetNoImageLoad(false);
        SyncStream::ClearPolyFamily();
    }
};

// Writes one object's body alone, with no version, count or type code in front. The version is set
// on the stream by hand for that reason, which also lets a test ask for an older layout. The 64
// given to WriteToMemory is no limit, as a moving ball's body is longer. The bytes are copied with
// their size, since they contain zeros, and before Detach, because writer is only a reference
// obtained from the stream.
std::string WriteBody(PhysObj& object, int32_t mode, int32_t version) {
    PhysObj::SetSyncMode(mode);
    SyncStream stream;
    DataWriter& writer = stream.WriteToMemory(64);
    stream.SetVersion(version);
    object.Sync(stream);
    std::string bytes(reinterpret_cast<const char*>(writer.Data()), writer.Size());
    stream.Detach();
    return bytes;
}

// The counterpart of WriteBody. The same Sync call reads here because the stream was opened for
// reading. Neither mode nor version stands in the bytes, so the caller has to pass those that fit
// them.
void ReadBody(PhysObj& object, const std::string& bytes, int32_t mode, int32_t version) {
    PhysObj::SetSyncMode(mode);
    SyncStream stream;
    stream.ReadFromMemory(bytes.data(), bytes.size());
    stream.SetVersion(version);
    object.Sync(stream);
    stream.Detach();
}

// The object list of a level in any exchange mode, as the board and the editor frame it.
std::string WriteList(std::vector<CountedRef<PhysObj>> objects, int32_t mode) {
    PhysObj::SetSyncMode(mode);
    SyncStream stream;
    DataWriter& writer = stream.WriteToMemory(256);
    stream.SetVersion(LevelFile::kVersion);
    SyncObjectList(stream, objects);
    std::string bytes(reinterpret_cast<const char*>(writer.Data()), writer.Size());
    stream.Detach();
    return bytes;
}

// Reads what WriteList wrote. The mode must be passed again, since the editor form, for one, has
// bytes the other forms lack and a reader in another mode would lose its place.
std::vector<CountedRef<PhysObj>> ReadList(const std::string& bytes, int32_t mode) {
    PhysObj::SetSyncMode(mode);
    SyncStream stream;
    stream.ReadFromMemory(bytes.data(), bytes.size());
    stream.SetVersion(LevelFile::kVersion);
    std::vector<CountedRef<PhysObj>> objects;
    SyncObjectList(stream, objects);
    stream.Detach();
    return objects;
}

// The start of a level file: the version, one byte and the number of list entries, nine bytes in
// all. The damaged files below begin with it so that reading gets as far as the entry that is
// meant to fail.
LittleEndianBytes Header(int32_t count) {
    LittleEndianBytes b;
    b.I32(LevelFile::kVersion).U8(1).I32(count);
    return b;
}

// The first bit bytes of a body with the three flags a new object starts with.
std::string PlainBits(bool peg = false, bool mover = false) {
    // The 0xE0 holds the three starting flags. A peg adds 0x04, giving 0xE4, and a path adds 0x08,
    // giving 0xE8; each bit announces data that must follow the common fields, so a caller that
    // sets one has to append that data.
    return LittleEndianBytes().U8(0xE0 | (peg ? 0x04 : 0) | (mover ? 0x08 : 0)).U8(0).U8(0).U8(0).Bytes();
}

// One object with the exact body it must produce in a given mode and version. make builds a new
// object whenever it is called. Empty bytes are a signal: the test then builds the expected body
// itself, from the object.
struct GoldenCase {
    const char* name;
    std::function<CountedRef<PhysObj>()> make;
    int32_t mode;
    int32_t version;
    std::string bytes;
};

std::vector<GoldenCase> GoldenCases() {
    constexpr int32_t v = LevelFile::kVersion;
    std::vector<GoldenCase> cases;
    for (int32_t mode : {0, 1, 3})
        cases.push_back(
            {"plain", [] { return CountedRef<PhysObj>(TOVI_NEW PhysObj()); }, mode, v, PlainBits()});
    // Only mode 2 carries the editor's fields: one byte of bits and then the group number 5, after
    // the common bytes. The three modes tried above give the four plain bytes alone.
    cases.push_back({"plain, editor form",
                     [] {
                         auto* o = TOVI_NEW PhysObj();
                         o->editorFlag = true;
                         o->editorGroup = 5;
                         return CountedRef<PhysObj>(o);
                     },
                     2, v, LittleEndianBytes().Raw(PlainBits()).U8(0x03).I32(5).Bytes()});
    // Every optional field of the common body present, each with a value of its own, so that two
    // fields written in each other's place show.
    cases.push_back({"every common field",
                     [] {
                         auto* o = TOVI_NEW PhysObj();
                         o->rolly = 1.5f;
                         o->bouncy = 2.5f;
                         o->moverTick = 7;
                         o->visible = false;
                         o->solidColor = 0x112233;
                         o->outlineColor = 0x445566;
                         o->imageName = "img";
                         o->imageDx = 3.5f;
                         o->imageDy = 4.5f;
                         o->imageRot = 0.25f;
                         o->background = true;
                         o->hideTicks = 9;
                         o->id = "cap";
                         o->stopMovingTicks = 11;
                         o->sound = 13;
                         o->ballStopReset = true;
                         o->logic = "movetoggle";
                         o->maxBounceVel = 6.5f;
                         o->drawSort = true;
                         o->subId = 17;
                         o->flipperFlags = 19;
                         o->silent = true;
                         return CountedRef<PhysObj>(o);
                     },
                     1, v,
                     LittleEndianBytes()
                         .U8(0xB3)
                         .U8(0x7F)
                         .U8(0xBF)
                         .U8(0x2D)
                         .F32(1.5f)
                         .F32(2.5f)
                         .I32(7)
                         .I32(0x112233)
                         .I32(0x445566)
                         .Str("img")
                         .F32(3.5f)
                         .F32(4.5f)
                         .F32(0.25f)
                         .I32(9)
                         .Str("cap")
                         .I32(11)
                         .U8(13)
                         .Str("movetoggle")
                         .F32(6.5f)
                         .I32(17)
                         .U8(19)
                         .Bytes()});
    // At version 14 the common body has three bit bytes, not four. The reader must follow the
    // stream's version here, or it would take the first byte of the object's own part for flags.
    cases.push_back({"plain before the fourth bit group",
                     [] { return CountedRef<PhysObj>(TOVI_NEW PhysObj()); }, 0, 14,
                     LittleEndianBytes().U8(0xE0).U8(0).U8(0).Bytes()});
    cases.push_back({"line",
                     [] {
                         auto* o = TOVI_NEW Line(10, 20, 30, 40);
                         o->oneSided = true;
                         return CountedRef<PhysObj>(o);
                     },
                     1, v,
                     LittleEndianBytes().Raw(PlainBits()).U8(0x04).F32(10).F32(20).F32(30).F32(40).Bytes()});
    // The peg data stands between the common body and the ball's own part. The ball then stores
    // its centre and radius; the box is not stored but worked out again on reading, as
    // ReadBodiesKeepTheirValues checks.
    cases.push_back(
        {"circular peg",
         [] {
             auto* o = TOVI_NEW Ball(1);
             o->MoveTo(100, 50);
             o->SetRadius(10);
             o->SetHasPegInfo(true);
             o->pegInfo->pegType = 2;
             return CountedRef<PhysObj>(o);
         },
         1, v,
         LittleEndianBytes().Raw(PlainBits(true)).U8(2).U8(0x02).U8(0x13).F32(100).F32(50).F32(10).Bytes()});
    auto movingBall = [] {
        auto* o = TOVI_NEW Ball(0);
        o->PlaceAt(5, 6);
        o->vx = 1;
        o->vy = 2;
        o->ballIndex = 7;
        return CountedRef<PhysObj>(o);
    };
    // The part shared by all the ball layouts below. PlaceAt(5, 6) shows up as three pairs of 5
    // and 6, the radius 6 follows the first pair, and the velocity 1, 2 stands before the last.
    LittleEndianBytes ballStart;
    ballStart.U8(0x12).F32(5).F32(6).F32(6).F32(5).F32(6).F32(1).F32(2).F32(5).F32(6).I32(0);
    LittleEndianBytes ball53;
    ball53.Raw(PlainBits()).Raw(ballStart.Bytes());
    for (int i = 0; i < 10; ++i) ball53.F32(0);
    ball53.U8(0).I32(7).U8(0);
    cases.push_back({"moving ball", movingBall, 0, v, ball53.Bytes()});
    // One stuck sample is two floats, so version 11 ends with two zeros and version 12 with ten.
    // The ball still has its number 7 in memory, but these layouts have no place for it and the
    // writer must leave it out.
    cases.push_back({"moving ball, one stuck sample", movingBall, 0, 11,
                     LittleEndianBytes().U8(0xE0).U8(0).U8(0).Raw(ballStart.Bytes()).F32(0).F32(0).Bytes()});
    LittleEndianBytes ball12;
    ball12.U8(0xE0).U8(0).U8(0).Raw(ballStart.Bytes());
    for (int i = 0; i < 10; ++i) ball12.F32(0);
    cases.push_back({"moving ball, five stuck samples", movingBall, 0, 12, ball12.Bytes()});
    // The ball's number came at version 24, the hat bits at version 30.
    LittleEndianBytes ball23;
    // From here the ball starts with four bit bytes again. Version 23 ends with a single byte
    // after the samples, version 29 adds the number 7, and the current layout adds one more byte
    // for the hat.
    ball23.Raw(PlainBits()).Raw(ballStart.Bytes());
    for (int i = 0; i < 10; ++i) ball23.F32(0);
    ball23.U8(0);
    cases.push_back({"moving ball before its number", movingBall, 0, 23, ball23.Bytes()});
    cases.push_back({"moving ball before the hat bits", movingBall, 0, 29,
                     LittleEndianBytes().Raw(ball23.Bytes()).I32(7).Bytes()});
    cases.push_back(
        {"hole",
         [] {
             auto* o = TOVI_NEW Hole();
             o->MoveTo(320, 240);
             return CountedRef<PhysObj>(o);
         },
         1, v, LittleEndianBytes().Raw(PlainBits()).U8(0x04).I32(100).I32(20).F32(320).F32(240).Bytes()});
    // Builds a triangle from four points, the last equal to the first, which closes the outline.
    // The fields are set directly, so RebuildEdges has to come last to bring the edges in line
    // with them.
    auto polygon = [](float rotation, float scale) {
        return [rotation, scale] {
            auto* o = TOVI_NEW Poly();
            o->points = {{0, 0}, {10, 0}, {0, 10}, {0, 0}};
            o->pivotX = 50;
            o->pivotY = 60;
            o->rotation = rotation;
            o->scale = scale;
            o->RebuildEdges();
            return CountedRef<PhysObj>(o);
        };
    };
    // The same point bytes serve the turned and scaled cases as well: a file keeps the points as
    // they were given, with turn and scale beside them. Storing turned points would turn them once
    // more at each reading.
    LittleEndianBytes points;
    points.I32(4).F32(0).F32(0).F32(10).F32(0).F32(0).F32(10).F32(0).F32(0);
    cases.push_back(
        {"polygon", polygon(0, 1), 1, v,
         LittleEndianBytes().Raw(PlainBits()).U8(0x10).U8(0x08).F32(50).F32(60).Raw(points.Bytes()).Bytes()});
    cases.push_back(
        {"polygon before the grow bits", polygon(0, 1), 1, 34,
         LittleEndianBytes().Raw(PlainBits()).U8(0x10).F32(50).F32(60).Raw(points.Bytes()).Bytes()});
    // A still polygon keeps its turn; the scale is only in the level form.
    cases.push_back({"turned, scaled polygon", polygon(0.5f, 2), 1, v,
                     LittleEndianBytes()
                         .Raw(PlainBits())
                         .U8(0x34)
                         .U8(0x08)
                         .F32(0.5f)
                         .F32(2)
                         .F32(50)
                         .F32(60)
                         .Raw(points.Bytes())
                         .Bytes()});
    // Beside the level form, 0x34 becomes 0x14: the bit 0x20 and the float 2 for the scale go
    // together, while 0x04 and the turn 0.5 stay.
    cases.push_back({"turned, scaled polygon, state form", polygon(0.5f, 2), 0, v,
                     LittleEndianBytes()
                         .Raw(PlainBits())
                         .U8(0x14)
                         .U8(0x08)
                         .F32(0.5f)
                         .F32(50)
                         .F32(60)
                         .Raw(points.Bytes())
                         .Bytes()});
    // The aim 4.5 and the aim of the last shot, 4.25, differ on purpose, as do the gun's position
    // and the shot's, so that a mix-up between them changes the bytes.
    cases.push_back({"launcher",
                     [] {
                         auto* o = TOVI_NEW Gun();
                         o->MoveTo(320, 40);
                         o->SetAimAngle(4.5f, true);
                         o->tick = 5;
                         o->longGuide = true;
                         o->shotAim = 4.25f;
                         o->shotX = 300;
                         o->shotY = 100;
                         o->shotSpeed = 4;
                         return CountedRef<PhysObj>(o);
                     },
                     1, v,
                     LittleEndianBytes()
                         .Raw(PlainBits())
                         .U8(0x10)
                         .U8(0x08)
                         .F32(320)
                         .F32(40)
                         .U8(0x07)
                         .I32(5)
                         .F32(4.25f)
                         .F32(300)
                         .F32(100)
                         .F32(4)
                         .F32(4.5f)
                         .I32(0)
                         .Bytes()});
    cases.push_back({"brick",
                     [] {
                         auto* o = TOVI_NEW Brick();
                         o->rightAngle = 30;
                         o->BuildShape();
                         return CountedRef<PhysObj>(o);
                     },
                     1, v, std::string()});
    // The 1 after the flags says that a new object follows in place, here the path. The period and
    // the radius take 16 bits each, while the centre and the phase are floats.
    cases.push_back({"moving path",
                     [] {
                         auto* o = TOVI_NEW PhysObj();
                         o->mover = TOVI_NEW Mover();
                         o->mover->type = 1;
                         o->mover->centreX = o->mover->x = 100;
                         o->mover->centreY = o->mover->y = 200;
                         o->mover->period = 300;
                         o->mover->radius = 50;
                         o->mover->phase = 0.25f;
                         return CountedRef<PhysObj>(o);
                     },
                     0, v,
                     LittleEndianBytes()
                         .Raw(PlainBits(false, true))
                         .I32(1)
                         .U8(1)
                         .F32(100)
                         .F32(200)
                         .U16(300)
                         .U8(0x06)
                         .U8(0)
                         .U16(50)
                         .F32(0.25f)
                         .Bytes()});
    return cases;
}

}  // namespace

// Three checks for each case: the object writes the expected bytes, a new object reads those
// bytes, and that object writes them again. Reading starts from the expected bytes, not from the
// written ones. A writer and a reader that share the same wrong order would agree with each other,
// but not with these bytes.
TEST_F(LevelFileTest, GoldenBodiesBothWays) {
    for (GoldenCase& c : GoldenCases()) {
        SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(c.mode) + ", version " +
                     std::to_string(c.version));
        CountedRef<PhysObj> object = c.make();
        std::string expected = c.bytes;
        // The cast below holds only while the brick is the single case with empty bytes. Its
        // corners are known once BuildShape has run, which make does before it returns. Each
        // corner index takes one byte.
        if (expected.empty()) {
            // The brick's corner indices come from its shape; the rest is hand-derived.
            auto* brick = static_cast<Brick*>(object.Get());
            LittleEndianBytes b;
            b.Raw(PlainBits()).U8(0x10).U8(0x08).F32(0).F32(0).U8(0x50).U8(0).F32(30).F32(30).F32(30);
            b.F32(35).F32(-90);
            for (int32_t corner : brick->corners) b.U8(corner);
            expected = b.Bytes();
        }
        EXPECT_EQ(WriteBody(*object, c.mode, c.version), expected);
        CountedRef<PhysObj> read(CreatePhysObj(object->TypeCode()));
        ReadBody(*read, expected, c.mode, c.version);
        EXPECT_EQ(WriteBody(*read, c.mode, c.version), expected);
    }
}

// Writing an object again cannot show whether its derived values were restored, so this test looks
// at the fields themselves. For the peg the left edge must be 100 - 10 = 90, though only centre
// and radius are stored.
TEST_F(LevelFileTest, ReadBodiesKeepTheirValues) {
    std::vector<GoldenCase> cases = GoldenCases();
    // The case is found by its name, so the name here and the one in GoldenCases have to change
    // together.
    auto peg = *std::find_if(cases.begin(), cases.end(),
                             [](auto& c) { return c.name == std::string("circular peg"); });
    Ball ball(1);
    ReadBody(ball, peg.bytes, 1, LevelFile::kVersion);
    EXPECT_FLOAT_EQ(ball.x, 100);
    EXPECT_FLOAT_EQ(ball.radius, 10);
    EXPECT_FLOAT_EQ(ball.x1, 90);
    ASSERT_TRUE(ball.pegInfo);
    EXPECT_EQ(ball.pegInfo->pegType, 2);

    // The scale is read whatever the form; a turned still polygon comes back turned.
    Poly square;
    square.points = {{0, 0}, {10, 0}, {0, 10}, {0, 0}};
    square.rotation = 0.5f;
    square.scale = 2;
    for (int32_t mode : {0, 1}) {
        Poly read;
        // The body is always written in the level form, the one that has the scale, and then read
        // in both modes. The bits in the body, not the reader's mode, decide whether a scale
        // follows.
        ReadBody(read, WriteBody(square, 1, LevelFile::kVersion), mode, LevelFile::kVersion);
        EXPECT_FLOAT_EQ(read.scale, 2);
        EXPECT_FLOAT_EQ(read.rotation, 0.5f);
        ASSERT_EQ(read.edges.size(), 3u);
        // The first edge ends at the point (10, 0) turned by 0.5, so at 10 * cos(0.5), about 8.78.
        // The scale of 2 is kept as a field and does not enter the edge, which would otherwise end
        // near 17.55.
        EXPECT_NEAR(read.edges[0]->endX, 10 * std::cos(0.5f), 1e-4);
    }
}

namespace {

// A level with every kind of object: a path shared by a line and a hole, the hole linked to a
// peg, a brick whose right angle is stored twice, a launched ball with its follower, and the
// launcher with a loaded ball.
std::vector<CountedRef<PhysObj>> EveryKind() {
    std::vector<CountedRef<PhysObj>> objects;
    auto* plain = TOVI_NEW PhysObj();
    plain->rolly = 0.5f;
    plain->bouncy = 0.25f;
    plain->moverTick = 3;
    plain->solidColor = 0x102030;
    plain->outlineColor = 0x405060;
    plain->imageName = "images/peg.png";
    plain->imageDx = 1;
    plain->imageDy = 2;
    plain->imageRot = 0.5f;
    plain->background = plain->baseObj = plain->ballStopReset = plain->foreground = true;
    plain->hideTicks = 4;
    plain->id = "door";
    plain->stopMovingTicks = 5;
    plain->sound = 6;
    plain->logic = "open";
    plain->maxBounceVel = 3;
    plain->drawSort = plain->foreground2 = plain->drawFloat = plain->silent = true;
    plain->subId = 7;
    plain->flipperFlags = 8;
    plain->editorFlag = true;
    plain->editorGroup = 9;
    plain->SetHasPegInfo(true);
    plain->pegInfo->lit = plain->pegInfo->crumble = plain->pegInfo->flower = true;
    plain->pegInfo->litTime = 11;
    plain->pegInfo->animTimer = 12;
    plain->pegInfo->animKind = 2;
    plain->pegInfo->hitCount = 3;
    objects.emplace_back(plain);

    // This path is held by the line and the hole and has a parent that nothing else holds. Neither
    // path is an entry of the list, so both reach the file only through the objects that use them.
    CountedRef<Mover> path(TOVI_NEW Mover());
    path->type = 2;
    path->centreX = 200;
    path->centreY = 100;
    path->x = 210;
    path->y = 90;
    path->period = 400;
    path->offset = -5;
    path->radius = 30;
    path->phase = 0.5f;
    path->pathTurn = 0.1f;
    path->radius2 = 20;
    path->pause1 = 10;
    path->pause2 = 20;
    path->phase1 = 25;
    path->phase2 = 75;
    path->postDelayPhase = 0.3f;
    path->maxAngle = 1;
    path->angle = 0.2f;
    path->rotation = 0.4f;
    CountedRef<Mover> parentPath(TOVI_NEW Mover());
    parentPath->centreX = parentPath->x = 5;
    path->parent = parentPath;
    path->lastParentX = 5;

    auto* line = TOVI_NEW Line(1, 2, 3, 4);
    line->vx = 0.5f;
    line->vy = -0.5f;
    line->mover = path;
    objects.emplace_back(line);

    auto* peg = TOVI_NEW Ball(1);
    peg->MoveTo(300, 200);
    peg->SetHasPegInfo(true);
    objects.emplace_back(peg);

    auto* hole = TOVI_NEW Hole();
    hole->mover = path;
    // The hole is put by hand at 210, 90, the present position of its path, so that object and
    // path agree when they are written.
    hole->centreX = 210;
    hole->centreY = 90;
    hole->circular = true;
    hole->SetFlashCountdown(3);
    hole->score = 500;
    hole->outDelay = 20;
    hole->linked = peg;
    hole->vx = 1;
    objects.emplace_back(hole);

    auto* poly = TOVI_NEW Poly();
    poly->points = {{0, 0}, {40, 0}, {40, 20}, {0, 20}, {0, 0}};
    poly->isRect = poly->imageTile = poly->imageMirror = true;
    poly->normalDir = -1;
    poly->rotationStep = 0.01f;
    poly->scale = 1.5f;
    poly->growCountdown = 5;
    poly->growType = 2;
    poly->flashCountdown = 6;
    poly->flashOnAppear = false;
    poly->MoveTo(100, 100);
    poly->RebuildEdges();
    objects.emplace_back(poly);

    auto* brick = TOVI_NEW Brick();
    brick->brickType = 3;
    brick->subdivisions = 4;
    brick->leftAngle = 10;
    brick->rightAngle = 30;
    brick->thickness = 25;
    brick->centreOffsetX = 2;
    brick->centreOffsetY = 3;
    brick->texFlip = brick->joinedPlus = true;
    brick->MoveTo(400, 300);
    // Corners and shape depend on the angles, type, subdivisions and offsets set above, so
    // building comes after them and before the brick is written.
    brick->BuildShape();
    objects.emplace_back(brick);

    auto* launched = TOVI_NEW Ball(0);
    launched->PlaceAt(320, 100);
    launched->vx = 1;
    launched->ticksSinceRoll = 4;
    launched->powerFlag = launched->passThrough = launched->stuckSetBack = launched->touched = true;
    launched->warpTicks = 5;
    launched->warpTarget = hole;
    launched->ruleCountdown = 6;
    launched->ruleTick = 7;
    launched->ruleCount = 8;
    launched->ruleFlag1 = launched->ruleFlag2 = launched->ruleFlag3 = true;
    launched->hatOn = true;
    // The follower is not added to the list; it is written within the launched ball that refers to
    // it.
    auto* follower = TOVI_NEW Ball(0);
    follower->isFollower = true;
    follower->PlaceAt(320, 80);
    launched->follower = follower;
    objects.emplace_back(launched);

    auto* gun = TOVI_NEW Gun();
    gun->MoveTo(320, 20);
    gun->SetAimAngle(4.5f, true);
    // The ball is loaded after the launcher has been moved and aimed, which settles where the
    // muzzle is.
    gun->LoadBall(TOVI_NEW Ball(0));
    gun->tick = 12;
    gun->longGuide = gun->guideClear = gun->extendedGuide = true;
    gun->shotAim = 4;
    gun->shotX = 300;
    gun->shotY = 100;
    gun->shotSpeed = 4;
    objects.emplace_back(gun);
    return objects;
}

}  // namespace

// Equal bytes after a second writing show that nothing the form carries is lost. The checks that
// follow cover what bytes alone do not make plain: which objects are one and the same after
// reading, and which fields a mode leaves at their defaults.
TEST_F(LevelFileTest, EveryKindRoundTripsInEveryMode) {
    for (int32_t mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        const std::string bytes = WriteList(EveryKind(), mode);
        std::vector<CountedRef<PhysObj>> read = ReadList(bytes, mode);
        // Eight counts the list entries only; the paths, the follower and the loaded ball come in
        // through their owners.
        ASSERT_EQ(read.size(), 8u);
        EXPECT_EQ(WriteList(read, mode), bytes);

        auto* line = dynamic_cast<Line*>(read[1].Get());
        auto* hole = dynamic_cast<Hole*>(read[3].Get());
        auto* launched = dynamic_cast<Ball*>(read[6].Get());
        ASSERT_TRUE(line && hole && launched);
        // The pointers are compared, not the values: two equal copies of the path would each move
        // on their own, and the line and the hole would drift apart.
        EXPECT_EQ(line->mover.Get(), hole->mover.Get());
        ASSERT_TRUE(line->mover->parent);
        EXPECT_EQ(hole->linked.Get(), read[2].Get());
        EXPECT_EQ(launched->warpTarget.Get(), hole);
        ASSERT_TRUE(launched->follower);
        EXPECT_TRUE(launched->follower->isFollower);
        // Group 9 survives in mode 2 alone, and the scale 1.5 in mode 1 alone; in the other modes
        // a reader sees the defaults 0 and 1.
        EXPECT_EQ(read[0]->editorGroup, mode == 2 ? 9 : 0);
        EXPECT_EQ(dynamic_cast<Poly*>(read[4].Get())->scale, mode == 1 ? 1.5f : 1.0f);
        auto* gun = dynamic_cast<Gun*>(read[7].Get());
        ASSERT_TRUE(gun && gun->loadedBall);
        // The loaded ball must sit at the muzzle after reading, so its position has to agree with
        // the launcher's aim.
        EXPECT_FLOAT_EQ(gun->loadedBall->x, gun->muzzleX);
        EXPECT_FLOAT_EQ(gun->targetAim, 4.5f);
    }
}

// No mode is set here: LevelFile picks it for both directions. It also has to hand back the state
// mode, checked at the end, because later transfers in the same process depend on that static
// value.
TEST_F(LevelFileTest, LevelFileKeepsEveryKind) {
    std::vector<CountedRef<PhysObj>> objects = EveryKind();
    const std::string bytes = LevelFile::Write(objects);
    std::vector<CountedRef<PhysObj>> read;
    LevelFile::Read(bytes, read);
    ASSERT_EQ(read.size(), objects.size());
    for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i]->TypeCode(), objects[i]->TypeCode());
    EXPECT_EQ(LevelFile::Write(read), bytes);
    EXPECT_EQ(PhysObj::SyncMode(), PhysObj::kSyncState);
}

// Cuts the file after every possible number of bytes, from none up to one short of the whole. A
// level has no optional tail, so each cut must throw. The list passed in already holds one object,
// and it must still hold just that one afterwards: a failed read may not leave half a level with
// the caller.
TEST_F(LevelFileTest, EveryStrictPrefixIsRefused) {
    const std::string bytes = LevelFile::Write(EveryKind());
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<CountedRef<PhysObj>> kept = {CountedRef<PhysObj>(TOVI_NEW PhysObj())};
        EXPECT_THROW(LevelFile::Read(bytes.substr(0, n), kept), DataReaderException) << n;
        EXPECT_EQ(kept.size(), 1u);
    }
}

TEST_F(LevelFileTest, DamagedFilesAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A line body whose start x is chosen by the case. With 0 it is a valid line, which the
    // follower case needs; with a NaN or infinity it must be refused.
    auto line = [](float sx) {
        return LittleEndianBytes().Raw(PlainBits()).U8(0).F32(sx).F32(0).F32(0).F32(0);
    };
    // Ends right after the point count, with no points behind it. The case gives 100001, one more
    // than the largest count accepted.
    auto polyWithCount = [](int32_t count) {
        return LittleEndianBytes().Raw(PlainBits()).U8(0x10).U8(0x08).F32(0).F32(0).I32(count);
    };
    // A launched ball with its hat on, whose follower number is filled in by the case.
    auto ballWithFollower = [](int32_t follower) {
        // The ball is written without a follower, so its last four bytes are a reference to none;
        // they are cut off and replaced. References are numbers given in order of appearance, and
        // the first object of a file gets 3. In a file with this ball alone, 3 is therefore the
        // ball itself, and with a line in front it is the line. The path that rides on itself uses
        // 4, because the object that owns it took 3.
        Ball ball(0);
        ball.hatOn = true;
        std::string body = WriteBody(ball, 1, LevelFile::kVersion);
        body.resize(body.size() - 4);
        return LittleEndianBytes().Raw(body).I32(follower);
    };
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"version too new", LittleEndianBytes().I32(54).U8(1).I32(0).Bytes()},
        {"version 0", LittleEndianBytes().I32(0).U8(1).I32(0).Bytes()},
        {"type code 0", Header(1).I32(1).I32(0).Raw(PlainBits()).Bytes()},
        {"unknown type code", Header(1).I32(1).I32(99).Raw(PlainBits()).Bytes()},
        {"reference -1", Header(1).I32(-1).Bytes()},
        {"an entry of none", Header(1).I32(0).Bytes()},
        {"an entry of none after an object", Header(2).I32(1).I32(1).Raw(PlainBits()).I32(0).Bytes()},
        {"reference to nothing", Header(1).I32(50).Bytes()},
        {"point count above the limit", Header(1).I32(1).I32(3).Raw(polyWithCount(100001).Bytes()).Bytes()},
        {"not a number", Header(1).I32(1).I32(2).Raw(line(nan).Bytes()).Bytes()},
        {"infinity", Header(1).I32(1).I32(2).Raw(line(INFINITY).Bytes()).Bytes()},
        {"follower that is a line",
         Header(2).I32(1).I32(2).Raw(line(0).Bytes()).I32(1).I32(4).Raw(ballWithFollower(3).Bytes()).Bytes()},
        {"ball that follows itself", Header(1).I32(1).I32(4).Raw(ballWithFollower(3).Bytes()).Bytes()},
        {"peg with neither position nor path",
         Header(1).I32(1).I32(5).Raw(PlainBits()).U8(0x01).F32(6).Bytes()},
        {"path that rides on itself", Header(1)
                                          .I32(1)
                                          .I32(1)
                                          .Raw(PlainBits(false, true))
                                          .I32(1)
                                          .U8(0)
                                          .F32(0)
                                          .F32(0)
                                          .U16(200)
                                          .U8(0)
                                          .U8(0x10)
                                          .F32(0)
                                          .F32(0)
                                          .I32(4)
                                          .Bytes()},
        {"brick type 9", Header(1)
                             .I32(1)
                             .I32(6)
                             .Raw(PlainBits())
                             .U8(0x10)
                             .U8(0x08)
                             .F32(0)
                             .F32(0)
                             .U8(0x04)
                             .U8(0)
                             .U8(9)
                             .F32(35)
                             .F32(-90)
                             .I32(0)
                             .Bytes()},
    };
    // Each file has one thing wrong in an otherwise well-formed start, and the trace names the
    // case that failed. The list must stay empty even when a good object came before the bad
    // entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CountedRef<PhysObj>> kept;
        EXPECT_THROW(LevelFile::Read(c.bytes, kept), DataReaderException);
        EXPECT_TRUE(kept.empty());
    }
    // A file from a newer version gets its own message, so a caller can tell it from a damaged
    // one. This relies on that case staying first in the table. That something is thrown at all
    // has been checked by the loop above.
    try {
        std::vector<CountedRef<PhysObj>> kept;
        LevelFile::Read(cases[0].bytes, kept);
    } catch (const DataReaderException& e) {
        EXPECT_EQ(e.Message(), LevelFile::kNewerVersion);
    }
}

TEST_F(LevelFileTest, CountLimitsAndNegativeCounts) {
    // 100000 points are read; a negative count reads as empty.
    LittleEndianBytes full = Header(1).I32(1).I32(3);
    // The largest count accepted, with all its points present, so this reading succeeds where
    // 100001 is refused. The limit itself is thus allowed.
    full.Raw(PlainBits()).U8(0x10).U8(0x08).F32(0).F32(0).I32(100000);
    for (int i = 0; i < 100000; ++i) full.F32(float(i)).F32(0);
    std::vector<CountedRef<PhysObj>> read;
    LevelFile::Read(full.Bytes(), read);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(static_cast<Poly*>(read[0].Get())->points.size(), 100000u);

    // read still holds the polygon from the first half, so the empty result also shows that a
    // successful read replaces the caller's list and does not add to it.
    LevelFile::Read(Header(-1).Bytes(), read);
    EXPECT_TRUE(read.empty());
}
