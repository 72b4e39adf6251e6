#pragma once
// Plain values in and out of the byte strings of the data folder's cache files (native byte
// order: a cache is only ever read on the machine that wrote it). take() fails, leaving `in`
// as it was, when fewer bytes are left than the value needs.

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine::cache_bytes {

template <class T>
void put(std::string& out, const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    out.append(reinterpret_cast<const char*>(&v), sizeof(T));
}

template <class T>
[[nodiscard]] bool take(std::string_view& in, T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (in.size() < sizeof(T)) return false;
    std::memcpy(&v, in.data(), sizeof(T));
    in.remove_prefix(sizeof(T));
    return true;
}

} // namespace engine::cache_bytes
