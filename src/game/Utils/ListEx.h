#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <ranges>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/base/Random.h"

namespace Utils {

// A container whose elements can be compared with list elements of type T.
template <typename C, typename T>
concept ExclusionOf = std::ranges::input_range<C> &&
    (std::equality_comparable_with<std::ranges::range_reference_t<const C&>, const T&>);

// Navigation and random choice in lists. Every draw goes through the engine's shared generator.
// Lookups that find no element to return (an empty list, everything excluded) give the element
// type's empty value T{} instead of failing, the same value GetNext uses for "nothing after".
class ListEx {
public:
    // The element after the first occurrence of `element`; T{} after the last one; the first element
    // when `element` is absent.
    template <typename T> static T GetNext(const std::vector<T>& lst, const T& element) {
        return next(lst, element, T{});
    }

    // Like GetNext, but the first element follows the last one.
    template <typename T> static T GetNextInLoop(const std::vector<T>& lst, const T& element) {
        return lst.empty() ? T{} : next(lst, element, lst.front());
    }

    // In-place forward Fisher-Yates: position i swaps with a uniform pick from [i, count).
    template <typename T> static void Shuffle(std::vector<T>& ts) {
        int32_t count = countOf(ts);
        for (int32_t i = 0; i + 1 < count; ++i) {
            int32_t j = engine::Random::range(i, count);
            using std::swap;
            swap(ts[static_cast<size_t>(i)], ts[static_cast<size_t>(j)]);
        }
    }

    template <typename T> static T RandomElement(const std::vector<T>& list) {
        if (list.empty()) {
            return T{};
        }
        return list[static_cast<size_t>(engine::Random::range(0, countOf(list)))];
    }

    // Uniform over the elements of `list` that `except` does not contain; duplicates in `list` count
    // once each. `except` is any container of comparable elements (a set is searched by its own lookup).
    template <typename T, ExclusionOf<T> Except>
    static T RandomElement(const std::vector<T>& list, const Except& except) {
        std::vector<const T*> candidates;
        candidates.reserve(list.size());
        for (const T& item : list) {
            if (!contains(except, item)) {
                candidates.push_back(&item);
            }
        }
        if (candidates.empty()) {
            return T{};
        }
        return *candidates[static_cast<size_t>(engine::Random::range(0, countOf(candidates)))];
    }

    // Uniform over the indices [minIndex mod count, count). The modulo is taken non-negative so a
    // negative minIndex counts from the end instead of indexing before the list.
    template <typename T> static T RandomElement(const std::vector<T>& list, int32_t minIndex) {
        int32_t count = countOf(list);
        if (count == 0) {
            return T{};
        }
        int32_t start = minIndex % count;
        if (start < 0) {
            start += count;
        }
        return list[static_cast<size_t>(engine::Random::range(start, count))];
    }

    // An index with probability proportional to its weight. A +infinity weight wins at once (the first
    // one); weights that are zero, negative or NaN are never chosen. -1 when nothing can be chosen,
    // including when rounding leaves the running total just below the draw.
    static int32_t GetRandomWeightedIndex(std::span<const float> weights) {
        if (weights.empty()) {
            return -1;
        }
        float sum = 0.0f;
        for (size_t i = 0; i < weights.size(); ++i) {
            float w = weights[i];
            if (w == std::numeric_limits<float>::infinity()) {
                return static_cast<int32_t>(i);
            }
            if (w >= 0.0f) { // false for NaN
                sum += w;
            }
        }
        float r = engine::Random::value();
        float total = 0.0f;
        for (size_t i = 0; i < weights.size(); ++i) {
            float w = weights[i];
            if (!(w > 0.0f)) { // zero, negative or NaN
                continue;
            }
            total += w / sum;
            if (r <= total) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }

    // A missing list behaves like an empty one.
    static int32_t GetRandomWeightedIndex(const std::vector<float>* weights) {
        return weights == nullptr ? -1 : GetRandomWeightedIndex(std::span<const float>(*weights));
    }

private:
    // The engine draws with 32-bit bounds; lists never come near that size.
    template <typename U> static int32_t countOf(const std::vector<U>& v) {
        return static_cast<int32_t>(v.size());
    }

    template <typename Except, typename T> static bool contains(const Except& except, const T& item) {
        if constexpr (requires { except.contains(item); }) {
            return except.contains(item);
        } else {
            for (const auto& e : except) {
                if (e == item) {
                    return true;
                }
            }
            return false;
        }
    }

    // The element after the first occurrence of `element`, `afterLast` after the last one, the first
    // element when `element` is absent (T{} for an empty list).
    template <typename T> static T next(const std::vector<T>& lst, const T& element, const T& afterLast) {
        if (lst.empty()) {
            return T{};
        }
        auto it = std::find(lst.begin(), lst.end(), element);
        if (it == lst.end()) {
            return lst.front();
        }
        ++it;
        return it == lst.end() ? afterLast : *it;
    }
};

} // namespace Utils
