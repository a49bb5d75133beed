// Places that scripts/check-draw-order must name (each line marked "bad") and places it must pass.
// Read with draw_order/Draws.cc and draw_order/LogicPowers.cc by tests/scripts/draw_order.sh,
// never compiled.
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "draw_order/Logic.h"
#include "draw_order/Sparkle.h"
#include "draw_order/Twister.h"

namespace Tovi {
class MersenneTwister {
public:
    explicit MersenneTwister(uint32_t seed = 4357) : mState(seed) {}
    int32_t Next() {
        mState = mState * 1664525u + 1013904223u;
        return int32_t(mState >> 1);
    }
    uint32_t NextU32() { return uint32_t(Next()); }
    int32_t Range(int32_t lo, int32_t hi) { return lo + Next() % (hi - lo + 1); }

private:
    uint32_t mState;
};
}  // namespace Tovi

using Rng = Tovi::MersenneTwister;

struct PointF {
    PointF(float x, float y) : x(x), y(y) {}
    float x, y;
};
PointF operator+(PointF a, PointF b) { return PointF(a.x + b.x, a.y + b.y); }
struct Point {
    Point(int x, int y) : x(x), y(y) {}
    int x, y;
};
template <class A, class B>
void Place(A a, B b);
void Compare(int a, int b);
void Outer(int a, int b);
int Inner(int a);
void Add(double a, double b);
void Expect(int a, int b);
void Aim(float a, float b);
void Print(const char* text);
template <class F, class G>
void Run(F, G) {}
void Fill(Rng& rng, int kinds);

namespace {

Tovi::MersenneTwister gShared;

int RandomInt() { return gShared.Next(); }

class Painter {
public:
    double Uniform(double a, double b) { return a + (b - a) * double(rng.Next()) / 2147483648.0; }
    void Stars() {
        Disc(Uniform(0, 1), Uniform(0, 1));  // bad
        const double x = Uniform(0, 1), y = Uniform(0, 1);
        Disc(x, y);
    }
    void Disc(double x, double y);
    Rng& Generator() { return rng; }
    Tovi::MersenneTwister rng;
};

// Draws only from the generator handed to it.
int Pick(Rng& rng, int n) { return int(rng.NextU32() % uint32_t(n)); }
// Draws from a generator of its own, made afresh: the same in any order.
double Noise(uint32_t seed) {
    Rng own(seed);
    return own.Next();
}

// A member initialiser's arguments are a call's; the initialisers themselves come in order.
struct Spot {
    Spot(Rng& rng) : n(1), at(rng.Next() % 800, rng.Next() % 600) {}  // bad
    Spot(Rng& rng, int) : n(rng.Next() % 3), at{float(rng.Next() % 800), float(rng.Next() % 600)} {}
    int n;
    PointF at;
};
// A base initialiser too.
struct Marked : PointF {
    explicit Marked(Rng& rng) : PointF(rng.Next() % 8, rng.Next() % 8) {}  // bad
};

// A generator whose state keeps more than its word: a second value drawn with the first.
class Pairs {
public:
    double Next() {
        if (mHasSpare) {
            mHasSpare = false;
            return mSpare;
        }
        mWord ^= mWord << 7;
        mSpare = double(mWord >> 16);
        mHasSpare = true;
        return double(mWord & 0xFFFF);
    }

private:
    uint32_t mWord = 1;
    bool mHasSpare = false;
    double mSpare = 0;
};

// A template: what an instance is handed, it may draw from.
template <class G>
int Roll(G& g) {
    return g.Next() % 6;
}

PointF Jitter(Rng& rng) { return PointF(rng.Range(-2, 2), 0); }
std::string Syllable(Rng& rng) { return rng.Next() % 2 ? "ka" : "lo"; }

}  // namespace

void Paint(Painter& p, Rng& rng, Rng& other) {
    Point(rng.Next() % 5, rng.Next() % 7);  // bad
    const int x = rng.Next() % 5;
    const int y = rng.Next() % 7;
    Point(x, y);
    Point(rng.Next() % 5, 7);
    Compare(rng.Next(), other.Next());
    Place(Pick(rng, 3), Pick(rng, 4));  // bad
    Place(Pick(rng, 3), Pick(other, 4));
    Outer(Inner(rng.Range(0, 1)),  // bad (a place is named at its first line)
          rng.Range(0, 1));
    p.Disc(p.Uniform(0, 1), p.Uniform(2, 3));  // bad
    Add(Noise(1), Noise(2));
    Expect(RandomInt(), RandomInt());  // bad
    Expect(RandomInt(), other.Next());
    Point{rng.Next(), rng.Next()};
    // Point(rng.Next(), rng.Next()) in a comment, and in a string:
    Print("Point(rng.Next(), rng.Next())");
    auto share = [&rng] { return float(rng.Next() % 1000) / 1000.0f; };
    Aim(2 * share() - 1, 2 * share() - 1);  // bad
    Run([&] { return rng.Next(); }, [&] { return rng.Next(); });
    std::mt19937 engine(3);
    std::uniform_int_distribution<int> spread(0, 9);
    Place(engine() % 4, engine() % 4);  // bad
    Place(spread(engine), spread(engine));  // bad
    Place(spread(engine), 4);
    // Handed along while another argument draws: the callee draws after every argument.
    Fill(rng, rng.Next() % 3);
}

// The operands of an operator, overloaded or built in, but for those C++ puts in order.
void Operators(Rng& rng, PointF p, std::ostringstream& out) {
    p = p + PointF(rng.Next() % 5, 0) + PointF(0, rng.Next() % 5);  // bad
    p = Jitter(rng) + Jitter(rng);  // bad
    std::string name = Syllable(rng) + Syllable(rng);  // bad
    const int spread = Pick(rng, 6) - Pick(rng, 6);  // bad
    name = Syllable(rng);
    name += Syllable(rng);
    out << Syllable(rng) << Syllable(rng);
    const bool both = rng.Next() % 2 && rng.Next() % 2;
    const int picked = both ? rng.Next() % 4 : rng.Next() % 8;
    Place(spread, picked);
}

// A generator however it is held, and of whatever class steps its state.
void Held(Painter& p, Twister& twister, Twister& other, Pairs& pairs) {
    auto& held = p.Generator();
    Place(held.Next() % 5, p.Generator().Next() % 7);  // bad
    Place(held.Next() % 5, p.rng.Next() % 7);  // bad
    auto fresh = Tovi::MersenneTwister(7);
    Place(fresh.Next() % 5, fresh.Next() % 7);  // bad
    Twister* pointed = &twister;
    Place(twister.Next(), pointed->Next());  // bad
    Place(twister.Next(), other.Next());
    Place(twister.Peek(), twister.Peek());
    Place(twister.Peek(), twister.Next());  // bad (one reads what the other changes)
    Place(Roll(twister), Roll(twister));  // bad
    Place(Roll(twister), Roll(other));
    Place(pairs.Next(), pairs.Next());  // bad
}

// Functions defined in sources of other names than their headers.
void Split(Logic& logic, Logic& another) {
    Place(SparkleSize(), SparkleSize());  // bad
    Place(logic.Roll(), logic.Roll());  // bad
    Place(logic.Roll(), another.Roll());
    Place(logic.Chance(), logic.Chance());  // bad (an override draws)
}
