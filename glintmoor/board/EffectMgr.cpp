/*
 * Keeps the board's live effects in one list per layer and creates, moves, steps, draws, ends and
 * stores them. A list's position is its layer number plus one, and an effect's layer field must
 * agree with the list that holds it. The creation methods append an effect with defaults and then
 * set the fields its kind needs; a negative age acts as a delay, since drawing skips it. An effect
 * is erased once its own update returns false, so a pointer to it must not be kept beyond that.
 */
#include "glintmoor/board/EffectMgr.h"

#include <algorithm>
#include <cmath>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDegrees = kPi / 180;
// The fewest bytes a stored effect takes: kind, age, duration, x and y.
constexpr size_t kMinRecordBytes = 20;

// Also false when there is no board or the board has no host.
bool Accelerated() {
    Board* board = GetBoard();
    return board && board->host && board->host->Accelerated3D();
}

// Letters of the fever strip, in the order of its cells.
int StripCell(char letter) {
    // The index in this string is the cell number, so "fever" becomes 8, 5, 9, 5, 3. A letter that
    // is not in it falls back to cell 0.
    static const char kStrip[] = "ultraexmfv";
    for (int i = 0; kStrip[i]; ++i)
        if (kStrip[i] == letter) return i;
    return 0;
}

}  // namespace

EffectMgr::EffectMgr() = default;

EffectMgr::~EffectMgr() = default;

int EffectMgr::ClampLayer(int layer) {
    return ClampInt(layer, Effect::kMinLayer, Effect::kMaxLayer);
}

// List nodes do not move, so the returned pointer survives later additions and callers can go on
// filling in fields. The duration of 100 holds unless they replace it.
Effect* EffectMgr::AddEffect(int kind, float x, float y, int layer) {
    EffectList& list = Layer(layer);
    Effect& effect = list.emplace_back();
    effect.kind = kind;
    effect.x = x;
    effect.y = y;
    effect.layer = ClampLayer(layer);
    effect.duration = 100;
    return &effect;
}

Effect* EffectMgr::AddEffect(int kind, float x, float y, float vx, float vy, float gravity, int duration,
                             int layer) {
    Effect* effect = AddEffect(kind, x, y, layer);
    effect->vx = vx;
    effect->vy = vy;
    effect->gravity = gravity;
    effect->duration = duration;
    return effect;
}

// Moves an effect by copying it into the other list and erasing the old node, so the pointer
// passed in is dead afterwards and callers must go on with the returned one. If the layer does not
// change, both are the same.
Effect* EffectMgr::MoveToLayer(Effect* effect, int layer) {
    const int to = ClampLayer(layer);
    if (to == effect->layer) return effect;
    Effect& copy = Layer(to).emplace_back(*effect);
    copy.layer = to;
    // The cached images are handed over separately, so the new node owns them before the old one
    // is destroyed.
    copy.cacheImageA = std::move(effect->cacheImageA);
    copy.cacheImageB = std::move(effect->cacheImageB);
    EffectList& old = Layer(effect->layer);
    for (auto it = old.begin(); it != old.end(); ++it) {
        if (&*it == effect) {
            old.erase(it);
            break;
        }
    }
    return &copy;
}

// Searches from the lowest layer up and oldest first within a layer; null means there is none of
// this kind.
Effect* EffectMgr::FindEffect(int kind) {
    for (EffectList& list : lists)
        for (Effect& effect : list)
            if (effect.kind == kind) return &effect;
    return nullptr;
}

int EffectMgr::RemoveKind(int kind) {
    int removed = 0;
    for (EffectList& list : lists) {
        // The list's own remove_if returns the number of erased nodes since C++20.
        removed += int(list.remove_if([kind](const Effect& e) { return e.kind == kind; }));
    }
    return removed;
}

// Sets the end relative to each effect's own age: at age 40 with extra 10, the duration becomes
// 50.
void EffectMgr::EndKindAfter(int kind, int extra) {
    for (EffectList& list : lists)
        for (Effect& effect : list)
            if (effect.kind == kind) effect.duration = effect.age + extra;
}

void EffectMgr::Update(bool slowMotion) {
    for (EffectList& list : lists) {
        for (auto it = list.begin(); it != list.end();) {
            // The erased iterator is no longer valid, so the walk goes on from the one erase
            // returns.
            it = it->Update(slowMotion) ? std::next(it) : list.erase(it);
        }
    }
}

void EffectMgr::UpdateFraction(float fraction) {
    for (EffectList& list : lists) {
        for (auto it = list.begin(); it != list.end();) {
            it = it->UpdateFraction(fraction) ? std::next(it) : list.erase(it);
        }
    }
}

void EffectMgr::Draw(Graphics& g, int layer) {
    // A layer out of range is refused here, not clamped, which also keeps the index below within
    // the lists.
    if (layer < Effect::kMinLayer || layer > Effect::kMaxLayer) return;
    for (Effect& effect : lists[layer + 1])
        if (effect.age >= 0) effect.Draw(g);
}

void EffectMgr::Clear() {
    for (EffectList& list : lists) list.clear();
}

int EffectMgr::Count() const {
    int count = 0;
    for (const EffectList& list : lists) count += int(list.size());
    return count;
}

void EffectMgr::Sync(SyncStream& stream) {
    const bool reading = stream.IsReading();
    // Streams before version 53 hold a single list, later ones hold one for each layer.
    const int listCount = stream.Version() >= 53 ? 5 : 1;
    for (int i = 0; i < listCount; ++i) {
        EffectList& list = lists[i];
        int32_t count = int32_t(list.size());
        stream.SyncInt32(count);
        if (!reading) {
            for (Effect& effect : list) effect.Sync(stream);
            continue;
        }
        list.clear();
        // The sign is tested first, because a negative count would turn into a huge size_t. A
        // count of 1000 needs 20000 bytes still unread, so a damaged count fails here and not
        // after filling memory.
        if (count < 0 || !stream.Reader()->HasBytes(size_t(count) * kMinRecordBytes))
            throw DataReaderException();
        for (int32_t n = 0; n < count; ++n) {
            Effect& effect = list.emplace_back();
            effect.Sync(stream);
            // A record stored in a layer's list belongs to that layer.
            if (listCount == 5 && stream.Version() >= 35 && effect.layer != i - 1)
                throw DataReaderException();
            effect.layer = i - 1;
        }
    }
    // The single list of an old stream is read just to get past its bytes; its effects are then
    // dropped, along with those in the other layers.
    if (reading && listCount == 1) Clear();
}

Effect* EffectMgr::AddRibbon(float x, float y, int delay) {
    Effect* effect = AddEffect(7, x, y, M(0));
    effect->duration = 0;
    // With a delay of 30 the ribbon stays hidden while its age climbs from -30 to 0.
    effect->age = -delay;
    return effect;
}

Effect* EffectMgr::AddMasterBadge(float x, float y, int delay) {
    Effect* effect = AddEffect(28, x, y, M(0));
    effect->duration = 0;
    effect->age = -delay;
    return effect;
}

Effect* EffectMgr::AddCoinFlip(float x, float y, bool side) {
    Effect* effect = AddEffect(8, x, y, 0);
    effect->duration = 250;
    effect->iParamA = RandomInt() % 360;
    effect->iParamB = side ? 1 : 0;
    return effect;
}

Effect* EffectMgr::AddBubble(float x, float y) {
    static const float kSpeeds[6] = {0.67f, 0.83f, 1.0f, 1.07f, 0.76f, 0.93f};
    Effect* effect = AddEffect(9, x, y, 0);
    effect->duration = 0;
    effect->vy = -kSpeeds[RandomInt() % 6];
    effect->iParamA = RandomInt() % 4;
    // A 3 is drawn again once, which makes it rare: 1 in 16, against 5 in 16 for each of the other
    // values.
    if (effect->iParamA == 3) effect->iParamA = RandomInt() % 4;
    return effect;
}

// The burst starts when delay has passed, together with the stars; the bubble and halo follow 15
// steps later.
void EffectMgr::AddSpaceBlast(float x, float y, int delay) {
    const int layer = M(0);
    Effect* burst = AddEffect(11, x, y, layer);
    burst->age = -delay - M(0);
    burst->duration = M(30);
    Effect* bubble = AddEffect(12, x, y, layer);
    bubble->age = -delay - M(15);
    bubble->duration = M(60);
    Effect* halo = AddEffect(10, x, y, layer);
    halo->age = -delay - M(15);
    halo->duration = M(60);
    for (int i = 0, n = M(100); i < n; ++i) {
        const float a = float(RandomInt() % 360) * kDegrees;
        const float r = float(RandomInt() % M(30));
        const float s = M(0.5f) + float(RandomInt() % 1000) * 0.001f * M(1.5f);
        // The same angle gives the offset and the velocity, so each star flies straight away from
        // the centre, at 0.5 to just under 2 pixels a step.
        Effect* star = AddEffect(13, x + r * std::cos(a), y + r * std::sin(a), layer);
        star->age = -delay - M(0);
        star->duration = M(60);
        star->vx = s * std::cos(a);
        star->vy = s * std::sin(a);
    }
}

Effect* EffectMgr::AddFeverRay(float x, float y) {
    Effect* effect = AddEffect(14, x, y, M(1));
    effect->duration = M(200);
    effect->iParamA = M(362) + RandomInt() % M(100);
    const int turn = M(10);
    // The remainder by 21 less 10 gives whole degrees from -10 to 10, and fParamB takes a
    // hundredth of that with the same sign.
    effect->fParamA = float(RandomInt() % (2 * turn + 1) - turn) * kDegrees;
    effect->fParamB = M(0.01f) * effect->fParamA;
    return effect;
}

// Sends up a fan of rays and a longer stream of stars. Sizes 0 and 1 have their own settings, and
// any other value gets the largest; size 0 makes 10 rays and 150 * 0.5 = 75 stars.
void EffectMgr::AddFeverBurst(float x, float y, int size) {
    int rays, life, rayBase;
    float particles, speed;
    if (size == 0) {
        rays = M(10), life = M(150), particles = M(0.5f), rayBase = M(160), speed = M(0.7f);
    } else if (size == 1) {
        rays = M(15), life = M(180), particles = M(0.8f), rayBase = M(260), speed = M(0.8f);
    } else {
        rays = M(25), life = M(250), particles = M(2.0f), rayBase = M(360), speed = M(1.0f);
    }
    for (int i = 0; i < rays; ++i) {
        Effect* ray = AddFeverRay(x, y - float(M(-20)));
        ray->age = -(RandomInt() % M(5));
        ray->duration = life;
        // Replaces the length AddFeverRay chose, so that it fits the burst's size.
        ray->iParamA = rayBase + RandomInt() % M(100);
    }
    const bool accelerated = Accelerated();
    const float ballGravity = GetPlayFieldState().gravity;
    for (int i = 0, n = int(float(life) * particles); i < n; ++i) {
        // Start times are spread over the burst while duration less age stays equal to life. With
        // life 150, an o of -100 means a wait of 100 steps and a duration of 50, so late stars get
        // less time on show.
        const int o = M(-30) - RandomInt() % (life - 30);
        if (o + life < 1) continue;
        Effect* star = AddEffect(15, x, y, 0);
        star->age = o;
        star->duration = o + life;
        const int u1 = RandomInt() % 1000;
        const int u2 = RandomInt() % 1000;
        star->gravity = M(2.5f) * ballGravity;
        star->fParamA = float(RandomInt() % 360) * kDegrees;
        star->fParamB = M(0.02f) + float(RandomInt() % 1000) * 0.001f * M(0.1f);
        // u1 spreads the direction up to 15 degrees either side of straight up, with vy negated
        // below because y grows downwards. u2 varies the speed by up to 1.
        const float direction = (float(u1) * 0.002f - 1) * float(M(15)) * kDegrees + kPi / 2;
        const float v = M(9.0f) * speed + M(1.0f) * (float(u2) * 0.002f - 1);
        star->vx = std::cos(direction) * v;
        star->vy = -std::sin(direction) * v;
        if (!accelerated) {
            // Without acceleration, about 80 in 100 stars have both values zeroed; with it, the
            // sign of fParamB depends on vx, which therefore has to be set first.
            if (RandomInt() % 100 < M(80)) star->fParamA = star->fParamB = 0;
        } else if (star->vx > 0) {
            star->fParamB = -star->fParamB;
        }
        star->iParamA = RandomInt() % M(30) + M(20);
        star->iParamC = RandomInt() % 2;
        if (star->iParamC == 1) {
            static const int kGlows[4] = {M(0x006666), M(0x448844), M(0x888800), M(0x880088)};
            star->iParamB = kGlows[RandomInt() % 4];
        }
    }
}

// Ties the ray to the first object with the matching image but places it at the caller's x and y.
// Returns null without a board or such an object, so callers must check.
Effect* EffectMgr::AddPyramidRay(float x, float y) {
    Board* board = GetBoard();
    if (!board) return nullptr;
    for (const auto& object : board->objects) {
        if (object->imageName != "bumperc") continue;
        Effect* effect = AddEffect(19, x, y, M(2));
        effect->duration = M(120);
        effect->target = object;
        return effect;
    }
    return nullptr;
}

// Unlike the pyramid ray, the glow takes its position from the object it finds. It too can return
// null.
Effect* EffectMgr::AddCatcherGlow(int delay) {
    Board* board = GetBoard();
    if (!board) return nullptr;
    for (const auto& object : board->objects) {
        if (object->shapeKind != PhysObj::kShapeHole || object->id != "freeball") continue;
        Effect* effect = AddEffect(22, object->X(), object->Y(), 0);
        effect->age = -delay;
        effect->duration = M(90);
        effect->target = object;
        return effect;
    }
    return nullptr;
}

void EffectMgr::AddGuidePeek(bool right, int word, int delay) {
    Board* board = GetBoard();
    if (!board) return;
    Image* rusko = GetResourceImage("IMAGE_RUSKO");
    // On the left the image starts at 40 less its width, so 40 pixels of it reach into the field:
    // a width of 200 gives x = -160.
    const float x =
        right ? float(board->field.mWidth - M(40)) : float(M(40) - (rusko ? rusko->GetWidth() : 0));
    const float y = float(board->field.mHeight - M(3));
    // A negative word asks for a random one. It is settled before the loop so that both layers get
    // the same word, from 0 to 254.
    if (word < 0) word = RandomInt();
    word %= 255;
    for (int layer : {-1, 1}) {
        Effect* effect = AddEffect(26, x, y, layer);
        effect->duration = M(150);
        effect->iParamB = word;
        effect->iParamC = right ? 1 : 0;
        effect->age = -delay;
        effect->realtime = true;
    }
}

Effect* EffectMgr::AddFeverBanner(float x, float y, bool thirdWord) {
    Effect* effect = AddEffect(21, x, y, M(3));
    effect->duration = M(300);
    effect->vy = M(-0.1f);
    effect->realtime = true;
    effect->iParamC = thirdWord ? 1 : 0;
    return effect;
}

// Adds two words that slide in from opposite sides, using iParamA and fParamA as SlideX reads
// them.
void EffectMgr::AddBannerPair(float x, float y) {
    for (int i = 0; i < 2; ++i) {
        Effect* effect = AddEffect(23, x, y + float(i * M(90)), M(3));
        // The second word starts 15 steps late and lasts 15 steps less, 135 against 150, so both
        // finish together. This cut and the start age below have to stay equal.
        effect->duration = M(150) - i * M(15);
        effect->vy = M(-0.1f);
        effect->iParamC = i;
        effect->iParamA = i == 0 ? M(-500) : M(500);
        effect->fParamA = i == 0 ? float(M(20)) : float(M(10));
        effect->age = -i * 15;
        effect->realtime = true;
    }
}

void EffectMgr::AddExtremeFeverLetters(float x, float y, int delay) {
    static const char* const kWords[2] = {"extreme", "fever"};
    const int spacing = M(70);
    for (int i = 0; i < 2; ++i) {
        const int wordDelay = i == 0 ? 0 : M(15);
        const std::string word = kWords[i];
        const int n = int(word.size());
        // Centres the row on x. For x = 325 and seven letters, the first stands at 325 - 245 + 35
        // = 115 and the last at 535.
        const int first = int(x) - spacing * n / 2 + spacing / 2;
        const int row = int(y) + (i == 0 ? 0 : M(82));
        for (int j = 0; j < n; ++j) {
            Effect* letter = AddEffect(24, float(first + j * spacing), float(row), M(3));
            letter->iParamC = StripCell(word[size_t(j)]);
            // The word's delay is taken off here and again from the age, so the letters of both
            // words end at the same moment.
            letter->duration = M(300) - wordDelay;
            letter->iParamA = i == 0 ? M(-500) : M(500);
            letter->fParamA = i == 0 ? float(M(20)) : float(M(10));
            letter->realtime = true;
            letter->age = -delay - wordDelay;
        }
    }
}

Effect* EffectMgr::AddFeverRainbow() {
    Effect* effect = AddEffect(20, float(M(325)), float(M(500)), 0);
    effect->duration = M(200);
    return effect;
}

}  // namespace Tovi
