#include "backend/hidl_cpp/marshal.h"

#include "backend/hidl_cpp/names.h"

namespace idlc::hidl_cpp {

namespace {

void Check(MarshalContext& c) {
    if (!c.onError.empty()) c.w.Line("if (_hidl_err != ::android::OK) " + c.onError);
}

// The runtime's routine for one member kind (string, memory, handle, vector)
// or the generated routine of a record, resolved by overload.
std::string Routine(const MarshalContext& c, const std::string& scope) {
    return scope +
           (c.dir == Direction::kWrite ? "writeEmbeddedToParcel" : "readEmbeddedFromParcel");
}

}  // namespace

void EmitChildren(MarshalContext& c, const ast::TypeRef& type, const std::string& expr,
                  const std::string& parentHandle, const std::string& offset) {
    if (!c.layouts.HasChildren(type)) return;
    switch (type.kind) {
        case ast::TypeRef::Kind::kBuiltin:
            c.w.Line("_hidl_err = " + Routine(c, "::android::hardware::") + "(" + expr + ", " +
                     c.parcel + ", " + parentHandle + ", " + offset + ");");
            Check(c);
            return;
        case ast::TypeRef::Kind::kVec: {
            std::string child = "_hidl_child" + std::to_string(c.counter++);
            c.w.Line("size_t " + child + " = 0;");
            c.w.Line("_hidl_err = " + Routine(c, "::android::hardware::") + "(" + expr + ", " +
                     c.parcel + ", " + parentHandle + ", " + offset + ", &" + child + ");");
            Check(c);
            if (c.layouts.HasChildren(*type.element)) {
                std::string i = "_hidl_index" + std::to_string(c.counter++);
                uint64_t size = c.layouts.Of(*type.element).size;
                c.w.Open("for (size_t " + i + " = 0; " + i + " < " + expr + ".size(); ++" + i +
                         ") {");
                EmitChildren(c, *type.element, expr + "[" + i + "]", child,
                             i + " * " + std::to_string(size));
                c.w.Close();
            }
            return;
        }
        case ast::TypeRef::Kind::kArray: {
            std::string i = "_hidl_index" + std::to_string(c.counter++);
            uint64_t size = c.layouts.Of(*type.element).size;
            c.w.Open("for (size_t " + i + " = 0; " + i + " < " + std::to_string(type.arrayCount) +
                     "; ++" + i + ") {");
            EmitChildren(c, *type.element, expr + "[" + i + "]", parentHandle,
                         "(" + offset + ") + " + i + " * " + std::to_string(size));
            c.w.Close();
            return;
        }
        case ast::TypeRef::Kind::kNamed:
            c.w.Line("_hidl_err = " + Routine(c, "::" + Namespace(*type.decl->package) + "::") +
                     "(" + expr + ", " + c.parcel + ", " + parentHandle + ", " + offset + ");");
            Check(c);
            return;
    }
}

void EmitTopLevel(MarshalContext& c, const ast::TypeRef& type, const std::string& expr) {
    if (IsScalar(type)) {
        std::string suffix = ParcelSuffix(ScalarKind(type));
        ast::TypeRef builtin;
        builtin.builtin = ScalarKind(type);
        std::string wire = CppType(builtin);
        if (c.dir == Direction::kWrite) {
            std::string value = IsEnum(type) ? "static_cast<" + wire + ">(" + expr + ")" : expr;
            c.w.Line("_hidl_err = " + c.parcel + "->write" + suffix + "(" + value + ");");
        } else {
            std::string target =
                IsEnum(type) ? "reinterpret_cast<" + wire + "*>(&" + expr + ")" : "&" + expr;
            c.w.Line("_hidl_err = " + c.parcel + ".read" + suffix + "(" + target + ");");
        }
        Check(c);
        return;
    }
    if (IsInterface(type)) {
        if (c.dir == Direction::kWrite) {
            c.w.Line("_hidl_err = ::android::hardware::writeInterfaceToParcel(" + expr +
                     ".get(), " + c.parcel + ");");
        } else {
            const ast::Decl& iface = *type.decl;
            c.w.Line("_hidl_err = ::android::hardware::readInterfaceFromParcel<" +
                     QualifiedName(iface) + ", ::" + Namespace(*iface.package) + "::BpHw" +
                     BaseName(iface.name) + ">(&" + expr + ", " + c.parcel + ");");
        }
        Check(c);
        return;
    }
    if (type.kind == ast::TypeRef::Kind::kBuiltin && type.builtin == ast::Builtin::kHandle) {
        if (c.dir == Direction::kWrite) {
            c.w.Line("_hidl_err = " + c.parcel + "->writeNativeHandleNoDup(" + expr + ");");
        } else {
            // The received handle stays the parcel's; the callee duplicates what it keeps.
            std::string raw = "_hidl_native" + std::to_string(c.counter++);
            c.w.Line("const native_handle_t* " + raw + " = nullptr;");
            c.w.Line("_hidl_err = " + c.parcel + ".readNullableNativeHandleNoDup(&" + raw + ");");
            Check(c);
            c.w.Line(expr + ".setTo(const_cast<native_handle_t*>(" + raw + "), false);");
            return;
        }
        Check(c);
        return;
    }
    std::string handle = "_hidl_handle" + std::to_string(c.counter++);
    c.w.Line("size_t " + handle + " = 0;");
    uint64_t size = c.layouts.Of(type).size;
    if (c.dir == Direction::kWrite) {
        c.w.Line("_hidl_err = " + c.parcel + "->writeBuffer(&" + expr + ", " +
                 std::to_string(size) + ", &" + handle + ");");
        Check(c);
        EmitChildren(c, type, expr, handle, "0");
    } else {
        c.w.Line("_hidl_err = " + c.parcel + ".readBuffer(" + std::to_string(size) + ", &" +
                 handle + ", reinterpret_cast<const void**>(&" + expr + "));");
        Check(c);
        EmitChildren(c, type, "(*" + expr + ")", handle, "0");
    }
}

}  // namespace idlc::hidl_cpp
