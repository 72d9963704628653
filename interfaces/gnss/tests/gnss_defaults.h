#pragma once

// Calls any method of the package with default values: each argument
// value-initialised, each result pointing at a local.

#include <android/binder_auto_utils.h>
#include <android/binder_status.h>

#include <tuple>
#include <type_traits>

namespace gnss_test {

template <typename T>
struct DefaultArg {
    std::decay_t<T> value{};
    T get() { return value; }
};
template <typename T>
struct DefaultArg<T*> {
    T value{};
    T* get() { return &value; }
};

template <typename I, typename... A>
ndk::ScopedAStatus callWithDefaults(I* object, ndk::ScopedAStatus (I::*method)(A...)) {
    std::tuple<DefaultArg<A>...> args;
    return std::apply([&](auto&... a) { return (object->*method)(a.get()...); }, args);
}

}  // namespace gnss_test
