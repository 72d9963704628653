#pragma once

// A read-only view of contiguous elements (the interface's vectors and plain
// arrays alike), so the service's parts need not copy their arguments.

#include <cstddef>
#include <vector>

namespace vendor::vantor_quorvel::displayoffload::implementation {

template <typename T>
struct Span {
    const T* data = nullptr;
    size_t size = 0;

    Span() = default;
    Span(const T* d, size_t n) : data(d), size(n) {}
    Span(const std::vector<T>& v) : data(v.data()), size(v.size()) {}  // NOLINT: implicit view
    template <typename Container>
    static Span Of(const Container& c) {
        return Span(c.data(), c.size());
    }
    const T& operator[](size_t i) const { return data[i]; }
    bool empty() const { return size == 0; }
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
