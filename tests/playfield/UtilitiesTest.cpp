// The utility library as one table of cases, and vibration through the
// native bridge's desktop stand-in.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "host/Engine.h"
#include "host/Particles.h"
#include "playfield/Utilities.h"
#include "support/TestWorld.h"

namespace plimo {
namespace {

using Osvik::Utilities;

// Calls the static Utilities functions with fixed inputs and compares their results, from rounding
// and text checks to shuffling, particle scaling and vibration. The random and vibration functions
// work through pointers set by Bind, which is state shared by the whole process. Tests that bind a
// local object therefore unbind it before that object goes away.
TEST(UtilitiesTest, NumbersAndTexts) {
    // The calls run while the table is being built, and the loop only compares. PowToInt(2, 0.5)
    // is about 1.414 and has to come out as 1.
    struct IntCase {
        const char* what;
        int got, want;
    } ints[] = {
        {"RoundToInt(2.5) halves to even", Utilities::RoundToInt(2.5f), 2},
        {"RoundToInt(3.5) halves to even", Utilities::RoundToInt(3.5f), 4},
        {"RoundToInt(-2.5)", Utilities::RoundToInt(-2.5f), -2},
        {"RoundToInt(2.6)", Utilities::RoundToInt(2.6f), 3},
        {"Clamp below", Utilities::Clamp(-3, 0, 5), 0},
        {"Clamp above", Utilities::Clamp(9, 0, 5), 5},
        {"PowToInt(2, 10)", Utilities::PowToInt(2, 10), 1024},
        {"PowToInt(2, 0.5)", Utilities::PowToInt(2, 0.5f), 1},
    };
    for (auto& c : ints) EXPECT_EQ(c.got, c.want) << c.what;
    // The digit count shifts the decimal point before rounding: 1.25 becomes 12.5, which halves to
    // the even 12 and gives 1.2. A count of -2 rounds to hundreds, so 1234 becomes 1200.
    EXPECT_FLOAT_EQ(Utilities::RoundToFloat(1.25f, 1), 1.2f);
    EXPECT_FLOAT_EQ(Utilities::RoundToFloat(1.35f, 1), 1.4f);
    EXPECT_FLOAT_EQ(Utilities::RoundToFloat(1234.0f, -2), 1200.0f);
    EXPECT_FLOAT_EQ(Utilities::Pow(9, 0.5f), 3.0f);

    std::vector<int> empty, some{1, 5, 9};
    EXPECT_FALSE(Utilities::IsExistInArray(5, &empty));
    // A null list counts as one that does not hold the value.
    EXPECT_FALSE(Utilities::IsExistInArray(5, nullptr));
    EXPECT_TRUE(Utilities::IsExistInArray(5, &some));
    EXPECT_FALSE(Utilities::IsExistInArray(4, &some));
    for (const char* t : {"a~b", "x!", "@", "#1", "$", "%", "^", "&", "*", "(", ")", "=", "+", "|", "\\", "/", ":",
                          ";", "?", "\"", "<", ">", "'"})
        EXPECT_TRUE(Utilities::CheckingSpecialText(t)) << t;
    // Underscore, hyphen, dot and comma are allowed, and so are the bytes of non-ASCII characters.
    for (const char* t : {"Plimo", "frog_07", "青蛙", "a-b.c,d"}) EXPECT_FALSE(Utilities::CheckingSpecialText(t)) << t;
}

TEST(UtilitiesTest, RandomDrawsKeepTheirBounds) {
    host::Random rnd(99);
    // Utilities keeps this pointer to a local generator, so the test has to unbind it at the end.
    Utilities::Bind(nullptr, &rnd);
    std::set<int> ints;
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(Utilities::RandomValue(3, 4), 3);  // the upper bound is excluded
        int v = Utilities::RandomValue(0, 3);
        ints.insert(v);
        float f = Utilities::RandomValue(3.0f, 4.0f);  // both bounds included
        EXPECT_GE(f, 3.0f);
        EXPECT_LE(f, 4.0f);
        int r = Utilities::RandomRoundToInt(1.0f, 2.0f);
        EXPECT_TRUE(r == 1 || r == 2);
        host::Vec3 n = Utilities::RandomNormalVector();
        EXPECT_NEAR(n.Length(), 1, 1e-4);
        EXPECT_TRUE(n.x >= 0 && n.y >= 0 && n.z >= 0);
    }
    // The set shows both that 0, 1 and 2 all turned up in the 500 draws and that the upper bound 3
    // did not.
    EXPECT_EQ(ints, (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(Utilities::SucceedInGamble(1.0f));
    EXPECT_FALSE(Utilities::SucceedInGamble(-0.1f));
    Utilities::Bind(nullptr, nullptr);
}

TEST(UtilitiesTest, ListsShuffleBySeedAndMove) {
    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a, c = a;
    Utilities::ShuffleList(a, 42);
    Utilities::ShuffleList(b, 42);
    Utilities::ShuffleList(c, 43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Sorting a copy back to 1 to 8 proves that the shuffle lost and repeated nothing.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::vector<char> m{'a', 'b', 'c', 'd'};
    EXPECT_EQ(Utilities::MoveIdx(m, 0, 2), (std::vector<char>{'b', 'c', 'a', 'd'}));
    // Starts from the list the first move left, b c a d, so it also shows that MoveIdx changes its
    // argument.
    EXPECT_EQ(Utilities::MoveIdx(m, 3, 0), (std::vector<char>{'d', 'b', 'c', 'a'}));
}

TEST(UtilitiesTest, ParticleResolutionScalesSizesAndSpeeds) {
    auto e = test::MakeEngine();
    host::Object& o = e->scene->Create("fx");
    o.transform().localScale = {2, 2, 1};
    auto& ps = o.AddComponent<host::ParticleSystem>();
    ps.settings.size = {0.2f, 0.4f};
    ps.settings.speed = {1, 3};
    Utilities::SetResolutionParticle(ps, 0.5f);
    EXPECT_FLOAT_EQ(ps.settings.size.max, 0.2f);
    EXPECT_FLOAT_EQ(ps.settings.speed.min, 0.5f);
    EXPECT_FLOAT_EQ(o.transform().localScale.x, 1);
    // The scale is set again because the call above halved it. With the last argument true the
    // object's scale stays 2, where a factor of 2 would otherwise give 4.
    o.transform().localScale = {2, 2, 1};
    Utilities::SetResolutionParticle(ps, 2, true);
    EXPECT_FLOAT_EQ(o.transform().localScale.x, 2);
}

TEST(UtilitiesTest, VibrateGoesThroughTheNativeVibrator) {
    auto e = test::MakeEngine();
    Utilities::Bind(&e->native, &e->random);
    Utilities::Vibrate(false);
    EXPECT_EQ(e->nativeRecord.vibrations, 1);
    EXPECT_EQ(e->nativeRecord.lastVibrationMs, 20);
    Utilities::Vibrate(true);
    EXPECT_EQ(e->nativeRecord.lastVibrationMs, 100);
    Utilities::Bind(nullptr, nullptr);
    Utilities::Vibrate(false);  // unbound: nothing to call, nothing breaks
    EXPECT_EQ(e->nativeRecord.vibrations, 2);
}

}  // namespace
}  // namespace plimo
