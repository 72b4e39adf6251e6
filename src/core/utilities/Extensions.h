#pragma once
// Extensions: helpers over sequences and texts used by the skin shop, the skin controller and
// the screens: walking a sequence, numbering its elements lazily, a shuffled copy, and two text
// fixes for strings typed into configuration data.

#include "core/utilities/IRandomSource.h"
#include "core/utilities/Random.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Utilities {

// One element of Extensions::Enumerated: the element (a reference into the sequence) and its
// position counted from 0.
template <class T>
struct IndexerPair {
    T item;
    int index;
};

// The lazy sequence returned by Extensions::Enumerated: walking it walks the underlying
// sequence once, in order, producing IndexerPair values. It holds the sequence the way
// std::views::all does: a reference to a named container, or the moved-in temporary.
template <std::ranges::input_range V>
    requires std::ranges::view<V>
class EnumeratedView : public std::ranges::view_interface<EnumeratedView<V>> {
public:
    using Reference = std::ranges::range_reference_t<V>;
    using Pair = IndexerPair<Reference>;

    class Sentinel;

    class Iterator {
    public:
        using value_type = Pair;
        using difference_type = std::ptrdiff_t;
        using iterator_concept = std::input_iterator_tag;

        Iterator() = default;
        Iterator(std::ranges::iterator_t<V> current, int index) : _current(std::move(current)), _index(index) {}

        Pair operator*() const { return Pair{*_current, _index}; }
        Iterator& operator++() {
            ++_current;
            ++_index;
            return *this;
        }
        void operator++(int) { ++*this; }

        friend bool operator==(const Iterator& it, const Sentinel& end) { return it._current == end.Base(); }

    private:
        std::ranges::iterator_t<V> _current{};
        int _index = 0;
    };

    class Sentinel {
    public:
        Sentinel() = default;
        explicit Sentinel(std::ranges::sentinel_t<V> end) : _end(std::move(end)) {}

        [[nodiscard]] const std::ranges::sentinel_t<V>& Base() const { return _end; }

    private:
        std::ranges::sentinel_t<V> _end{};
    };

    EnumeratedView() = default;
    explicit EnumeratedView(V base) : _base(std::move(base)) {}

    Iterator begin() { return Iterator(std::ranges::begin(_base), 0); }
    Sentinel end() { return Sentinel(std::ranges::end(_base)); }

private:
    V _base{};
};

namespace ExtensionsDetail {
// Callables that may be empty: std::function and plain function pointers.
template <class F>
inline constexpr bool IsNullableFunction = false;
template <class F>
inline constexpr bool IsNullableFunction<std::function<F>> = true;
template <class F>
inline constexpr bool IsNullable = IsNullableFunction<F> || std::is_pointer_v<F>;
} // namespace ExtensionsDetail

class Extensions {
public:
    // Calls action on every element, in order. An empty std::function is allowed: the sequence
    // is still walked (a lazy sequence runs its side effects), nothing is called.
    template <std::ranges::input_range R, class Action>
    static void Each(R&& ienum, Action&& action) {
        for (auto&& element : ienum) {
            if constexpr (ExtensionsDetail::IsNullable<std::remove_cvref_t<Action>>) {
                if (!action) {
                    continue;
                }
            }
            std::invoke(action, element);
        }
    }

    // The elements paired with their positions 0, 1, ..., produced as the result is walked.
    template <std::ranges::viewable_range R>
    [[nodiscard]] static auto Enumerated(R&& ienum) {
        return EnumeratedView<std::views::all_t<R>>(std::views::all(std::forward<R>(ienum)));
    }

    // The positions 0, 1, ... of the elements, produced as the result is walked.
    template <std::ranges::viewable_range R>
    [[nodiscard]] static auto GetIndexes(R&& ienum) {
        return std::ranges::transform_view(Enumerated(std::forward<R>(ienum)),
                                           [](const auto& pair) { return pair.index; });
    }

    // A shuffled copy; the argument is left as it was. For k from the count down to 2, swaps
    // element k - 1 with one drawn from [0, k). Without a source, a fresh clock-seeded one.
    template <class T>
    [[nodiscard]] static std::vector<T> Shuffle(const std::vector<T>& list) {
        Random random = Random::FromTime();
        return Shuffle(list, random);
    }
    template <class T>
    [[nodiscard]] static std::vector<T> Shuffle(const std::vector<T>& list, IRandomSource& random) {
        std::vector<T> copy(list);
        for (int k = static_cast<int>(copy.size()); k >= 2; --k) {
            int j = random.Range(0, k);
            using std::swap;
            swap(copy[static_cast<std::size_t>(j)], copy[static_cast<std::size_t>(k - 1)]);
        }
        return copy;
    }

    // Replaces every backslash followed by "n" (as typed into configuration texts) with the
    // platform's line break. An empty string is returned as it is.
    [[nodiscard]] static std::string ParceOnNewLine(std::string_view str);

    // The text in lower case with its first letter in upper case. Works on UTF-8 text: ASCII,
    // the Latin-1 letters and Cyrillic change case; other characters (and bytes that are not
    // UTF-8) are kept as they are. An empty string stays empty.
    [[nodiscard]] static std::string ToLowerFirstUp(std::string_view str);

    // The platform's line break.
    static constexpr std::string_view NewLine =
#ifdef _WIN32
        "\r\n";
#else
        "\n";
#endif
};

} // namespace Utilities
