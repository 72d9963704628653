// The server stub BnHw<Name>: onTransact dispatch by code and one static
// handler per declared method, in the three shapes (one value, no result,
// result callback called exactly once).

#include "backend/hidl_cpp/iface_context.h"
#include "backend/hidl_cpp/marshal.h"
#include "backend/hidl_cpp/method_info.h"
#include "backend/hidl_cpp/names.h"

namespace idlc::hidl_cpp {

namespace {

const char* kHandlerParams =
    "::android::hidl::base::V1_0::BnHwBase* _hidl_this, "
    "const ::android::hardware::Parcel& _hidl_data, ::android::hardware::Parcel* _hidl_reply, "
    "TransactCallback _hidl_cb";

std::string ImplTag(const IfaceContext& c) { return c.package + "::" + c.base; }

// Arguments as the implementation sees them: scalars by value, the rest as
// views into the request.
std::string CallArgs(const ast::Method& m) {
    std::string out;
    for (const ast::Field& a : m.args) {
        if (!out.empty()) out += ", ";
        bool byValue = IsScalar(a.type) || IsInterface(a.type) ||
                       (a.type.kind == ast::TypeRef::Kind::kBuiltin &&
                        a.type.builtin == ast::Builtin::kHandle);
        out += byValue ? a.name : "*" + a.name;
    }
    return out;
}

void EmitArgReads(const IfaceContext& c, CodeWriter& w, const ast::Method& m) {
    for (const ast::Field& a : m.args) {
        if (IsScalar(a.type) || IsInterface(a.type)) {
            w.Line(CppType(a.type) + " " + a.name + "{};");
        } else if (a.type.kind == ast::TypeRef::Kind::kBuiltin &&
                   a.type.builtin == ast::Builtin::kHandle) {
            w.Line("::android::hardware::hidl_handle " + a.name + ";");
        } else {
            w.Line("const " + CppType(a.type) + "* " + a.name + " = nullptr;");
        }
    }
    if (m.args.empty()) return;
    w.Open("_hidl_err = [&]() -> ::android::status_t {");
    w.Line("::android::status_t _hidl_err = ::android::OK;");
    MarshalContext mc{w, c.layouts, Direction::kRead, "_hidl_data", "return _hidl_err;"};
    for (const ast::Field& a : m.args) EmitTopLevel(mc, a.type, a.name);
    w.Line("return _hidl_err;");
    w.Close("}();");
    w.Line("if (_hidl_err != ::android::OK) return _hidl_err;");
}

void EmitHandler(const IfaceContext& c, CodeWriter& w, const ast::Method& m) {
    std::string cls = "BnHw" + c.base;
    Shape shape = ShapeOf(m);
    w.Open("::android::status_t " + cls + "::_hidl_" + m.name + "(" + kHandlerParams + ") {");
    w.Open("if (!_hidl_data.enforceInterface(" + c.name + "::descriptor)) {");
    w.Line("return ::android::BAD_TYPE;");
    w.Close();
    if (shape != Shape::kVoid || !m.args.empty()) {
        w.Line("::android::status_t _hidl_err = ::android::OK;");
    }
    EmitArgReads(c, w, m);
    w.Line("const bool _hidl_trace = ATRACE_ENABLED();");
    w.Line("if (_hidl_trace) ATRACE_BEGIN(\"" + c.TraceName(m.name, "server") + "\");");
    w.Line("::android::sp<" + c.name + "> _hidl_impl = ImplOf(_hidl_this);");
    std::string args = CallArgs(m);
    if (shape == Shape::kValue) {
        const ast::Field& r = m.results[0];
        w.Line(CppType(r.type) + " _hidl_out_" + r.name + " = _hidl_impl->" + m.name + "(" + args +
               ");");
        w.Line("_hidl_impl.clear();");
        w.Line(
            "::android::hardware::writeToParcel(::android::hardware::Status::ok(), _hidl_reply);");
        MarshalContext mc{w, c.layouts, Direction::kWrite, "_hidl_reply", ""};
        EmitTopLevel(mc, r.type, "_hidl_out_" + r.name);
        w.Line("if (_hidl_trace) ATRACE_END();");
        w.Line("if (_hidl_err != ::android::OK) return _hidl_err;");
        w.Line("_hidl_cb(*_hidl_reply);");
        w.Line("return ::android::OK;");
    } else if (shape == Shape::kVoid) {
        w.Line("::android::hardware::Return<void> _hidl_ret = _hidl_impl->" + m.name + "(" + args +
               ");");
        w.Line("_hidl_impl.clear();");
        w.Line("if (_hidl_trace) ATRACE_END();");
        w.Line("_hidl_ret.assertOk();");
        if (!m.oneway) {
            w.Line(
                "::android::hardware::writeToParcel(::android::hardware::Status::ok(), "
                "_hidl_reply);");
        } else {
            w.Line("(void)_hidl_reply;  // a oneway call has no reply");
        }
        w.Line("(void)_hidl_cb;");
        w.Line("return ::android::OK;");
    } else {
        std::string tag = "\"" + ImplTag(c) + "\"";
        w.Line("bool _hidl_callbackCalled = false;");
        std::string sep = args.empty() ? "" : ", ";
        w.Line("::android::hardware::Return<void> _hidl_ret = _hidl_impl->" + m.name + "(" + args +
               sep + "[&](" + ResultParams(m) + ") {");
        w.Indent();
        w.Open("if (_hidl_callbackCalled) {");
        w.Line("__android_log_assert(nullptr, " + tag + ", \"" + m.name +
               ": _hidl_cb called a second time, but must be called once.\");");
        w.Close();
        w.Line("_hidl_callbackCalled = true;");
        w.Line(
            "::android::hardware::writeToParcel(::android::hardware::Status::ok(), _hidl_reply);");
        w.Open("_hidl_err = [&]() -> ::android::status_t {");
        w.Line("::android::status_t _hidl_err = ::android::OK;");
        MarshalContext mc{w, c.layouts, Direction::kWrite, "_hidl_reply", "return _hidl_err;"};
        for (const ast::Field& r : m.results) EmitTopLevel(mc, r.type, r.name);
        w.Line("return _hidl_err;");
        w.Close("}();");
        w.Line("if (_hidl_trace) ATRACE_END();");
        w.Line("if (_hidl_err == ::android::OK) _hidl_cb(*_hidl_reply);");
        w.Outdent();
        w.Line("});");
        w.Line("_hidl_impl.clear();");
        w.Line("_hidl_ret.assertOk();");
        w.Open("if (!_hidl_callbackCalled) {");
        w.Line("__android_log_assert(nullptr, " + tag + ", \"" + m.name +
               ": _hidl_cb not called, but must be called once.\");");
        w.Close();
        w.Line("return _hidl_err;");
    }
    w.Close();
    w.Line();
}

}  // namespace

void EmitStubHeader(const IfaceContext& c, CodeWriter& w) {
    std::string cls = "BnHw" + c.base;
    w.Open("struct " + cls + " : public " + std::string(kBnBaseClass) + " {");
    w.Line("explicit " + cls + "(const ::android::sp<" + c.name + ">& _hidl_impl);");
    w.Line("~" + cls + "() override;");
    w.Line();
    w.Line(
        "::android::status_t onTransact(uint32_t _hidl_code, const ::android::hardware::Parcel& "
        "_hidl_data,");
    w.Line(
        "                               ::android::hardware::Parcel* _hidl_reply, uint32_t "
        "_hidl_flags = 0,");
    w.Line("                               TransactCallback _hidl_cb = nullptr) override;");
    w.Line();
    w.Line("typedef " + c.name + " Pure;");
    w.Line("::android::sp<" + c.name + "> getImpl() { return _hidl_mImpl; }");
    w.Line();
    w.Line("// Handlers of the methods this interface declares; stubs of extending");
    w.Line("// interfaces call them for the inherited codes.");
    for (const ast::Method& m : c.iface.methods) {
        w.Line("static ::android::status_t _hidl_" + m.name + "(" + kHandlerParams + ");");
    }
    w.Line();
    w.Outdent();
    w.Line("  private:");
    w.Indent();
    w.Line("// The implementation behind any stub whose implementation is a " + c.name + ".");
    w.Line("static ::android::sp<" + c.name + "> ImplOf(" + std::string(kBnBaseClass) + "* stub);");
    w.Line();
    w.Line("::android::sp<" + c.name + "> _hidl_mImpl;");
    w.Close("};");
    w.Line();
}

void EmitStubSource(const IfaceContext& c, CodeWriter& w) {
    std::string cls = "BnHw" + c.base;
    w.Line(cls + "::" + cls + "(const ::android::sp<" + c.name + ">& _hidl_impl)");
    w.Open("    : " + std::string(kBnBaseClass) + "(_hidl_impl, \"" + c.package + "\", \"" +
           c.name + "\") {");
    w.Line("_hidl_mImpl = _hidl_impl;");
    w.Line("auto prio = ::android::hardware::getMinSchedulerPolicy(_hidl_impl);");
    w.Line("setMinSchedulerPolicy(prio.sched_policy, prio.prio);");
    w.Line("setRequestingSid(::android::hardware::getRequestingSid(_hidl_impl));");
    w.Close();
    w.Line();
    w.Open(cls + "::~" + cls + "() {");
    w.Line("// Only this stub's own entry: a newer stub may serve the implementation now.");
    w.Line("::android::hardware::details::gBnMap->eraseIfEqual(_hidl_mImpl.get(), this);");
    w.Close();
    w.Line();
    w.Open("::android::sp<" + c.name + "> " + cls + "::ImplOf(" + std::string(kBnBaseClass) +
           "* stub) {");
    w.Line("return static_cast<" + c.name + "*>(stub->getImpl().get());");
    w.Close();
    w.Line();
    for (const ast::Method& m : c.iface.methods) EmitHandler(c, w, m);
    w.Line("::android::status_t " + cls + "::onTransact(uint32_t _hidl_code,");
    w.Line("                                    const ::android::hardware::Parcel& _hidl_data,");
    w.Line("                                    ::android::hardware::Parcel* _hidl_reply,");
    w.Open(
        "                                    uint32_t _hidl_flags, TransactCallback _hidl_cb) {");
    w.Line("::android::status_t _hidl_err = ::android::OK;");
    w.Open("switch (_hidl_code) {");
    for (const auto& [decl, m] : c.methods) {
        w.Line("case " + std::to_string(m->code) + " /* " + m->name + " */:");
        w.Line("    _hidl_err = " + IfaceContext::ClassOf(*decl, "BnHw") + "::_hidl_" + m->name +
               "(this, _hidl_data, _hidl_reply, std::move(_hidl_cb));");
        w.Line("    break;");
    }
    w.Line("default:");
    w.Line("    return " + std::string(kBnBaseClass) +
           "::onTransact(_hidl_code, _hidl_data, _hidl_reply, _hidl_flags,");
    w.Line("                                  std::move(_hidl_cb));");
    w.Close();
    w.Open("if (_hidl_err == ::android::UNEXPECTED_NULL) {");
    w.Line("_hidl_err = ::android::hardware::writeToParcel(");
    w.Line(
        "    "
        "::android::hardware::Status::fromExceptionCode(::android::hardware::Status::EX_NULL_"
        "POINTER),");
    w.Line("    _hidl_reply);");
    w.Close();
    w.Line("return _hidl_err;");
    w.Close();
    w.Line();
}

}  // namespace idlc::hidl_cpp
