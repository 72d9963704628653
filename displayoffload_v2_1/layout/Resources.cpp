/*
 * Keeps client resources in tables keyed by id, hands out references into them, and maps bitmap
 * memory that clients share. mapBitmap and SpriteSheetFits are static checks for use before an
 * add; the Add methods do not call them. Adding an id again replaces the entry in that table,
 * while the same id may stand in two tables. The constant getters go through GetPrimitive, which
 * goes through GetBindingResource.
 */
#include "layout/Resources.h"

#include <log/log.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cstring>

#include "layout/ColorType.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

using Discriminator = V2_0::Primitive::PrimitiveSafeUnion::hidl_discriminator;

Resources::SharedMemoryWrapper::~SharedMemoryWrapper() { Unmap(); }

void Resources::SharedMemoryWrapper::Unmap() {
    if (address != nullptr) munmap(address, size);
    // Cleared so that the destructor does nothing after an early Unmap, such as the one in
    // AddBitmapTypeface.
    address = nullptr;
}

// The mapping is made only after the handle, the sizes and the descriptor have passed. It outlives
// the descriptor, so the wrapper keeps just address and size. A zero size can get through the
// comparisons when the height is zero too, and mmap then refuses it.
std::shared_ptr<Resources::SharedMemoryWrapper> Resources::mapBitmap(uint32_t id,
                                                                     const V2_0::Bitmap& bitmap) {
    const int logId = static_cast<int>(id);
    const native_handle_t* handle = bitmap.memory.handle();
    if (handle == nullptr) {
        ALOGE("Invalid HIDL memory handle for id %d", logId);
        return nullptr;
    }
    if (bitmap.memory.name() != "ashmem") {
        ALOGE("Invalid HIDL memory type for id %d", logId);
        return nullptr;
    }
    if (handle->numFds < 1) {
        ALOGE("Invalid FD count for ashmem-backed HIDL memory %d", logId);
        return nullptr;
    }
    const uint64_t size = bitmap.memory.size();
    // mmap takes a size_t, which would cut a larger value short in a 32-bit process.
    if ((size >> 32) != 0) {
        ALOGE("Invalid size for ashmem-backed HIDL memory %d", logId);
        return nullptr;
    }
    // Computed in 64 bits: a 32-bit product wraps and lets a small mapping
    // pass for a large image.
    if (size < uint64_t{bitmap.height} * bitmap.rowBytes) {
        ALOGE("Insufficient size for ashmem-backed HIDL memory %d", logId);
        return nullptr;
    }
    if (uint64_t{bitmap.rowBytes} <
        uint64_t{bitmap.width} * DrawableBytesPerElement(bitmap.format)) {
        ALOGE("Invalid row bytes for ashmem-backed HIDL memory %d", logId);
        return nullptr;
    }
    // A mapping past the end of the file faults (SIGBUS) when it is read.
    const int fd = handle->data[0];
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) < size) {
        ALOGE("Invalid descriptor for ashmem-backed HIDL memory %d", logId);
        return nullptr;
    }
    void* address = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (address == MAP_FAILED) {
        ALOGE("Failed to mmap ashmem-backed HIDL memory %d", logId);
        return nullptr;
    }
    return std::make_shared<SharedMemoryWrapper>(size, address);
}

// Glyphs lie side by side in one row, so 10 glyphs of width 20 at 1 byte per pixel need rowBytes
// of at least 200. A bitmap shorter than glyphHeight passes.
bool Resources::SpriteSheetFits(const V2_0::GlyphSpritesResource& s) {
    const uint64_t bpe =
        static_cast<uint64_t>(pictra::VxBytesPerElement(SpriteColorType(s.bitmap.format)));
    if (s.bitmap.height > s.glyphHeight ||
        uint64_t{s.glyphCount} * s.glyphWidth * bpe > s.bitmap.rowBytes) {
        ALOGE("Invalid glyph sprite sheet for id %d", static_cast<int>(s.id));
        return false;
    }
    return true;
}

void Resources::AddResource(Resource resource) {
    if (auto* r = std::get_if<LayoutResource>(&resource)) {
        const uint32_t id = std::visit([](const auto& v) { return IdOf(v); }, *r);
        layout.insert_or_assign(id, std::move(*r));
    } else {
        auto& b = std::get<BindingResource>(resource);
        const uint32_t id = std::visit([](const auto& v) { return v.id; }, b);
        binding.insert_or_assign(id, std::move(b));
    }
}

void Resources::AddCustomResource(const V2_0::CustomResource& resource) {
    custom.insert_or_assign(resource.id, resource);
}

// The entry is stored even when MakeFromTTF gives null, so a hit in GetTypeface does not prove a
// usable font. Erasing the old entry destroys its typeface before its bytes, as members go in
// reverse order; assigning over it would replace the bytes while the old typeface still existed.
void Resources::AddTypeface(const V2_0::TtfFontResource& ttf) {
    Typeface entry;
    entry.id = ttf.id;
    entry.ttf.assign(ttf.ttfData.data(), ttf.ttfData.data() + ttf.ttfData.size());
    entry.typeface = pictra::VxTypeface::MakeFromTTF(entry.ttf.data(), entry.ttf.size(), ttf.id);
    // The vector's buffer moves with it, so the typeface's view stays valid.
    typefaces.erase(ttf.id);
    typefaces.emplace(ttf.id, std::move(entry));
}

// Expects a sheet that passed SpriteSheetFits and a live mapping. Pixels are used in place when
// glyphWidth is a multiple of 16, and are otherwise copied into padded cells. The pointers put
// into t lead to heap or mapped memory, not into entry itself, so they hold after entry moves into
// the table.
void Resources::AddBitmapTypeface(SharedMemoryResource<V2_0::GlyphSpritesResource> sprites) {
    const uint32_t id = sprites.record.id;
    BitmapTypeface entry;
    entry.sprites = std::move(sprites);
    const V2_0::GlyphSpritesResource& r = entry.sprites.record;
    const pictra::VxColorInfo colorType = SpriteColorType(r.bitmap.format);
    const size_t bpe = static_cast<size_t>(pictra::VxBytesPerElement(colorType));
    pictra::VxBitmapTypeface& t = entry.typeface;
    if (r.glyphWidth % 16 != 0) {
        // Rounds up to a multiple of 16: width 20 becomes 32, so 10 glyphs make a strip of 320
        // pixels.
        const size_t padded = (size_t{r.glyphWidth} + 15) / 16 * 16;
        const size_t stripWidth = size_t{r.glyphCount} * padded;
        const size_t rowBytes = stripWidth * bpe;
        // Zero-filled, so the padding columns and the rows that the sheet does not supply stay
        // zero.
        entry.repacked.assign(rowBytes * r.glyphHeight, 0);
        const auto* src = static_cast<const uint8_t*>(entry.sprites.memory->address);
        for (size_t i = 0; i < r.glyphCount; ++i) {
            for (size_t j = 0; j < r.bitmap.height; ++j) {
                // In that strip, at 1 byte per pixel, row 2 of glyph 3 starts at byte 3 * 32 + 2 *
                // 320 = 736.
                memcpy(entry.repacked.data() + i * padded * bpe + j * rowBytes,
                       src + i * r.glyphWidth * bpe + j * r.bitmap.rowBytes, r.glyphWidth * bpe);
            }
        }
        // The copy is complete, so the mapping can go early; every holder of this shared wrapper
        // now sees a null address.
        entry.sprites.memory->Unmap();
        t.cellWidth = static_cast<uint16_t>(padded);
        t.bitmap = {entry.repacked.data(),
                    static_cast<uint32_t>(rowBytes),
                    static_cast<uint16_t>(stripWidth),
                    static_cast<uint16_t>(r.bitmap.height),
                    colorType,
                    0};
    } else {
        // The pixels stay in the client's mapping, which entry.sprites keeps alive.
        t.cellWidth = r.glyphWidth;
        t.bitmap = {entry.sprites.memory->address,
                    r.bitmap.rowBytes,
                    static_cast<uint16_t>(r.bitmap.width),
                    static_cast<uint16_t>(r.bitmap.height),
                    colorType,
                    0};
    }
    entry.nullTypeface = pictra::VxTypeface::MakeNull();
    t.glyphHeight = r.glyphHeight;
    t.glyphCount = static_cast<uint16_t>(r.glyphCount);
    t.glyphTable = r.glyphTable.data();
    t.glyphTableSize = r.glyphTable.size();
    t.typeface = entry.nullTypeface.get();
    t.bitmap.id = pictra::VxBitmapAssignId(0);
    bitmapTypefaces.erase(id);
    bitmapTypefaces.emplace(id, std::move(entry));
}

void Resources::AddNumberFormat(const V2_0::NumberFormatResource& format) {
    numberFormats.insert_or_assign(format.id, format);
}

// Ends every reference that a getter has returned. A mapping whose wrapper is also held elsewhere
// stays mapped.
void Resources::Reset() {
    layout.clear();
    binding.clear();
    custom.clear();
    typefaces.clear();
    bitmapTypefaces.clear();
    numberFormats.clear();
}

namespace {
// A returned reference survives adds of other ids, since unordered_map does not move its elements
// on a rehash. Adding the same id again changes or destroys what it refers to.
template <typename T>
OptionalRef<T> Find(const std::unordered_map<uint32_t, T>& table, uint32_t id) {
    auto it = table.find(id);
    if (it == table.end()) return std::nullopt;
    return std::cref(it->second);
}
}  // namespace

OptionalRef<Resources::LayoutResource> Resources::GetLayoutResource(uint32_t id) const {
    return Find(layout, id);
}
OptionalRef<Resources::BindingResource> Resources::GetBindingResource(uint32_t id) const {
    return Find(binding, id);
}
OptionalRef<V2_0::CustomResource> Resources::GetCustomResource(uint32_t id) const {
    return Find(custom, id);
}
OptionalRef<Resources::Typeface> Resources::GetTypeface(uint32_t id) const {
    return Find(typefaces, id);
}
// Does not use Find, because the caller gets the inner typeface and not the entry that owns its
// memory.
OptionalRef<pictra::VxBitmapTypeface> Resources::GetBitmapTypeface(uint32_t id) const {
    auto it = bitmapTypefaces.find(id);
    if (it == bitmapTypefaces.end()) return std::nullopt;
    return std::cref(it->second.typeface);
}
OptionalRef<V2_0::NumberFormatResource> Resources::GetNumberFormat(uint32_t id) const {
    return Find(numberFormats, id);
}

// A missing id logs an error, but a binding of another kind gives nullopt silently, so callers can
// probe whether a value is constant.
OptionalRef<V2_0::Primitive> Resources::GetPrimitive(const V2_0::BindingPtr& ptr) const {
    auto r = GetBindingResource(ptr.resourceId);
    if (!r) {
        ALOGE("Error getting binding as primitive: no resource id %u", ptr.resourceId);
        return std::nullopt;
    }
    if (const auto* p = std::get_if<V2_0::Primitive>(&r->get())) return std::cref(*p);
    return std::nullopt;
}

// Integers are converted, with rounding above 2^24: 16777217 becomes 16777216.
std::optional<float> Resources::GetConstBindingFloat(const V2_0::BindingPtr& ptr) const {
    auto p = GetPrimitive(ptr);
    if (!p) return std::nullopt;
    const auto& v = p->get().value;
    switch (v.getDiscriminator()) {
        case Discriminator::floatVal:
            return v.floatVal();
        case Discriminator::int32Val:
            return static_cast<float>(v.int32Val());
        case Discriminator::uint32Val:
            return static_cast<float>(v.uint32Val());
        default:
            ALOGW("Primitive resource id %u: expected float but got type %d", ptr.resourceId,
                  static_cast<int>(v.getDiscriminator()));
            return std::nullopt;
    }
}

// Converts nothing: an int32 of 5 gives nullopt here, though GetConstBindingFloat accepts it.
std::optional<uint32_t> Resources::GetConstBindingUint32(const V2_0::BindingPtr& ptr) const {
    auto p = GetPrimitive(ptr);
    if (!p) return std::nullopt;
    const auto& v = p->get().value;
    if (v.getDiscriminator() == Discriminator::uint32Val) return v.uint32Val();
    ALOGW("Primitive resource id %u: expected uint32 but got type %d", ptr.resourceId,
          static_cast<int>(v.getDiscriminator()));
    return std::nullopt;
}

std::optional<bool> Resources::GetConstBindingBool(const V2_0::BindingPtr& ptr) const {
    auto p = GetPrimitive(ptr);
    if (!p) return std::nullopt;
    const auto& v = p->get().value;
    if (v.getDiscriminator() == Discriminator::boolVal) return v.boolVal();
    ALOGW("Primitive resource id %u: expected bool but got type %d", ptr.resourceId,
          static_cast<int>(v.getDiscriminator()));
    return std::nullopt;
}

// Scans the whole binding table, looking at direct operands. An id that is itself a binding counts
// too: with only binary operation 7 over 3 and 4 stored, 3, 4 and 7 all give true. Use by a layout
// resource does not count.
bool Resources::IsReferencedInBinding(uint32_t id) const {
    for (const auto& [key, resource] : binding) {
        if (key == id) return true;
        bool found = false;
        std::visit(
            [&](const auto& r) {
                using T = std::decay_t<decltype(r)>;
                if constexpr (std::is_same_v<T, V2_0::BinaryOperation>) {
                    found = r.lhs.resourceId == id || r.rhs.resourceId == id;
                } else if constexpr (std::is_same_v<T, V2_0::TernaryOperation>) {
                    found = r.condition.resourceId == id || r.trueValue.resourceId == id ||
                            r.falseValue.resourceId == id;
                } else if constexpr (std::is_same_v<T, V2_0::UnaryOperation>) {
                    found = r.operand.resourceId == id;
                }
            },
            resource);
        if (found) return true;
    }
    return false;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
