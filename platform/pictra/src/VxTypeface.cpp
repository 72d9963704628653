/*
 * Checks font bytes with FreeType, keeps a few facts about them, and builds text blobs from placed
 * glyphs. FreeType's library and face exist only during the load.
 */
#include <ft2build.h>
#include FT_FREETYPE_H

#include "pictra/VxTypeface.h"

namespace pictra {

std::unique_ptr<VxTypeface> VxTypeface::MakeFromTTF(const uint8_t* bytes, size_t length,
                                                    uint32_t resourceId) {
    if (bytes == nullptr || length == 0) return nullptr;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    FT_Face face = nullptr;
    std::unique_ptr<VxTypeface> typeface;
    if (FT_New_Memory_Face(library, bytes, static_cast<FT_Long>(length), 0, &face) == 0) {
        // Faces without outlines, such as pure bitmap fonts, are refused and give null.
        if (face->face_flags & FT_FACE_FLAG_SCALABLE) {
            typeface.reset(new VxTypeface());
            // Borrows the caller's bytes without copying, so they must outlive the typeface.
            typeface->data_ = bytes;
            typeface->length_ = length;
            typeface->resourceId_ = resourceId;
            typeface->glyphCount_ = static_cast<int>(face->num_glyphs);
            // The name belongs to the face, so it has to be taken before FT_Done_Face.
            if (face->family_name != nullptr) typeface->familyName_ = face->family_name;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return typeface;
}

std::unique_ptr<VxTypeface> VxTypeface::MakeNull() {
    return std::unique_ptr<VxTypeface>(new VxTypeface());
}

std::shared_ptr<VxTextBlob> VxTextBlob::MakeFromPosText(const uint16_t* glyphs, size_t count,
                                                        const VxPoint* positions,
                                                        const VxFont& font) {
    auto blob = std::make_shared<VxTextBlob>();
    // Both arrays must hold count entries, as glyph i is placed at position i.
    blob->glyphs_.assign(glyphs, glyphs + count);
    blob->positions_.assign(positions, positions + count);
    blob->font_ = font;
    return blob;
}

}  // namespace pictra
