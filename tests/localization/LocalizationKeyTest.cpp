/*
 * Checks a localization key made of a sequence of string parts: how it prints, when two keys are
 * equal, and how it behaves in a hash table. The parts must stay separate in comparison and
 * storage, because joined text would make different keys look the same.
 */
#include "localization/LocalizationKey.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

using ZephTools::LocalizationKey;

TEST(LocalizationKey, PrintsTheFirstPartInBracketsAndTheRestAfterCommas) {
    // No parts print as nothing, while empty parts still leave their marks: two of them give "[],
    // ".
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, ""},
        {{"video_failed"}, "[video_failed]"},
        {{"a", "b", "c"}, "[a], b, c"},
        {{"", ""}, "[], "},
    };
    for (const auto& [parts, printed] : cases) {
        EXPECT_EQ(LocalizationKey(parts).ToString(), printed);
    }
}

TEST(LocalizationKey, KeysAreEqualOnlyPartByPartExactly) {
    // One object does both jobs of a hash table: called with two keys it compares them, with one
    // key it returns the hash.
    LocalizationKey::EqualityComparer compare;
    struct Case {
        LocalizationKey a;
        LocalizationKey b;
        bool equal;
    };
    // A single string equals a list holding just that string. Letter case, order and number of
    // parts all matter, so a key with no parts differs from one with a single empty part.
    const std::vector<Case> cases = {
        {"video_failed", std::string("video_failed"), true},
        {"video_failed", std::vector<std::string>{"video_failed"}, true},
        {std::vector<std::string>{"a", "b"}, std::vector<std::string>{"a", "b"}, true},
        {"a", std::vector<std::string>{"a", "b"}, false},
        {std::vector<std::string>{"a", "b"}, std::vector<std::string>{"b", "a"}, false},
        {"Video_failed", "video_failed", false},
        {LocalizationKey(), LocalizationKey(), true},
        {LocalizationKey(), "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compare(c.a, c.b), c.equal) << c.a.ToString() << " vs " << c.b.ToString();
        // Hashes are compared for equal keys only, since unequal keys are allowed to collide.
        if (c.equal) {
            EXPECT_EQ(compare(c.a), compare(c.b)) << "equal keys must hash alike: " << c.a.ToString();
        }
    }
}

TEST(LocalizationKey, SplittingThePartsDifferentlyGivesDifferentKeysInATable) {
    // "ab" + "c" and "a" + "bc" join to the same characters; the key must keep them apart.
    std::unordered_set<LocalizationKey, LocalizationKey::EqualityComparer, LocalizationKey::EqualityComparer> keys;
    keys.insert(std::vector<std::string>{"ab", "c"});
    keys.insert(std::vector<std::string>{"a", "bc"});
    keys.insert(std::vector<std::string>{"abc"});
    // The three keys spell the same letters, "abc", so a smaller size would mean that the parts
    // had been joined.
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys.count(std::vector<std::string>{"a", "bc"}), 1u);
}
