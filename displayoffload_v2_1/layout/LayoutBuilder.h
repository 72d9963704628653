#pragma once

// LayoutBuilder owns the rendering library's layout, its bitmap storage, the
// resource store and the locale; Build(root) walks the resource tree into a
// fresh layout with PictraLayoutBuilder.

#include <pictra/VxLayout.h>
#include <vendor/vantor_quorvel/displayoffload/1.1/types.h>

#include <memory>
#include <optional>

#include "layout/BitmapStorage.h"
#include "layout/Resources.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

namespace V1_1 = ::vendor::vantor_quorvel::displayoffload::V1_1;

class LayoutBuilder {
  public:
    LayoutBuilder();

    void AddResource(Resources::Resource resource) { resources.AddResource(std::move(resource)); }
    void AddCustomResource(const V2_0::CustomResource& r) { resources.AddCustomResource(r); }
    void AddTypeface(const V2_0::TtfFontResource& r) { resources.AddTypeface(r); }
    void AddBitmapTypeface(Resources::SharedMemoryResource<V2_0::GlyphSpritesResource> r) {
        resources.AddBitmapTypeface(std::move(r));
    }
    void AddNumberFormat(const V2_0::NumberFormatResource& r) { resources.AddNumberFormat(r); }
    void SetLocaleConfig(const V1_1::LocaleConfig& config) { locale = config; }

    void ResetPictraLayout();
    void Reset();
    // 0 success; 1 missing root or cycle; 2, 3 or 4 other failures.
    uint32_t Build(uint32_t rootId);

    const pictra::VxLayout& GetLayout() const { return *layout; }
    const BitmapStorage& GetBitmapStorage() const { return bitmapStorage; }
    const Resources& GetResources() const { return resources; }

  private:
    std::unique_ptr<pictra::VxLayout> layout;
    std::shared_ptr<pictra::VxLayoutBuilder> builder;
    BitmapStorage bitmapStorage;
    Resources resources;
    std::optional<V1_1::LocaleConfig> locale;
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
