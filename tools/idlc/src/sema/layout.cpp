/*
 * Computes sizes, alignments and field offsets of types, and finds the members that carry child
 * buffers. Of() and OfDecl() call each other down through nested records, with finished records
 * kept in a cache. Named types are followed through their bound declaration, so names must be
 * resolved before any layout is asked for.
 */
#include "sema/layout.h"

#include <algorithm>

namespace idlc::sema {

// Rounds up to a multiple of `align`, which must not be zero: 13 with 8 gives 20 / 8 * 8 = 16.
uint64_t AlignUp(uint64_t value, uint64_t align) { return (value + align - 1) / align * align; }

namespace {

TypeLayout BuiltinLayout(ast::Builtin b) {
    switch (b) {
        case ast::Builtin::kBool:
        case ast::Builtin::kInt8:
        case ast::Builtin::kUint8:
            return {1, 1};
        case ast::Builtin::kInt16:
        case ast::Builtin::kUint16:
        case ast::Builtin::kChar16:
            return {2, 2};
        case ast::Builtin::kInt32:
        case ast::Builtin::kUint32:
        case ast::Builtin::kFloat:
            return {4, 4};
        case ast::Builtin::kInt64:
        case ast::Builtin::kUint64:
        case ast::Builtin::kDouble:
            return {8, 8};
        case ast::Builtin::kString:
        case ast::Builtin::kHandle:
            return {16, 8};
        case ast::Builtin::kMemory:
            return {40, 8};
    }
    // Reached only for a value outside the cases; alignment 1 keeps AlignUp from dividing by zero.
    return {0, 1};
}

}  // namespace

TypeLayout Layouts::Of(const ast::TypeRef& type) {
    switch (type.kind) {
        case ast::TypeRef::Kind::kBuiltin:
            return BuiltinLayout(type.builtin);
        case ast::TypeRef::Kind::kVec:
            // The element type is not visited, so a struct may hold a vec of itself.
            return {16, 8};
        case ast::TypeRef::Kind::kArray: {
            TypeLayout e = Of(*type.element);
            // Elements need no padding between them, because each element size is already a
            // multiple of its alignment.
            return {e.size * type.arrayCount, e.align};
        }
        case ast::TypeRef::Kind::kNamed:
            return OfDecl(*type.decl).type;
    }
    return {};
}

// The returned reference stays valid while more records are added, as std::map does not move its
// entries. A declaration must not change after its first use here, since the cached result is not
// computed again.
const RecordLayout& Layouts::OfDecl(const ast::Decl& decl) {
    auto it = cache_.find(&decl);
    if (it != cache_.end()) return it->second;
    RecordLayout r;
    switch (decl.kind) {
        case ast::Decl::Kind::kEnum:
            r.type = Of(decl.underlying);
            break;
        case ast::Decl::Kind::kInterface:
            // An interface reference is a binder object: 16 bytes like a handle.
            r.type = {16, 8};
            break;
        case ast::Decl::Kind::kStruct: {
            uint64_t offset = 0;
            // For uint8_t, uint32_t, uint8_t the offsets are 0, 4 and 8; the end at 9 is rounded
            // up to size 12.
            for (const ast::Field& f : decl.fields) {
                TypeLayout t = Of(f.type);
                offset = AlignUp(offset, t.align);
                r.offsets.push_back(offset);
                offset += t.size;
                r.type.align = std::max(r.type.align, t.align);
            }
            // An empty struct still takes one byte.
            r.type.size = AlignUp(std::max<uint64_t>(offset, 1), r.type.align);
            break;
        }
        case ast::Decl::Kind::kSafeUnion: {
            // Size and alignment may come from different members: uint8_t[12] beside uint64_t
            // gives 12 and 8, so members start at 8 and the size is 20 rounded up to 24.
            TypeLayout widest{0, 1};
            for (const ast::Field& f : decl.fields) {
                TypeLayout t = Of(f.type);
                widest.size = std::max(widest.size, t.size);
                widest.align = std::max(widest.align, t.align);
            }
            r.memberOffset = AlignUp(1, widest.align);
            r.offsets.assign(decl.fields.size(), r.memberOffset);
            r.type.align = widest.align;
            r.type.size = AlignUp(r.memberOffset + widest.size, widest.align);
            break;
        }
    }
    return cache_.emplace(&decl, r).first->second;
}

bool Layouts::HasChildren(const ast::TypeRef& type) {
    switch (type.kind) {
        case ast::TypeRef::Kind::kBuiltin:
            return type.builtin == ast::Builtin::kString || type.builtin == ast::Builtin::kMemory ||
                   type.builtin == ast::Builtin::kHandle;
        case ast::TypeRef::Kind::kVec:
            return true;
        case ast::TypeRef::Kind::kArray:
            return HasChildren(*type.element);
        case ast::TypeRef::Kind::kNamed:
            return HasChildren(*type.decl);
    }
    return false;
}

// A safe union counts as soon as one possible member has children, whichever is set at run time.
bool Layouts::HasChildren(const ast::Decl& decl) {
    if (decl.kind == ast::Decl::Kind::kEnum) return false;
    if (decl.kind == ast::Decl::Kind::kInterface) return true;
    for (const ast::Field& f : decl.fields) {
        if (HasChildren(f.type)) return true;
    }
    return false;
}

std::vector<ChildSlot> Layouts::Children(const ast::Decl& decl) {
    std::vector<ChildSlot> out;
    Collect(decl, 0, "", out);
    return out;
}

// Goes depth first in field order, adding up offsets and names. With a string `text` at 0 and a
// struct `bitmap` at 16 whose `memory` is at 8, it lists "text" at 0 and "bitmap.memory" at 24.
void Layouts::Collect(const ast::Decl& decl, uint64_t base, const std::string& prefix,
                      std::vector<ChildSlot>& out) {
    if (decl.kind != ast::Decl::Kind::kStruct) return;
    const RecordLayout& r = OfDecl(decl);
    for (size_t i = 0; i < decl.fields.size(); ++i) {
        const ast::TypeRef& t = decl.fields[i].type;
        uint64_t at = base + r.offsets[i];
        std::string path = prefix + decl.fields[i].name;
        if (t.kind == ast::TypeRef::Kind::kVec) {
            out.push_back({ChildSlot::Kind::kVector, at, path});
        } else if (t.kind == ast::TypeRef::Kind::kBuiltin) {
            if (t.builtin == ast::Builtin::kString)
                out.push_back({ChildSlot::Kind::kString, at, path});
            if (t.builtin == ast::Builtin::kMemory)
                out.push_back({ChildSlot::Kind::kMemory, at, path});
            if (t.builtin == ast::Builtin::kHandle)
                out.push_back({ChildSlot::Kind::kHandle, at, path});
        } else if (t.kind == ast::TypeRef::Kind::kNamed) {
            Collect(*t.decl, at, path + ".", out);
        }
    }
}

}  // namespace idlc::sema
