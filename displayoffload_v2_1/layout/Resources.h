#pragma once

// The resource store: every resource a client added, by id, one table per
// kind. Nothing is checked against other resources here; the layout builder
// resolves references by id when it builds.

#include <pictra/VxTypeface.h>
#include <vendor/vantor_quorvel/displayoffload/2.0/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

namespace vendor::vantor_quorvel::displayoffload::implementation {

namespace V2_0 = ::vendor::vantor_quorvel::displayoffload::V2_0;

// An optional reference into a table.
template <typename T>
using OptionalRef = std::optional<std::reference_wrapper<const T>>;

class Resources {
  public:
    // Owner of one read-only shared mapping.
    struct SharedMemoryWrapper {
        SharedMemoryWrapper(uint64_t size, void* address) : size(size), address(address) {}
        ~SharedMemoryWrapper();
        SharedMemoryWrapper(const SharedMemoryWrapper&) = delete;
        SharedMemoryWrapper& operator=(const SharedMemoryWrapper&) = delete;
        void Unmap();
        uint64_t size;
        void* address;
    };

    template <typename Record>
    struct SharedMemoryResource {
        Record record;
        std::shared_ptr<SharedMemoryWrapper> memory;
    };

    struct Typeface {
        uint32_t id = 0;
        std::vector<uint8_t> ttf;
        std::unique_ptr<pictra::VxTypeface> typeface;  // null: not a font
    };

    struct BitmapTypeface {
        SharedMemoryResource<V2_0::GlyphSpritesResource> sprites;
        pictra::VxBitmapTypeface typeface;
        std::unique_ptr<pictra::VxTypeface> nullTypeface;
        std::vector<uint8_t> repacked;  // empty when the sheet is used in place
    };

    using LayoutResource =
        std::variant<SharedMemoryResource<V2_0::BitmapDrawable>, V2_0::ArcPath, V2_0::DynamicText,
                     V2_0::LinePath, V2_0::RectShape, V2_0::RoundRectShape, V2_0::RotationGroup,
                     V2_0::SpriteStringDrawable, V2_0::StaticText, V2_0::TranslationGroup>;
    using BindingResource =
        std::variant<V2_0::BinaryOperation, V2_0::OffloadMetric, V2_0::Primitive,
                     V2_0::TernaryOperation, V2_0::UnaryOperation>;
    using Resource = std::variant<LayoutResource, BindingResource>;

    // Maps a client's bitmap read-only; null (after an error line) when its
    // memory cannot be used.
    static std::shared_ptr<SharedMemoryWrapper> mapBitmap(uint32_t id, const V2_0::Bitmap& bitmap);
    // A sheet whose cells fit its rows and whose rows fit its cells, so the
    // repack stays inside both buffers; false after an error line.
    static bool SpriteSheetFits(const V2_0::GlyphSpritesResource& sprites);

    void AddResource(Resource resource);
    void AddCustomResource(const V2_0::CustomResource& resource);
    void AddTypeface(const V2_0::TtfFontResource& ttf);
    void AddBitmapTypeface(SharedMemoryResource<V2_0::GlyphSpritesResource> sprites);
    void AddNumberFormat(const V2_0::NumberFormatResource& format);
    void Reset();

    OptionalRef<LayoutResource> GetLayoutResource(uint32_t id) const;
    OptionalRef<BindingResource> GetBindingResource(uint32_t id) const;
    OptionalRef<V2_0::CustomResource> GetCustomResource(uint32_t id) const;
    OptionalRef<Typeface> GetTypeface(uint32_t id) const;
    OptionalRef<pictra::VxBitmapTypeface> GetBitmapTypeface(uint32_t id) const;
    OptionalRef<V2_0::NumberFormatResource> GetNumberFormat(uint32_t id) const;

    OptionalRef<V2_0::Primitive> GetPrimitive(const V2_0::BindingPtr& binding) const;
    std::optional<float> GetConstBindingFloat(const V2_0::BindingPtr& binding) const;
    std::optional<uint32_t> GetConstBindingUint32(const V2_0::BindingPtr& binding) const;
    std::optional<bool> GetConstBindingBool(const V2_0::BindingPtr& binding) const;
    bool IsReferencedInBinding(uint32_t id) const;

  private:
    template <typename T>
    using Table = std::unordered_map<uint32_t, T>;
    template <typename T>
    static Table<T> MakeTable() {
        Table<T> table;
        table.max_load_factor(1.0f);
        return table;
    }

    Table<LayoutResource> layout = MakeTable<LayoutResource>();
    Table<BindingResource> binding = MakeTable<BindingResource>();
    Table<V2_0::CustomResource> custom = MakeTable<V2_0::CustomResource>();
    Table<Typeface> typefaces = MakeTable<Typeface>();
    Table<BitmapTypeface> bitmapTypefaces = MakeTable<BitmapTypeface>();
    Table<V2_0::NumberFormatResource> numberFormats = MakeTable<V2_0::NumberFormatResource>();
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
