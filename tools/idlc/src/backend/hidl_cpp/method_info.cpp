#include "backend/hidl_cpp/method_info.h"

#include "backend/hidl_cpp/names.h"

namespace idlc::hidl_cpp {

Shape ShapeOf(const ast::Method& m) {
    if (m.results.empty()) return Shape::kVoid;
    if (m.results.size() == 1 && IsScalar(m.results[0].type)) return Shape::kValue;
    return Shape::kCallback;
}

std::string ReturnType(const ast::Method& m) {
    if (ShapeOf(m) == Shape::kValue) {
        return "::android::hardware::Return<" + CppType(m.results[0].type) + ">";
    }
    return "::android::hardware::Return<void>";
}

std::string Params(const ast::Method& m, bool withCallback) {
    std::string out;
    for (const ast::Field& a : m.args) {
        if (!out.empty()) out += ", ";
        out += ArgType(a.type) + " " + a.name;
    }
    if (withCallback && ShapeOf(m) == Shape::kCallback) {
        if (!out.empty()) out += ", ";
        out += m.name + "_cb _hidl_cb";
    }
    return out;
}

std::string ArgNames(const ast::Method& m, bool withCallback) {
    std::string out;
    for (const ast::Field& a : m.args) {
        if (!out.empty()) out += ", ";
        out += a.name;
    }
    if (withCallback && ShapeOf(m) == Shape::kCallback) {
        if (!out.empty()) out += ", ";
        out += "_hidl_cb";
    }
    return out;
}

std::string ResultParams(const ast::Method& m) {
    std::string out;
    for (const ast::Field& r : m.results) {
        if (!out.empty()) out += ", ";
        out += ArgType(r.type) + " " + r.name;
    }
    return out;
}

std::string ResultNames(const ast::Method& m) {
    std::string out;
    for (const ast::Field& r : m.results) {
        if (!out.empty()) out += ", ";
        out += r.name;
    }
    return out;
}

std::string CallbackType(const ast::Method& m) {
    return "std::function<void(" + ResultParams(m) + ")>";
}

}  // namespace idlc::hidl_cpp
