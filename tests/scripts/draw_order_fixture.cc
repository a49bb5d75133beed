// Calls that scripts/check-draw-order must name (each line marked "bad") and calls it must pass.
// Read by tests/scripts/draw_order.sh, never compiled.
#include <random>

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
    Tovi::MersenneTwister rng;
};

// Draws only from the generator handed to it.
int Pick(Rng& rng, int n) { return int(rng.NextU32() % uint32_t(n)); }
// Draws from a generator of its own, made afresh: the same in any order.
double Noise(uint32_t seed) {
    Rng own(seed);
    return own.Next();
}
void Both(Rng& a, Rng& b);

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
    Outer(Inner(rng.Range(0, 1)),  // bad (a call is named at its first line)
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
}
