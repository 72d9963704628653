// Translation groups marked by a custom resource as their first child: text
// along a circle, a centred row, a background bitmap, layout annotations.

#include <log/log.h>
#include <pictra/VxCpuSurface.h>

#include <cstring>
#include <new>
#include <vector>

#include "layout/ColorType.h"
#include "layout/PictraLayoutBuilder.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {
namespace {

constexpr const char* kArcText = "experimental-arc-text";
constexpr const char* kXCenterGroup = "corvix.x-center-group";
constexpr const char* kBackgroundBitmap = "background-bitmap";
constexpr const char* kLayoutAnnotations = "layout-annotations";

// Only the presence of the key counts; the value stored under a marker key is not looked at.
bool HasKey(const V2_0::CustomResource& custom, const char* key) {
    for (const auto& pair : custom.pairs) {
        if (pair.key == key) return true;
    }
    return false;
}

// The bytes carry no terminator, so the length comes from the vector.
std::string Text(const hidl_vec<uint8_t>& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Fixed notation with six digits and no exponent, so 1.5 becomes "1.500000". The largest float
// needs 47 characters, which fits the buffer.
std::string SixDecimals(float value) {
    char text[64];
    snprintf(text, sizeof(text), "%f", static_cast<double>(value));
    return text;
}

}  // namespace

// Declared ahead of its definition because BuildBackgroundBitmap passes it to the builder as a
// function pointer.
void RGBAToBGRASwizzle(uint32_t* dst, const uint32_t* src, int count);

// Returns -1 when the group is an ordinary one, which tells VisitTranslationGroup to carry on; any
// other value is the final result of the group, 0 for success. The markers are tested in a fixed
// order, so a resource that holds two of them is handled as the first match.
int PictraLayoutBuilder::VisitSpecialGroup(const V2_0::TranslationGroup& group) {
    if (group.children.size() == 0) return -1;
    auto custom = resources.GetCustomResource(group.children[0]);
    if (!custom) return -1;
    const V2_0::CustomResource& c = custom->get();
    if (HasKey(c, kArcText)) return static_cast<int>(BuildArcText(group, c));
    if (HasKey(c, kXCenterGroup)) return static_cast<int>(BuildXCenterGroup(group));
    if (HasKey(c, kBackgroundBitmap)) return static_cast<int>(BuildBackgroundBitmap(group));
    if (HasKey(c, kLayoutAnnotations)) return static_cast<int>(BuildLayoutAnnotations(group));
    return -1;
}

// Collects the children as text parts and emits them as one circular text operation centred on the
// group's offsets. BuildDynamicText writes each child's bindings but draws nothing, so the
// children appear only through the final call. An error on any child fails the whole group.
uint32_t PictraLayoutBuilder::BuildArcText(const V2_0::TranslationGroup& group,
                                           const V2_0::CustomResource& custom) {
    if (group.children.size() < 2) {
        ALOGE("Error building arc text %u: too few children", group.id);
        return 4;
    }
    auto cx = resources.GetConstBindingFloat(group.offsetX);
    auto cy = resources.GetConstBindingFloat(group.offsetY);
    if (!cx || !cy) {
        ALOGE("Error building arc text %u: non-const center point specified.", group.id);
        return 4;
    }
    std::optional<float> radius, anchor;
    std::optional<uint8_t> alignment;
    std::optional<bool> ccw;
    for (const auto& pair : custom.pairs) {
        const std::string key = pair.key;
        if (key == kArcText) continue;
        if (key == "radius" || key == "anchorDeg") {
            // A value of the wrong size is skipped, which leaves the setting empty and is caught
            // by the completeness check after the loop.
            if (pair.value.size() != 4) continue;
            // The float arrives as four bytes, most significant first: 42 B4 00 00 gives the word
            // 0x42B40000, which is 90.0. memcpy reinterprets the bits without breaking the
            // aliasing rules.
            const uint32_t word = uint32_t(pair.value[0]) << 24 | uint32_t(pair.value[1]) << 16 |
                                  uint32_t(pair.value[2]) << 8 | pair.value[3];
            float f;
            memcpy(&f, &word, 4);
            (key == "radius" ? radius : anchor) = f;
        } else if (key == "alignment") {
            const std::string v = Text(pair.value);
            if (v == "left") {
                alignment = 0;
            } else if (v == "center") {
                alignment = 1;
            } else if (v == "right") {
                alignment = 2;
            } else {
                // An invalid word is only logged here; the setting stays as it was, and if no
                // other pair supplies it the group fails below.
                ALOGE("Error building arc text: invalid alignment '%s'", v.c_str());
            }
        } else if (key == "direction") {
            const std::string v = Text(pair.value);
            if (v == "cw" || v == "ccw") {
                ccw = v == "ccw";
            } else {
                ALOGE("Error building arc text: invalid direction '%s'", v.c_str());
            }
        } else {
            ALOGE("Error building arc text %u: unknown key '%s'", group.id, key.c_str());
            return 4;
        }
    }
    // All four settings are mandatory and have no defaults.
    if (!radius || !anchor || !alignment || !ccw) {
        ALOGE("Error building arc text %u: not all values were specified.", group.id);
        return 4;
    }
    std::vector<pictra::TextOpInfo> infos;
    // Child 0 is the marker resource itself, so the texts start at 1.
    for (size_t i = 1; i < group.children.size(); ++i) {
        const uint32_t id = group.children[i];
        auto child = resources.GetLayoutResource(id);
        if (!child) {
            ALOGE("Error building arc text %u: child resource %u not found.", group.id, id);
            return 4;
        }
        const auto* text = std::get_if<V2_0::DynamicText>(&child->get());
        if (text == nullptr) {
            ALOGE("Error building arc text %u: unsupported child %u", group.id, id);
            return 4;
        }
        DynamicTextParts parts;
        if (BuildDynamicText(*text, &parts) != 0) {
            ALOGE("Error building arc text %u: visit child %u failed", group.id, id);
            return 4;
        }
        infos.push_back(
            pictra::TextOpInfo::MakeSimpleText(parts.font, parts.paint, 32, parts.name));
    }
    builder->writeCircularText(infos.data(), infos.size(),
                               {*cx, *cy, *radius, *anchor, *ccw, *alignment, 0});
    return 0;
}

// Centres a row of children on the group's x offset, using widths known only when the expressions
// are evaluated. Children are first written inside named concat operations, then bound to
// expressions over measureWidth. For x = 200 and widths 50 and 30, the row starts at 200 - (50 +
// 30) / 2 = 160 and the second child is shifted by a further 50.
uint32_t PictraLayoutBuilder::BuildXCenterGroup(const V2_0::TranslationGroup& group) {
    if (group.children.size() < 2) {
        ALOGE("Error building x-center-group %u: too few children", group.id);
        return 4;
    }
    // xCenter is a single state shared by the visitors, so an inner group would mix its children
    // into the outer row.
    if (xCenter.active) {
        ALOGE("Error building x-center-group %u: nested x-center-group not supported", group.id);
        return 4;
    }
    auto x = resources.GetConstBindingFloat(group.offsetX);
    auto y = resources.GetConstBindingFloat(group.offsetY);
    if (!x || !y) {
        ALOGE("Error building x-center-group %u: offset not constant", group.id);
        return 4;
    }
    const std::string groupName = NextOpName();
    builder->getCanvas()->save();
    // Only y is fixed in the matrix; x is bound under groupName once all children are known.
    builder->writeConcat(pictra::VxMatrix::MakeTrans(0, *y), groupName);
    // From here the bitmap and text visitors wrap their operation and record its names in
    // xCenter.infos.
    xCenter.active = true;
    for (size_t i = 1; i < group.children.size(); ++i) {
        const uint32_t id = group.children[i];
        auto child = resources.GetLayoutResource(id);
        if (!child) {
            ALOGE("Error building x-center-group %u: child resource %u not found.", group.id, id);
            // A missing child is logged and left out of the row, unlike in arc text, where it
            // fails the group.
            continue;
        }
        const uint32_t result = Visit(child->get());
        if (result != 0) {
            xCenter = {};
            return result;
        }
    }
    builder->getCanvas()->restore();
    std::string widths;
    // widths holds the sum of all earlier children when a child is bound. The first child needs no
    // binding because its shift is zero; the third gets the widths of the first and second joined
    // by a plus.
    for (const auto& info : xCenter.infos) {
        if (!widths.empty()) {
            if (!AddCustomExprBinding(info.concatOpName, widths, pictra::VxBindingType::kTransX)) {
                ALOGE("Error building x-center-group %u: failed to add op matrix binding.",
                      group.id);
                xCenter = {};
                return 4;
            }
            widths += "+";
        }
        widths += "measureWidth(\"" + info.opName + "\")";
    }
    // The state must be cleared on every way out, or later drawables would still be wrapped and
    // the next centred group would be refused as nested.
    xCenter = {};
    if (!AddCustomExprBinding(groupName, SixDecimals(*x) + "-(" + widths + ")/2",
                              pictra::VxBindingType::kTransX)) {
        ALOGE("Error building x-center-group %u: failed to add overall matrix binding.", group.id);
        return 4;
    }
    return 0;
}

// Uses only the second child, which must be a bitmap drawable. An untransformed bitmap goes to the
// builder as it is; otherwise it is redrawn through the current canvas matrix into a temporary
// buffer first. Results are 4 for a bad child, 2 for an unsupported format and 3 when memory runs
// out.
uint32_t PictraLayoutBuilder::BuildBackgroundBitmap(const V2_0::TranslationGroup& group) {
    if (group.children.size() < 2) {
        ALOGE("Error getting bitmap: %u: child resource %u not found.", group.id, 0u);
        return 4;
    }
    const uint32_t id = group.children[1];
    auto child = resources.GetLayoutResource(id);
    if (!child) {
        ALOGE("Error getting bitmap: %u: child resource %u not found.", group.id, id);
        return 4;
    }
    const auto* drawable =
        std::get_if<Resources::SharedMemoryResource<V2_0::BitmapDrawable>>(&child->get());
    if (drawable == nullptr) {
        ALOGE("Error background bitmap %u: unsupported child %u", group.id, id);
        return 4;
    }
    const pictra::VxBitmap bitmap = MakeBitmap(*drawable);
    const pictra::VxMatrix& matrix = builder->getCanvas()->getTotalMatrix();
    if (matrix.isIdentity()) {
        builder->drawBackgroundBitmap(bitmap, RGBAToBGRASwizzle);
        return 0;
    }
    if (bitmap.colorType == pictra::kVxAlpha8) {
        ALOGE("Transformed A8 background bitmap is not supported");
        return 2;
    }
    const size_t size = size_t{bitmap.rowBytes} * bitmap.height;
    // The buffer is zeroed, so pixels the transformed bitmap does not cover stay zero. At least
    // one byte is requested, and nothrow turns an allocation failure into a null that is checked.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size == 0 ? 1 : size]());
    if (buffer == nullptr) {
        ALOGE("Unable to allocate buffer for transformed background bitmap");
        return 3;
    }
    pictra::VxCanvasStateStorage state(1);
    // The surface has the size and format of the source, so whatever the matrix moves outside
    // those bounds is cut off.
    pictra::VxCpuSurface surface({bitmap.width, bitmap.height, bitmap.colorType}, bitmap.rowBytes,
                                 &state, buffer.get());
    surface.getCanvas()->setMatrix(matrix);
    surface.getCanvas()->drawBitmap(bitmap, 0, 0, pictra::VxPaint());
    // Copies the descriptor only and points it at the redrawn pixels. The buffer is freed on
    // return, so that address must not be used after this method ends.
    pictra::VxBitmap transformed = bitmap;
    transformed.address = buffer.get();
    builder->drawBackgroundBitmap(transformed, RGBAToBGRASwizzle);
    return 0;
}

uint32_t PictraLayoutBuilder::BuildLayoutAnnotations(const V2_0::TranslationGroup& group) {
    // Dereferenced without a check because VisitSpecialGroup has already found a custom resource
    // under this child.
    auto custom = resources.GetCustomResource(group.children[0]);
    for (const auto& pair : custom->get().pairs) {
        const std::string key = pair.key;
        // The marker pair only identifies the group and is not written to the layout.
        if (key == kLayoutAnnotations) continue;
        const std::string value = Text(pair.value);
        builder->writeKeyValuePair(key, value);
        ALOGD("Wrote layout KV annotation '%s': '%s'", key.c_str(), value.c_str());
    }
    return 0;
}

// The library's swizzle, handed to it for background bitmaps.
void RGBAToBGRASwizzle(uint32_t* dst, const uint32_t* src, int count) {
    pictra::VxOpts::RGBA_to_BGRA(dst, src, count);
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
