/*
 * Pins the generator to known rand() sequences and checks that reseeding restarts them.
 */
#include "platform/MsvcRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessaro {
namespace {

// Takes the generator by reference, so its state moves on by n draws.
std::vector<int> Draw(MsvcRandom& r, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(r.Next());
    return out;
}

// The sequences the C runtime's rand() gives after srand(seed).
TEST(MsvcRandom, MatchesTheCRuntimeSequences) {
    MsvcRandom fresh;
    EXPECT_EQ(Draw(fresh, 5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
    MsvcRandom zero(0);
    EXPECT_EQ(Draw(zero, 5), (std::vector<int>{38, 7719, 21238, 2437, 8855}));
}

TEST(MsvcRandom, ReseedingRepeatsTheSequenceAndValuesStayInRange) {
    MsvcRandom r(12345);
    const std::vector<int> first = Draw(r, 1000);
    for (int v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 32767);
    }
    r.Seed(12345);
    EXPECT_EQ(Draw(r, 1000), first);
    // Seed 1 equals the state of a fresh generator, whose first value above is 41 too.
    r.Seed(1);
    EXPECT_EQ(r.Next(), 41);
}

}  // namespace
}  // namespace tessaro
