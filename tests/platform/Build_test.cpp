#include <gtest/gtest.h>

#include <cmath>

// The build keeps floating point strict: a contracted multiply-add would change the truncated
// integer results of the geometry code.
TEST(Build, FloatingPointIsNotContracted) {
    volatile double a = 0.1, b = 10.0, c = -1.0;
    double r = a * b + c;
    EXPECT_EQ(r, 0.1 * 10.0 - 1.0);
}
