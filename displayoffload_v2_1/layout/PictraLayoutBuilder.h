#pragma once

// One walk of the resource tree from a root into the rendering library's
// builder: ops for the drawables, property ids for bound values, and the list
// of properties whose expressions the expression generator writes afterwards.

#include <pictra/VxLayout.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "layout/LayoutBuilder.h"
#include "layout/Resources.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

using ::android::hardware::hidl_vec;

struct BindingProperty {
    V2_0::BindingPtr binding;
    uint16_t propertyId = 0;
};

constexpr uint16_t kFirstPropertyId = 96;
constexpr uint16_t kPropertyIdLimit = 480;

class PictraLayoutBuilder {
  public:
    PictraLayoutBuilder(const Resources& resources, std::optional<V1_1::LocaleConfig> locale,
                        std::shared_ptr<pictra::VxLayoutBuilder> builder);

    uint32_t Build(const Resources::LayoutResource& root);
    uint32_t VisitChildren(uint32_t parentId, const hidl_vec<uint32_t>& children);

    std::vector<BindingProperty> GetGeneratedProperties() const;
    const std::map<uint32_t, std::string>& GetNamedOps() const { return namedOps; }

    // Helpers of the visitors; public for the tests of the paint and font rules.
    std::optional<BindingProperty> GetOrCreateProperty(const V2_0::BindingPtr& binding);
    bool AddBinding(const std::string& opName, const V2_0::BindingPtr& binding,
                    pictra::VxBindingType type);
    bool AddCustomExprBinding(const std::string& opName, const std::string& expression,
                              pictra::VxBindingType type);
    std::optional<std::string> GetOrCreatePropertyExprString(std::optional<float> constant,
                                                             const V2_0::BindingPtr& binding);
    // The paint, and whether its colour is bound.
    std::pair<pictra::VxPaint, bool> ShapeParamToPaint(const V2_0::ShapeParam& shape,
                                                       V2_0::EndCapStyle endCap) const;
    std::optional<pictra::VxFont> FontParamToFont(const V2_0::FontParam& font) const;

  private:
    struct ExperimentalXCenterGroupInfo {
        struct Info {
            uint32_t id;
            std::string opName;
            std::string concatOpName;
        };
        bool active = false;
        std::vector<Info> infos;
    };
    struct DynamicTextParts {
        pictra::VxPaint paint;
        pictra::VxFont font;
        std::string name;
    };

    uint32_t Visit(const Resources::LayoutResource& resource);
    uint32_t SetNumericLocale();
    std::string NextOpName();
    std::optional<uint16_t> NextPropertyId();
    bool CheckVisibility(const V2_0::BindingPtr& visibility) const;
    // Colour from a constant primitive, ABGR; nullopt when bound.
    std::optional<uint32_t> ConstColor(const V2_0::BindingPtr& color) const;
    pictra::VxBitmap MakeBitmap(const Resources::SharedMemoryResource<V2_0::BitmapDrawable>& r);
    // Inside an x-center group: a save and an identity concat under a new name.
    void WriteXCenterChildWrapper(uint32_t id, const std::string& opName);
    void CloseXCenterChildWrapper();

    uint32_t VisitArcPath(const V2_0::ArcPath& arc);
    uint32_t VisitLinePath(const V2_0::LinePath& line);
    uint32_t VisitRectShape(const V2_0::RectShape& rect);
    uint32_t VisitRoundRectShape(const V2_0::RoundRectShape& rect);
    uint32_t VisitBitmapDrawable(const Resources::SharedMemoryResource<V2_0::BitmapDrawable>& r);
    uint32_t VisitStaticText(const V2_0::StaticText& text);
    uint32_t VisitDynamicText(const V2_0::DynamicText& text);
    uint32_t BuildDynamicText(const V2_0::DynamicText& text, DynamicTextParts* parts);
    uint32_t VisitSpriteStringDrawable(const V2_0::SpriteStringDrawable& sprites);
    uint32_t VisitRotationGroup(const V2_0::RotationGroup& group);
    uint32_t VisitTranslationGroup(const V2_0::TranslationGroup& group);

    // Translation groups marked by a custom resource (-1: not marked).
    int VisitSpecialGroup(const V2_0::TranslationGroup& group);
    uint32_t BuildArcText(const V2_0::TranslationGroup& group, const V2_0::CustomResource& custom);
    uint32_t BuildXCenterGroup(const V2_0::TranslationGroup& group);
    uint32_t BuildBackgroundBitmap(const V2_0::TranslationGroup& group);
    uint32_t BuildLayoutAnnotations(const V2_0::TranslationGroup& group);

    ExperimentalXCenterGroupInfo xCenter;
    const Resources& resources;
    std::optional<V1_1::LocaleConfig> locale;
    std::shared_ptr<pictra::VxLayoutBuilder> builder;
    uint16_t nextPropertyId = kFirstPropertyId;
    uint32_t nextOpId = 0;
    std::map<uint32_t, BindingProperty> generatedProperties;
    std::map<uint32_t, std::string> namedOps;
    std::set<uint32_t> visiting;
};

// A text copied into a fixed field without a terminating zero; false (after
// "string field %s exceeds max dst size") when it does not fit.
bool CopyString(const std::string& text, char* destination, size_t capacity, const char* fieldName);

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
