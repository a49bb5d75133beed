/*
 * Tests reference counting, lazy conversion between numbers and text, and property exchange by
 * key. A counting destructor shows when objects are deleted, including when two threads release
 * them at once. For properties, a sample object answers both get and set in a single
 * ExchangeProperty: the base class calls it with a mode, and the helpers move the value in the
 * matching direction. It returns false for a key it does not know, and the caller's value is then
 * left alone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "tovi/core/CountedRef.h"
#include "tovi/core/EditValObj.h"
#include "tovi/core/PropertyValue.h"

using Tovi::CountedRef;
using Tovi::EditValObj;
using Tovi::PropertyValue;

namespace {

// Counts destroyed objects for the whole program, so a test must reset it before relying on it. It
// is atomic because destructors run on worker threads in the concurrent test.
std::atomic<int> gDeleted{0};

struct Counted : EditValObj {
    ~Counted() override { ++gDeleted; }
    // Lets one object be the sole owner of another, so that deleting the first releases the
    // second.
    CountedRef<Counted> next;
};

// An editable object with one member of each kind and a child for "peg_" keys.
struct Editable : EditValObj {
    int32_t i = 0, clamped = 0;
    uint32_t u = 0;
    float f = 0, fc = 0;
    bool b = false;
    std::string s;
    CountedRef<Editable> peg;
    bool lastFlag = false;

    bool ExchangeProperty(const std::string& key, int mode) override {
        // Recorded before the key is looked at, so the test can see the flag of the latest
        // exchange, whatever the key.
        lastFlag = ExchangeFlag();
        if (key == "int") return ExchangeInt(i);
        if (key == "clamped") return ExchangeIntClamped(clamped, 0, 5);
        if (key == "uint") return ExchangeUInt(u);
        if (key == "float") return ExchangeFloat(f);
        if (key == "fclamped") return ExchangeFloatClamped(fc, -1, 1);
        if (key == "bool") return ExchangeBool(b);
        if (key == "text") return ExchangeString(s);
        if (key == "degrees") {  // kept in radians, shown in degrees
            if (mode == kSetMode) {
                // Setting 180 stores about 3.14159.
                f = float(ExchangedNumber() * M_PI / 180);
                return true;
            }
            // A float holds the radians only roughly, so rounding is needed for 180 to read back
            // as exactly 180.
            return SetExchangedNumber(std::round(f * 180 / M_PI));
        }
        if (KeyHasPrefix(key, "peg_")) {
            // Only a set creates the child. A get must not change the object, so it passes a null
            // child on and the key counts as not recognised.
            if (mode == kSetMode && !peg) peg = new Editable();
            // The child knows this member by its own key, so "peg_int" is handed on as "int".
            return ExchangeWithChild(peg.Get(), key == "peg_int" ? "int" : key);
        }
        return false;
    }
    // These two call the protected-style helpers while no exchange is running, to pin down their
    // idle results: 0 and false.
    double Outside() { return ExchangedNumber(); }
    bool SetOutside() { return SetExchangedNumber(1); }
};

PropertyValue Text(const char* t) {
    return PropertyValue::PropertyValueFromText(t);
}

}  // namespace

TEST(CountedRefTest, ReferencesKeepTheObjectAliveExactlyAsLongAsNeeded) {
    gDeleted = 0;
    Counted* o = new Counted();
    // A new object starts at zero; the first reference brings it to 1.
    EXPECT_EQ(o->ReferenceCount(), 0);
    {
        CountedRef<Counted> a(o);
        // Assigning the object already held must not let the count touch zero in between, which
        // would delete it.
        a.Assign(o);
        EXPECT_EQ(o->ReferenceCount(), 1);
        {
            CountedRef<Counted> b = a;
            EXPECT_EQ(o->ReferenceCount(), 2);
        }
        EXPECT_EQ(gDeleted, 0);
        // The new object lives only through the old one: it gains its
        // reference before the old one goes.
        o->next = new Counted();
        // A plain pointer that adds no reference, so the object's survival depends on the order
        // inside Assign.
        Counted* kept = o->next.Get();
        a.Assign(kept);
        // Only the old object is gone. Its destruction also released its reference to the new one,
        // which leaves the single count held by a.
        EXPECT_EQ(gDeleted, 1);
        EXPECT_EQ(a.Get(), kept);
        EXPECT_EQ(kept->ReferenceCount(), 1);
        a.Assign(nullptr);
        EXPECT_EQ(gDeleted, 2);
    }
    // A copy of an object starts with its own count.
    Counted original;
    // The original lives on the stack, so no CountedRef may hold it: the last release would call
    // delete on it. Only its heap copy is held.
    CountedRef<Counted> held = new Counted(original);
    EXPECT_EQ(held->ReferenceCount(), 1);
}

TEST(CountedRefTest, ConcurrentReleasesDeleteOnce) {
    gDeleted = 0;
    constexpr int kRounds = 2000;
    for (int i = 0; i < kRounds; ++i) {
        // The references themselves are on the heap so that a thread can perform its release with
        // a delete at a chosen moment.
        auto* first = new CountedRef<Counted>(new Counted());
        auto* second = new CountedRef<Counted>(*first);
        // Both threads spin on this gate, so the two releases start close together and are likely
        // to overlap.
        std::atomic<bool> go{false};
        std::thread t1([&] {
            while (!go) {
            }
            delete first;
        });
        std::thread t2([&] {
            while (!go) {
            }
            delete second;
        });
        go = true;
        // Both joins must come before the round ends, because the lambdas capture this round's
        // locals by reference.
        t1.join();
        t2.join();
    }
    // A lower count would mean a leaked object, a higher one a double deletion.
    EXPECT_EQ(gDeleted, kRounds);
}

TEST(PropertyValueTest, NumberAndTextConvertLazily) {
    // The leading number is used and the rest ignored; with no number at the start the result is
    // 0.
    EXPECT_EQ(Text("12.5abc").GetNumber(), 12.5);
    EXPECT_EQ(Text("  -3e2").GetNumber(), -300);
    EXPECT_EQ(Text("abc").GetNumber(), 0);
    EXPECT_EQ(Text("").GetNumber(), 0);
    EXPECT_EQ(PropertyValue::PropertyValueFromNumber(0.1).GetText(), "0.1");
    EXPECT_EQ(PropertyValue::PropertyValueFromNumber(100).GetText(), "100");
    EXPECT_EQ(PropertyValue().GetText(), "0");
    PropertyValue t = Text("007.50");
    EXPECT_EQ(t.GetNumber(), 7.5);
    // Asking for the number does not rewrite the text, so the zeros survive.
    EXPECT_EQ(t.GetText(), "007.50");
}

TEST(EditValObjTest, MemberHelpersConvertAsTheEditorExpects) {
    Editable e;
    struct Case {
        const char* key;
        const char* text;
        std::function<bool()> check;
    } cases[] = {
        {"int", "-7.9", [&] { return e.i == -7; }},
        {"int", "4294967297", [&] { return e.i == 1; }},  // low 32 bits
        {"int", "1e300", [&] { return e.i == -1; }},      // saturated: INT64_MAX
        {"int", "-1e300", [&] { return e.i == 0; }},      // INT64_MIN
        {"int", "nan", [&] { return e.i == 0; }},
        {"clamped", "7.9", [&] { return e.clamped == 5; }},
        {"clamped", "-3.9", [&] { return e.clamped == 0; }},
        {"uint", "4294967295", [&] { return e.u == 0xFFFFFFFFu; }},
        {"uint", "-1", [&] { return e.u == 0xFFFFFFFFu; }},
        {"uint", "1e300", [&] { return e.u == 0xFFFFFFFFu; }},
        {"uint", "nan", [&] { return e.u == 0; }},
        {"float", "0.1", [&] { return e.f == 0.1f; }},
        {"fclamped", "-9", [&] { return e.fc == -1.0f; }},
        {"bool", "0.0", [&] { return !e.b; }},
        {"bool", "2", [&] { return e.b; }},
        {"bool", "abc", [&] { return !e.b; }},
        {"text", "hello", [&] { return e.s == "hello"; }},
        {"degrees", "180", [&] { return std::abs(e.f - float(M_PI)) < 1e-6f; }},
        {"peg_int", "12", [&] { return e.peg && e.peg->i == 12; }},
    };
    // The rows share one object and run in order: "2" leaves the bool true, so the "abc" row
    // really has to turn it off again.
    for (const Case& c : cases) {
        // The last argument is the flag that ExchangeFlag reports during the exchange.
        ASSERT_TRUE(e.SetProperty(c.key, Text(c.text), true)) << c.key;
        EXPECT_TRUE(c.check()) << c.key << " = " << c.text;
    }
    EXPECT_TRUE(e.lastFlag);
    EXPECT_TRUE(e.peg->lastFlag);  // the flag reaches the child

    PropertyValue v;
    e.u = 0xFFFFFFFFu;
    ASSERT_TRUE(e.GetProperty("uint", v));
    EXPECT_EQ(v.GetNumber(), 4294967295.0);  // unsigned, not -1
    e.b = true;
    ASSERT_TRUE(e.GetProperty("bool", v));
    EXPECT_EQ(v.GetText(), "1");
    ASSERT_TRUE(e.GetProperty("degrees", v));
    EXPECT_EQ(v.GetNumber(), 180);
    ASSERT_TRUE(e.GetProperty("peg_int", v));
    EXPECT_EQ(v.GetNumber(), 12);
    ASSERT_TRUE(e.GetProperty("text", v));
    EXPECT_EQ(v.GetText(), "hello");
    // The gets above passed no flag, so the latest exchange reset it.
    EXPECT_FALSE(e.lastFlag);
}

TEST(EditValObjTest, UnknownKeysAndIdleExchangesChangeNothing) {
    Editable e;
    e.i = 3;
    EXPECT_FALSE(e.SetProperty("nope", Text("9")));
    EXPECT_FALSE(e.SetProperty("Int", Text("9")));  // keys are case-sensitive
    EXPECT_EQ(e.i, 3);
    PropertyValue v = Text("kept");
    EXPECT_FALSE(e.GetProperty("nope", v));
    // A get that fails leaves the caller's value as it was.
    EXPECT_EQ(v.GetText(), "kept");
    // A get of a "peg_" key without a peg is not recognised and makes none.
    EXPECT_FALSE(e.GetProperty("peg_int", v));
    EXPECT_FALSE(e.peg);

    EXPECT_EQ(e.Outside(), 0);
    EXPECT_FALSE(e.SetOutside());
}
