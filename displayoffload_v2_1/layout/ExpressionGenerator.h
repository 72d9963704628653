#pragma once

// Writes one expression text per generated property: metrics become {id}
// references, constants numbers, operations operator texts.

#include <pictra/VxLayout.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "layout/PictraLayoutBuilder.h"
#include "layout/Resources.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

class PictraExpressionGenerator {
  public:
    struct ExpressionGeneratorContext {
        std::set<uint32_t> expanding;
    };

    PictraExpressionGenerator(const Resources& resources,
                              const std::map<uint32_t, std::string>& namedOps,
                              std::shared_ptr<pictra::VxLayoutBuilder> builder);

    // 0, or 4 at the first failure.
    uint32_t BuildExpressions(const std::vector<BindingProperty>& properties);
    std::optional<std::string> GenerateExpression(ExpressionGeneratorContext& context,
                                                  const V2_0::BindingPtr& binding);
    static std::string GetExpressionForMetric(const V2_0::OffloadMetric& metric);

  private:
    std::optional<std::string> Expand(ExpressionGeneratorContext& context,
                                      const Resources::BindingResource& resource);

    const Resources& resources;
    const std::map<uint32_t, std::string>& namedOps;
    std::shared_ptr<pictra::VxLayoutBuilder> builder;
};

// BindingType of the interface to the library's property type; 0 when none.
pictra::PropertyType PropertyTypeOf(uint16_t bindingType);

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
