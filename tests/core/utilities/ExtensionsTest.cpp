/*
 * Tests helpers that walk, number and shuffle sequences, and two that rewrite text. The sequence
 * tests use vectors, lists and lazy views; the views count what they produce, which shows how much
 * of a sequence was read. Shuffling takes its numbers from a scripted source, so the resulting
 * order is fixed, and the text helpers run through tables of input and expected output.
 */
#include "core/utilities/Extensions.h"
#include "support/ScriptedRandom.h"

#include <algorithm>
#include <functional>
#include <list>
#include <ranges>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Utilities::Extensions;
using test_support::ScriptedRandom;

TEST(ExtensionsEach, CallsTheActionInOrder) {
    std::vector<int> seen;
    Extensions::Each(std::vector<int>{3, 1, 2}, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));
}

TEST(ExtensionsEach, EmptyActionStillWalksTheSequence) {
    int produced = 0;
    auto lazy = std::views::iota(0, 5) | std::views::transform([&](int v) {
                    ++produced;
                    return v;
                });
    // Calling an empty std::function throws, so the action has to be tested before use while the
    // walk still reads all five elements.
    Extensions::Each(lazy, std::function<void(int)>());
    EXPECT_EQ(produced, 5);
}

TEST(ExtensionsEnumerated, PairsEveryElementWithItsPositionLazily) {
    std::list<std::string> names{"bus", "taxi", "ufo"};
    std::vector<std::pair<std::string, int>> seen;
    for (auto pair : Extensions::Enumerated(names)) {
        seen.emplace_back(pair.item, pair.index);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"bus", 0}, {"taxi", 1}, {"ufo", 2}}));

    int produced = 0;
    auto lazy = std::views::iota(0, 100) | std::views::transform([&](int v) {
                    ++produced;
                    return v * 2;
                });
    // Kept in a variable so that the iterator below has a living range behind it.
    auto enumerated = Extensions::Enumerated(lazy);
    auto it = enumerated.begin();
    // A transform view computes its value again at each dereference. One look at position 0 and
    // two at position 1 make three at most.
    EXPECT_EQ((*it).item, 0);
    ++it;
    EXPECT_EQ((*it).index, 1);
    EXPECT_EQ((*it).item, 2);
    EXPECT_LE(produced, 3); // only what was looked at, not all hundred
}

TEST(ExtensionsEnumerated, ItemsReferToTheElements) {
    std::vector<int> values{1, 2, 3};
    for (auto pair : Extensions::Enumerated(values)) {
        // pair itself is a copy, but its item refers to the element, so the write reaches the
        // vector: 2 + 1 * 10 = 12 and 3 + 2 * 10 = 23.
        pair.item += pair.index * 10;
    }
    EXPECT_EQ(values, (std::vector<int>{1, 12, 23}));
}

TEST(ExtensionsGetIndexes, CountsFromZero) {
    std::list<char> letters{'x', 'y', 'z', 'w'};
    std::vector<int> indexes;
    for (int i : Extensions::GetIndexes(letters)) {
        indexes.push_back(i);
    }
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 3}));
    int none = 0;
    for (int i : Extensions::GetIndexes(std::vector<int>{})) {
        // Adds i + 1 and not i, as a stray index 0 would leave the sum unchanged.
        none += i + 1;
    }
    EXPECT_EQ(none, 0);
}

TEST(ExtensionsShuffle, ReturnsAShuffledCopyAndLeavesTheArgument) {
    ScriptedRandom random; // always draws 0
    const std::vector<char> original{'a', 'b', 'c', 'd'};
    std::vector<char> shuffled = Extensions::Shuffle(original, random);
    EXPECT_EQ(original, (std::vector<char>{'a', 'b', 'c', 'd'}));
    // With draws of 0 the last open position is swapped with the first: abcd, dbca, cbda, bcda.
    EXPECT_EQ(shuffled, (std::vector<char>{'b', 'c', 'd', 'a'}));
    // The upper bound shrinks with the open part; the one element left at the end needs no draw.
    EXPECT_EQ(random.calls, (std::vector<std::pair<int, int>>{{0, 4}, {0, 3}, {0, 2}}));

    // Without a source the order cannot be foretold, so sorting just checks that no element was
    // lost or doubled.
    std::vector<int> clockSeeded = Extensions::Shuffle(std::vector<int>{1, 2, 3, 4, 5});
    std::ranges::sort(clockSeeded);
    EXPECT_EQ(clockSeeded, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(ExtensionsText, ParceOnNewLineReplacesTypedBackslashN) {
    struct Case {
        std::string in, out;
    };
    // Expected texts are built from the class's own constant, so they follow it if it changes.
    const std::string nl(Extensions::NewLine);
    // In these literals "\\n" is a backslash followed by n, the two characters a person types.
    // "\\\\n" holds two backslashes and an n: the first stays, the second goes into the break.
    // Real line breaks and other backslash pairs are left as they are.
    const Case cases[] = {
        {"", ""},
        {"first\\nsecond", "first" + nl + "second"},
        {"\\n", nl},
        {"a\\n\\nb", "a" + nl + nl + "b"},
        {"ends with \\", "ends with \\"},
        {"\\\\n", "\\" + nl},
        {"real\nbreak", "real\nbreak"},
        {"\\t stays", "\\t stays"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Extensions::ParceOnNewLine(c.in), c.out) << c.in;
    }
}

TEST(ExtensionsText, ToLowerFirstUpOnLatinAndCyrillic) {
    struct Case {
        std::string in, out;
    };
    // The first character is raised and the rest lowered, also for letters that take several bytes
    // in UTF-8. A first character without case does not pass its capital on: "123ABC" gives
    // "123abc". The literal with "\xFF" is split because A, B and C are hex digits and would be
    // read as part of the escape.
    const Case cases[] = {
        {"", ""},
        {"hELLO WORLD", "Hello world"},
        {"x", "X"},
        {"123ABC", "123abc"},
        {"привет МИР", "Привет мир"},
        {"ёЛКА", "Ёлка"},
        {"éCOLE", "École"},
        {"\xFF" "ABC", "\xFF" "abc"}, // a byte that is not UTF-8 is kept
        {"日本語", "日本語"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Extensions::ToLowerFirstUp(c.in), c.out) << c.in;
    }
}
