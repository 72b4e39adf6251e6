/*
 * Checks where SmallFunction stores a capture, that the capture is released exactly once, and that
 * wrapping something empty gives an empty result.
 */
#include "engine/tween/SmallFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

using engine::tween::SmallFunction;

TEST(SmallFunction, KeepsSmallCapturesInlineAndLargeOnesOnTheHeap) {
    int calls = 0;
    SmallFunction<void()> small([&calls] { ++calls; });
    EXPECT_TRUE(small.is_inline());
    small();

    // Sixteen doubles take 128 bytes with the usual 8-byte double, too much for the inline buffer.
    std::array<double, 16> big{};
    big[15] = 2.5;
    SmallFunction<double()> large([big] { return big[15]; });
    EXPECT_FALSE(large.is_inline());
    EXPECT_EQ(large(), 2.5);
    EXPECT_EQ(calls, 1);
}

TEST(SmallFunction, DestroysCapturesExactlyOnceThroughMovesAndResets) {
    // Both storage forms: a shared_ptr alone (inline) and with padding (heap).
    auto owned = std::make_shared<int>(7);
    {
        SmallFunction<int()> a([owned] { return *owned; });
        SmallFunction<int()> b([owned, pad = std::array<char, 64>{}] { return *owned + pad[0]; });
        // One count each for owned, a and b. A move must hand its count over, so the total stays 3
        // until the resets.
        EXPECT_EQ(owned.use_count(), 3);
        SmallFunction<int()> a2(std::move(a));
        SmallFunction<int()> b2;
        b2 = std::move(b);
        EXPECT_FALSE(a);
        EXPECT_FALSE(b);
        EXPECT_EQ(owned.use_count(), 3);
        EXPECT_EQ(a2() + b2(), 14);
        a2.reset();
        EXPECT_EQ(owned.use_count(), 2);
        b2 = nullptr;
        EXPECT_EQ(owned.use_count(), 1);
    }
    EXPECT_EQ(owned.use_count(), 1);
}

TEST(SmallFunction, EmptyCallablesStayEmpty) {
    // Wrapped as an ordinary callable, this would test true and then throw when called.
    std::function<void()> empty_function;
    void (*null_pointer)() = nullptr;
    EXPECT_FALSE(SmallFunction<void()>(empty_function));
    EXPECT_FALSE(SmallFunction<void()>(null_pointer));
    EXPECT_FALSE(SmallFunction<void()>(nullptr));
    EXPECT_TRUE(SmallFunction<void()>(std::function<void()>([] {})));
}
