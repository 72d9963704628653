// The visitors of the drawable resources and the two plain groups.

#include <log/log.h>

#include <cmath>

#include "layout/ColorType.h"
#include "layout/PictraLayoutBuilder.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

using pictra::VxBindingType;

namespace {
constexpr uint32_t kBuilt = 0;
// The same failure value that the special groups return for bad input; callers pass it up
// unchanged.
constexpr uint32_t kFailed = 4;
}  // namespace

// Size and start angle must be constant, while sweep and colour may be bound. With everything
// constant the arc is drawn straight on the canvas; otherwise it is written as a named operation,
// since a binding finds its target by name. The other shape visitors follow the same split.
uint32_t PictraLayoutBuilder::VisitArcPath(const V2_0::ArcPath& arc) {
    if (!CheckVisibility(arc.visibility)) return kFailed;
    auto width = resources.GetConstBindingFloat(arc.width);
    auto height = resources.GetConstBindingFloat(arc.height);
    auto start = resources.GetConstBindingFloat(arc.startAngle);
    if (!width || !height || !start) {
        ALOGE("Error building resource %u: unimplemented binding", arc.id);
        return kFailed;
    }
    auto sweep = resources.GetConstBindingFloat(arc.sweepAngle);
    auto [paint, colorBound] = ShapeParamToPaint(arc.shape, arc.endCap);
    const pictra::VxRect rect = pictra::VxRect::MakeWH(*width, *height);
    if (sweep && !colorBound) {
        builder->getCanvas()->drawArc(rect, *start, *sweep, false, paint);
        return kBuilt;
    }
    const std::string name = NextOpName();
    // Short-circuiting creates a binding only for the values that are not constant; a constant
    // sweep with a bound colour adds just the colour binding.
    if ((!sweep && !AddBinding(name, arc.sweepAngle, VxBindingType::kSweep)) ||
        (colorBound && !AddBinding(name, arc.shape.color, VxBindingType::kColor))) {
        ALOGE("Error building resource %u: failed to create binding", arc.id);
        return kFailed;
    }
    // A bound sweep is written as 0 here, and its value comes from the binding under the same
    // name.
    builder->writeArc(rect, *start, sweep.value_or(0), false, paint, name);
    return kBuilt;
}

// Draws from the origin to a constant end point, so placement comes from the enclosing groups.
// Only the colour may be bound.
uint32_t PictraLayoutBuilder::VisitLinePath(const V2_0::LinePath& line) {
    if (!CheckVisibility(line.visibility)) return kFailed;
    auto endX = resources.GetConstBindingFloat(line.endX);
    auto endY = resources.GetConstBindingFloat(line.endY);
    if (!endX || !endY) {
        ALOGE("Error building resource %u: unimplemented binding", line.id);
        return kFailed;
    }
    auto [paint, colorBound] = ShapeParamToPaint(line.shape, line.endCap);
    if (!colorBound) {
        builder->getCanvas()->drawLine(0, 0, *endX, *endY, paint);
        return kBuilt;
    }
    const std::string name = NextOpName();
    if (!AddBinding(name, line.shape.color, VxBindingType::kColor)) {
        ALOGE("Error building resource %u: failed to create color binding", line.id);
        return kFailed;
    }
    builder->writeLine(0, 0, *endX, *endY, paint, name);
    return kBuilt;
}

// The one shape whose width and height may both be bound. A constant width of 40 with a bound
// height gives a 40 by 0 box plus a height binding.
uint32_t PictraLayoutBuilder::VisitRectShape(const V2_0::RectShape& rect) {
    if (!CheckVisibility(rect.visibility)) return kFailed;
    auto width = resources.GetConstBindingFloat(rect.width);
    auto height = resources.GetConstBindingFloat(rect.height);
    auto [paint, colorBound] = ShapeParamToPaint(rect.shape, V2_0::EndCapStyle::BUTT);
    const pictra::VxRect box = pictra::VxRect::MakeWH(width.value_or(0), height.value_or(0));
    if (width && height && !colorBound) {
        builder->getCanvas()->drawRect(box, paint);
        return kBuilt;
    }
    const std::string name = NextOpName();
    if ((!width && !AddBinding(name, rect.width, VxBindingType::kWidth)) ||
        (!height && !AddBinding(name, rect.height, VxBindingType::kHeight)) ||
        (colorBound && !AddBinding(name, rect.shape.color, VxBindingType::kColor))) {
        ALOGE("Error building resource %u: failed to create binding", rect.id);
        return kFailed;
    }
    builder->writeRect(box, paint, name);
    return kBuilt;
}

// Unlike the plain rectangle, size and corner radius must be constant here; only the colour can be
// bound. The one radius serves both axes.
uint32_t PictraLayoutBuilder::VisitRoundRectShape(const V2_0::RoundRectShape& rect) {
    if (!CheckVisibility(rect.visibility)) return kFailed;
    auto width = resources.GetConstBindingFloat(rect.width);
    auto height = resources.GetConstBindingFloat(rect.height);
    auto radius = resources.GetConstBindingFloat(rect.cornerRadius);
    if (!width || !height || !radius) {
        ALOGE("Error building resource %u: unimplemented binding", rect.id);
        return kFailed;
    }
    auto [paint, colorBound] = ShapeParamToPaint(rect.shape, V2_0::EndCapStyle::BUTT);
    const pictra::VxRect box = pictra::VxRect::MakeWH(*width, *height);
    if (!colorBound) {
        builder->getCanvas()->drawRoundRect(box, *radius, *radius, paint);
        return kBuilt;
    }
    const std::string name = NextOpName();
    if (!AddBinding(name, rect.shape.color, VxBindingType::kColor)) {
        ALOGE("Error building resource %u: failed to create binding", rect.id);
        return kFailed;
    }
    builder->writeRoundRect(box, *radius, *radius, paint, name);
    return kBuilt;
}

// Builds a descriptor over the resource's shared memory without copying pixels, so the resource
// must outlive every use of the bitmap. Width and height are narrowed to 16 bits and must fit in
// them.
pictra::VxBitmap PictraLayoutBuilder::MakeBitmap(
    const Resources::SharedMemoryResource<V2_0::BitmapDrawable>& r) {
    const V2_0::Bitmap& b = r.record.bitmap;
    return {r.memory->address,
            b.rowBytes,
            static_cast<uint16_t>(b.width),
            static_cast<uint16_t>(b.height),
            DrawableColorType(b.format),
            r.record.id};
}

// Opens a saved canvas state with a named concat around one child of a centred row. The concat
// starts with a default matrix, and BuildXCenterGroup later binds its x translation by concatName
// and measures the child by opName. Each call must be matched by CloseXCenterChildWrapper after
// the child is drawn.
void PictraLayoutBuilder::WriteXCenterChildWrapper(uint32_t id, const std::string& opName) {
    const std::string concatName = NextOpName();
    builder->getCanvas()->save();
    builder->writeConcat(pictra::VxMatrix(), concatName);
    xCenter.infos.push_back({id, opName, concatName});
}

void PictraLayoutBuilder::CloseXCenterChildWrapper() { builder->getCanvas()->restore(); }

uint32_t PictraLayoutBuilder::VisitBitmapDrawable(
    const Resources::SharedMemoryResource<V2_0::BitmapDrawable>& r) {
    const V2_0::BitmapDrawable& drawable = r.record;
    if (!CheckVisibility(drawable.visibility)) return kFailed;
    pictra::VxPaint paint;
    // Clears this group of flag bits before setting the image flag, leaving the paint's other
    // default flags as they are.
    paint.flags = (paint.flags & ~0x3c0u) | pictra::kVxImageOrText;
    if (drawable.dither) paint.flags |= pictra::kVxDither;
    auto color = ConstColor(drawable.color);
    paint.color = color.value_or(0);
    const pictra::VxBitmap bitmap = MakeBitmap(r);
    // Inside a centred row even a constant-colour bitmap needs a name, because the row's
    // expressions measure it by name.
    if (color && !xCenter.active) {
        builder->getCanvas()->drawBitmap(bitmap, 0, 0, paint);
        return kBuilt;
    }
    const std::string name = NextOpName();
    if (xCenter.active) WriteXCenterChildWrapper(drawable.id, name);
    if (!AddBinding(name, drawable.color, VxBindingType::kColor)) {
        ALOGE("Error building resource %u: failed to create binding", drawable.id);
        return kFailed;
    }
    builder->writeBitmap(bitmap, paint, name);
    if (xCenter.active) CloseXCenterChildWrapper();
    return kBuilt;
}

// Checks the glyph data, builds a positioned text blob and draws it, under a name only when
// something has to refer to it. An empty text fails, since it has no positions.
uint32_t PictraLayoutBuilder::VisitStaticText(const V2_0::StaticText& text) {
    if (!CheckVisibility(text.visibility)) return kFailed;
    pictra::VxPaint paint;
    paint.flags |= pictra::kVxImageOrText | pictra::kVxAntiAlias;
    auto color = ConstColor(text.color);
    paint.color = color.value_or(0);

    const size_t count = text.glyphIds.size();
    bool blobOk = true;
    // Positions are x, y pairs, so exactly two numbers are needed per glyph: 3 glyphs take 6
    // positions.
    if (text.positions.size() == 0 || text.positions.size() % 2 != 0 ||
        text.positions.size() != 2 * count) {
        ALOGE("Error building layout: text resource %u has invalid position data", text.id);
        blobOk = false;
    }
    std::vector<uint16_t> glyphs;
    for (size_t i = 0; blobOk && i < count; ++i) {
        // Glyph ids are stored in 16 bits, so 65535 is the largest accepted; 65536 would wrap to
        // 0. A bad id also ends the loop through blobOk.
        if (text.glyphIds[i] >= 0x10000) {
            ALOGE("Error building layout: text resource %u has invalid glyph id %u", text.id,
                  text.glyphIds[i]);
            blobOk = false;
        }
        glyphs.push_back(static_cast<uint16_t>(text.glyphIds[i]));
    }
    if (!blobOk) {
        ALOGE("Error building resource %u: text blob creation failed", text.id);
        return kFailed;
    }
    auto font = FontParamToFont(text.font);
    if (!font) {
        ALOGE("Error building resource %u: font creation failed", text.id);
        return kFailed;
    }
    std::vector<pictra::VxPoint> points(count);
    // Glyph 1 takes positions 2 and 3. The size check above keeps these indices in range.
    for (size_t i = 0; i < count; ++i)
        points[i] = {text.positions[2 * i], text.positions[2 * i + 1]};
    auto blob = pictra::VxTextBlob::MakeFromPosText(glyphs.data(), count, points.data(), *font);

    // The unnamed path needs three things: a constant colour, no binding that refers to this text,
    // and no centred row around it.
    if (color && !resources.IsReferencedInBinding(text.id) && !xCenter.active) {
        builder->getCanvas()->drawTextBlob(blob, 0, 0, paint);
        return kBuilt;
    }
    const std::string name = NextOpName();
    if (xCenter.active) WriteXCenterChildWrapper(text.id, name);
    if (!color && !AddBinding(name, text.color, VxBindingType::kColor)) {
        ALOGE("Error building resource %u: failed to create color binding", text.id);
        return kFailed;
    }
    builder->getCanvas()->drawTextBlob(blob, 0, 0, paint);
    // drawTextBlob takes no name, so the name is attached afterwards to the last operation. No
    // other operation may be written between the draw and this call.
    builder->processId(name, builder->lastOp());
    namedOps[text.id] = name;
    if (xCenter.active) CloseXCenterChildWrapper();
    return kBuilt;
}

// Prepares a number text for both VisitDynamicText and BuildArcText: paint, font, name and
// bindings, but no draw call. parts is filled only on success, and the caller must draw with
// parts.name, since the bindings written here refer to it.
uint32_t PictraLayoutBuilder::BuildDynamicText(const V2_0::DynamicText& text,
                                               DynamicTextParts* parts) {
    pictra::VxPaint paint;
    paint.flags |= pictra::kVxImageOrText | pictra::kVxAntiAlias;
    auto color = ConstColor(text.color);
    paint.color = color.value_or(0);
    // Style 1 outlines the glyphs with the given stroke width; other styles keep the default paint
    // style, and the width is ignored.
    if (text.style == 1) {
        paint.flags |= pictra::kVxStroke;
        paint.strokeWidth = text.strokeWidth;
    }
    auto font = FontParamToFont(text.font);
    if (!font) {
        ALOGE("Error building resource %u: font creation failed", text.id);
        return kFailed;
    }
    // The value is a binary operation whose left side names the number format.
    std::optional<V2_0::BindingPtr> source;
    pictra::VxNumberFormat format;
    // The left operand leads to the format resource and the right operand is the value to show. If
    // either lookup fails, source stays empty and the check below ends the build.
    auto binop = resources.GetBindingResource(text.value.resourceId);
    const auto* op = binop ? std::get_if<V2_0::BinaryOperation>(&binop->get()) : nullptr;
    if (op == nullptr) {
        ALOGE("Error building layout: number format binop %u not found", text.value.resourceId);
    } else if (auto nf = resources.GetNumberFormat(op->lhs.resourceId); !nf) {
        ALOGE("Error building layout: number format resource %u not found", op->lhs.resourceId);
    } else {
        source = op->rhs;
        format = {nf->get().zeroPadDigits, nf->get().precision, nf->get().width, nf->get().option};
    }
    if (!source) {
        ALOGE("Error building resource %u: invalid number format", text.id);
        return kFailed;
    }
    const std::string name = NextOpName();
    if (!color && !AddBinding(name, text.color, VxBindingType::kColor)) {
        ALOGE("Error building resource %u: failed to create color binding", text.id);
        return kFailed;
    }
    std::optional<uint16_t> sourceId;
    // Texts that show the same source share one source property but each gets its own target. If
    // the first text receives ids 5 and 6, a second on that source reuses 5 and takes a new id for
    // its formatted text.
    auto existing = generatedProperties.find(source->resourceId);
    if (existing != generatedProperties.end()) {
        sourceId = existing->second.propertyId;
    } else if ((sourceId = NextPropertyId())) {
        generatedProperties.emplace(source->resourceId, BindingProperty{*source, *sourceId});
    }
    std::optional<uint16_t> targetId;
    if (sourceId) targetId = NextPropertyId();
    if (!sourceId || !targetId) {
        ALOGE("Error building resource %u: property id gen failed", text.id);
        return kFailed;
    }
    // The number flows from the source property through the format into the target property, which
    // is then bound as the text of the named operation.
    builder->writeFormattedNumberProperty(*sourceId, *targetId, format);
    builder->writeBinding({name, *targetId, VxBindingType::kText});
    if (resources.IsReferencedInBinding(text.id)) namedOps[text.id] = name;
    *parts = {paint, *font, name};
    return kBuilt;
}

uint32_t PictraLayoutBuilder::VisitDynamicText(const V2_0::DynamicText& text) {
    if (!CheckVisibility(text.visibility)) return kFailed;
    DynamicTextParts parts;
    const uint32_t result = BuildDynamicText(text, &parts);
    if (result != kBuilt) return result;
    if (xCenter.active) WriteXCenterChildWrapper(text.id, parts.name);
    // No characters are passed, because the text comes from the kText binding that
    // BuildDynamicText wrote. The row wrapper has to be opened before this call so that its matrix
    // applies to the text.
    builder->drawDynamicText(nullptr, 0, 0, parts.font, parts.paint, 32, parts.name);
    if (xCenter.active) CloseXCenterChildWrapper();
    return kBuilt;
}

// Draws a row of sprites whose glyph ids may each be constant or bound. Bound slots stay 0 in the
// array and are listed with their index and property id: for 7, a bound glyph and 9, the array is
// 7, 0, 9 and the list has one entry for index 1.
uint32_t PictraLayoutBuilder::VisitSpriteStringDrawable(const V2_0::SpriteStringDrawable& sprites) {
    if (!CheckVisibility(sprites.visibility)) return kFailed;
    std::vector<uint16_t> glyphs(sprites.glyphs.size());
    std::vector<pictra::VxBitmapTextGlyphBinding> bound;
    std::vector<V2_0::BindingPtr> boundPtrs;
    for (size_t i = 0; i < sprites.glyphs.size(); ++i) {
        // Only bound glyphs are looked up as properties, and only once named.
        auto constant = resources.GetConstBindingUint32(sprites.glyphs[i]);
        if (constant) {
            glyphs[i] = static_cast<uint16_t>(*constant);
            continue;
        }
        auto property = GetOrCreateProperty(sprites.glyphs[i]);
        if (!property) {
            ALOGE("Error adding glyphID binding: failed to get property");
            return kFailed;
        }
        bound.push_back({static_cast<uint32_t>(i), property->propertyId});
    }
    auto typeface = resources.GetBitmapTypeface(sprites.glyphSpritesId);
    if (!typeface) {
        ALOGE("Error constructing sprite string: sprite resource id %u not found",
              sprites.glyphSpritesId);
        return kFailed;
    }
    pictra::VxPaint paint;
    auto color = ConstColor(sprites.color);
    paint.color = color.value_or(0);
    // Only when the colour and all glyphs are constant can the operation go without a name.
    if (color && bound.empty()) {
        builder->drawBitmapText(glyphs.data(), glyphs.size(), 0, 0, typeface->get(), paint);
        return kBuilt;
    }
    const std::string name = NextOpName();
    if (!color && !AddBinding(name, sprites.color, VxBindingType::kColor)) {
        ALOGE("Error building resource %u: failed to create binding", sprites.id);
        return kFailed;
    }
    if (!bound.empty()) builder->writeBitmapTextBinding(name, bound);
    const size_t op =
        builder->drawBitmapText(glyphs.data(), glyphs.size(), 0, 0, typeface->get(), paint);
    // drawBitmapText returns the index of the operation it wrote, and this ties that operation to
    // the name used by the bindings above.
    builder->processId(name, op);
    return kBuilt;
}

// Rotates the children about a pivot. With all three inputs constant the matrix is computed here;
// if one is bound, the same matrix is written as expressions on a named concat.
uint32_t PictraLayoutBuilder::VisitRotationGroup(const V2_0::RotationGroup& group) {
    if (!CheckVisibility(group.visibility)) return kFailed;
    builder->getCanvas()->save();
    auto px = resources.GetConstBindingFloat(group.pivotX);
    auto py = resources.GetConstBindingFloat(group.pivotY);
    auto rot = resources.GetConstBindingFloat(group.rotation);
    if (px && py && rot) {
        // Degrees to radians, the factor being pi / 180.
        const float a = *rot * 0.017453292f;
        float c = std::cos(a), s = std::sin(a);
        // Values below 1/4096 are snapped to exact zero, because the cosine of 90 degrees in float
        // is a tiny non-zero number that would leave a slight skew or scale in the matrix.
        if (std::fabs(c) < 0.00024414063f) c = 0;
        if (std::fabs(s) < 0.00024414063f) s = 0;
        // The translation keeps the pivot in place. For 90 degrees about (10, 20), c is 0 and s is
        // 1, so it is (30, 10), and the point (10, 20) maps to 10 - 10 - 20 + 30 = 10 and 10 + 10
        // = 20.
        builder->getCanvas()->concat(pictra::VxMatrix::MakeAll(c, -s, *px * (1 - c) + *py * s, s, c,
                                                               *py * (1 - c) - *px * s, 0, 0, 1));
    } else {
        const std::string name = NextOpName();
        // Each input becomes text for the expressions, whether it is constant or bound, so the
        // formulas below need only one form.
        auto Px = GetOrCreatePropertyExprString(px, group.pivotX);
        auto Py = GetOrCreatePropertyExprString(py, group.pivotY);
        auto Rot = GetOrCreatePropertyExprString(rot, group.rotation);
        if (!Px || !Py || !Rot) {
            ALOGE("Error building resource %u: failed to create expr string", group.id);
            return kFailed;
        }
        const std::string ang = *Rot + "*PI/180.0";
        const std::string co = "cos(" + ang + ")";
        const std::string si = "sin(" + ang + ")";
        // The same six matrix terms as in the constant case, one expression each. All are bound
        // even if just one input varies, since both translation terms mix pivot and angle.
        const std::pair<std::string, VxBindingType> entries[] = {
            {co, VxBindingType::kScaleX},
            {"-" + si, VxBindingType::kSkewX},
            {*Py + "*" + si + "+" + *Px + "*(1-" + co + ")", VxBindingType::kTransX},
            {co, VxBindingType::kScaleY},
            {si, VxBindingType::kSkewY},
            {*Px + "*-" + si + "+" + *Py + "*(1-" + co + ")", VxBindingType::kTransY},
        };
        for (const auto& [expression, type] : entries) {
            if (!AddCustomExprBinding(name, expression, type)) {
                ALOGE("Error building resource %u: failed to create rotation binding", group.id);
                return kFailed;
            }
        }
        // The constants baked in, 0 for what is bound.
        float m[6] = {1, 0, 0, 0, 1, 0};
        if (rot) {
            const float a = *rot * 0.017453292f;
            m[0] = m[4] = std::cos(a);
            m[1] = -std::sin(a);
            m[3] = std::sin(a);
        } else {
            m[0] = m[1] = m[3] = m[4] = 0;
        }
        builder->writeConcat(pictra::VxMatrix::MakeAll(m[0], m[1], m[2], m[3], m[4], m[5], 0, 0, 1),
                             name);
    }
    const uint32_t result = VisitChildren(group.id, group.children);
    // Restored whether or not a child failed, so the rotation does not reach the siblings that
    // follow.
    builder->getCanvas()->restore();
    return result;
}

// Marker groups are diverted first, before the offsets are read as a translation. An ordinary
// group shifts its children by a constant translation or by a named concat with bound offsets.
uint32_t PictraLayoutBuilder::VisitTranslationGroup(const V2_0::TranslationGroup& group) {
    if (!CheckVisibility(group.visibility)) return kFailed;
    const int special = VisitSpecialGroup(group);
    if (special >= 0) return static_cast<uint32_t>(special);
    auto x = resources.GetConstBindingFloat(group.offsetX);
    auto y = resources.GetConstBindingFloat(group.offsetY);
    // A zero offset needs no matrix, so save, translate and restore are all left out of the
    // layout.
    if (x && y && *x == 0 && *y == 0) return VisitChildren(group.id, group.children);
    builder->getCanvas()->save();
    if (x && y) {
        builder->getCanvas()->translate(*x, *y);
    } else {
        const std::string name = NextOpName();
        if (!x && !AddBinding(name, group.offsetX, VxBindingType::kTransX)) {
            ALOGE("Error building resource %u: failed to create offsetX binding", group.id);
            return kFailed;
        }
        if (!y && !AddBinding(name, group.offsetY, VxBindingType::kTransY)) {
            ALOGE("Error building resource %u: failed to create offsetY binding", group.id);
            return kFailed;
        }
        // Constant and bound axes can be mixed: a constant x of 12 with a bound y writes a
        // translation of (12, 0), and the kTransY binding supplies the y part.
        builder->writeConcat(pictra::VxMatrix::MakeTrans(x.value_or(0), y.value_or(0)), name);
    }
    const uint32_t result = VisitChildren(group.id, group.children);
    builder->getCanvas()->restore();
    return result;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
