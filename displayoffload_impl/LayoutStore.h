#pragma once

// What the client has added so far: the primitives, the data sources in call
// order, and every heap block handed to the library (value, node, colour,
// glyph and text blocks). The library's layout refers to the blocks by
// address, so they are released only by Clear(), which reset calls after the
// library's own reset operations.

#include <fastpane/DataSource.h>
#include <vendor/vantor_quorvel/displayoffload/2.0/types.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace vendor::wlx::hardware::displayoffload::V2_0::implementation {

namespace offload = ::vendor::vantor_quorvel::displayoffload::V2_0;
namespace fastpane = ::vendor::wlx::hardware::fastpane;

// Gives malloc-compatible blocks (released with free()), null when memory runs out.
using BlockAllocator = std::function<void*(size_t)>;

class LayoutStore {
  public:
    explicit LayoutStore(BlockAllocator allocate = nullptr);
    ~LayoutStore();
    LayoutStore(const LayoutStore&) = delete;
    LayoutStore& operator=(const LayoutStore&) = delete;

    // A block of `size` bytes holding a copy of `bytes`, kept until Clear();
    // null when it cannot be allocated.
    void* Keep(const void* bytes, size_t size);
    template <typename T>
    T* Keep(const T& value) {
        return static_cast<T*>(Keep(&value, sizeof(T)));
    }
    const char* KeepText(const std::string& text) {
        return static_cast<const char*>(Keep(text.c_str(), text.size() + 1));
    }

    void AddPrimitive(const offload::Primitive& primitive) { primitives_.push_back(primitive); }
    void AddSource(const fastpane::DataSource& source) { sources_.push_back(source); }

    // The first data source with `id`, or null.
    const fastpane::DataSource* FindSource(uint32_t id) const;
    // The first primitive with `id`, or null.
    const offload::Primitive* FindPrimitive(uint32_t id) const;

    // The binding as an operand reference: its data source's type, size and
    // value with the binding's mapped value type; all zero without one.
    fastpane::OperandRef Operand(const offload::BindingPtr& binding) const;
    // The stored primitive's value as a number; 0 without one.
    float PrimitiveValue(const offload::BindingPtr& binding) const;
    // The colour a binding names (a uint32 or int32 primitive, else 0) as a
    // block in the library's byte order; null when memory runs out.
    const uint32_t* ColorBlock(const offload::BindingPtr& binding);

    const std::vector<offload::Primitive>& primitives() const { return primitives_; }
    const std::vector<fastpane::DataSource>& dataSources() const { return sources_; }

    // Forgets the lists and releases every block.
    void Clear();

  private:
    BlockAllocator allocate_;
    std::vector<offload::Primitive> primitives_;
    std::vector<fastpane::DataSource> sources_;
    std::vector<void*> blocks_;
};

}  // namespace vendor::wlx::hardware::displayoffload::V2_0::implementation
