/*
 * Keeps the values a layout is built from and owns the memory behind them. Entries are added as
 * the client sends them, then looked up by id to fill operands, dimensions and colours. Both lists
 * are searched from the front, so the first entry with an id wins. Clear() ends the life of every
 * block at once.
 */
#include "LayoutStore.h"

#include <cstdlib>

#include "Maps.h"

namespace vendor::wlx::hardware::displayoffload::V2_0::implementation {

using Discriminator = offload::Primitive::PrimitiveSafeUnion::hidl_discriminator;

// An empty allocator selects malloc. A custom one must return memory that free() accepts, because
// Clear() uses it for all blocks.
LayoutStore::LayoutStore(BlockAllocator allocate)
    : allocate_(allocate ? std::move(allocate) : BlockAllocator(&std::malloc)) {}

LayoutStore::~LayoutStore() { Clear(); }

void* LayoutStore::Keep(const void* bytes, size_t size) {
    // Asks for at least one byte, since malloc(0) may return null and that would look like running
    // out of memory.
    void* block = allocate_(size == 0 ? 1 : size);
    if (block == nullptr) return nullptr;
    if (size != 0) std::memcpy(block, bytes, size);
    blocks_.push_back(block);
    return block;
}

const fastpane::DataSource* LayoutStore::FindSource(uint32_t id) const {
    for (const fastpane::DataSource& source : sources_) {
        // The pointer is into the vector, so a later AddSource() or Clear() can invalidate it.
        if (source.id == id) return &source;
    }
    return nullptr;
}

const offload::Primitive* LayoutStore::FindPrimitive(uint32_t id) const {
    for (const offload::Primitive& primitive : primitives_) {
        if (primitive.id == id) return &primitive;
    }
    return nullptr;
}

fastpane::OperandRef LayoutStore::Operand(const offload::BindingPtr& binding) const {
    const fastpane::DataSource* source = FindSource(binding.resourceId);
    if (source == nullptr) return {};
    return {source->type, MapBindingType(static_cast<uint16_t>(binding.type)), source->size,
            source->value};
}

float LayoutStore::PrimitiveValue(const offload::BindingPtr& binding) const {
    const offload::Primitive* primitive = FindPrimitive(binding.resourceId);
    if (primitive == nullptr) return 0;
    const auto& v = primitive->value;
    switch (v.getDiscriminator()) {
        case Discriminator::floatVal:
            return v.floatVal();
        case Discriminator::int32Val:
            // Large integers lose precision as a float: 16777217 becomes 16777216.
            return float(v.int32Val());
        case Discriminator::uint32Val:
            return float(v.uint32Val());
        case Discriminator::uint64Val:
            return float(v.uint64Val());
        case Discriminator::int64Val:
            return float(v.int64Val());
        case Discriminator::boolVal:
            return v.boolVal() ? 1 : 0;
    }
    return 0;
}

const uint32_t* LayoutStore::ColorBlock(const offload::BindingPtr& binding) {
    uint32_t argb = 0;
    if (const offload::Primitive* primitive = FindPrimitive(binding.resourceId)) {
        const auto& v = primitive->value;
        if (v.getDiscriminator() == Discriminator::uint32Val) argb = v.uint32Val();
        if (v.getDiscriminator() == Discriminator::int32Val) argb = uint32_t(v.int32Val());
    }
    return Keep(SwapRedBlue(argb));
}

void LayoutStore::Clear() {
    // The sources hold block addresses, so they go together with the blocks.
    primitives_.clear();
    sources_.clear();
    for (void* block : blocks_) std::free(block);
    blocks_.clear();
}

}  // namespace vendor::wlx::hardware::displayoffload::V2_0::implementation
