#pragma once

// Wire layout of records: little-endian, 32-bit ARM, natural alignment. A
// record is aligned to its widest member and its size rounded up to that;
// strings and vectors take 16 bytes (aligned 8), memory 40, handles 16. A safe
// union is a one-byte discriminator at 0 and its members at the first offset
// that suits every member.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ast/ast.h"

namespace idlc::sema {

struct TypeLayout {
    uint64_t size = 0;
    uint64_t align = 1;
};

struct RecordLayout {
    TypeLayout type;
    std::vector<uint64_t> offsets;  // struct: one per field; union: members' common offset
    uint64_t memberOffset = 0;      // safe union only
};

// One child buffer (or runtime child routine) a record carries, found by
// walking its members: the offset is from the start of the outermost record.
struct ChildSlot {
    enum class Kind { kString, kVector, kMemory, kHandle };
    Kind kind;
    uint64_t offset;
    std::string path;  // "text", "bitmap.memory"
};

class Layouts {
  public:
    TypeLayout Of(const ast::TypeRef& type);
    const RecordLayout& OfDecl(const ast::Decl& decl);

    // Whether values of the type carry child buffers on the wire.
    bool HasChildren(const ast::TypeRef& type);
    bool HasChildren(const ast::Decl& decl);

    // Children of a struct in wire order, for the members that are always
    // present (safe-union members depend on the discriminator and are not
    // listed; nor are vector elements' own children).
    std::vector<ChildSlot> Children(const ast::Decl& decl);

  private:
    void Collect(const ast::Decl& decl, uint64_t base, const std::string& prefix,
                 std::vector<ChildSlot>& out);
    std::map<const ast::Decl*, RecordLayout> cache_;
};

uint64_t AlignUp(uint64_t value, uint64_t align);

}  // namespace idlc::sema
