// The passthrough wrapper Bs<Name>: every method forwarded on the caller's
// thread inside its trace section; oneway calls (and the base
// notifySyspropsChanged) queued on the wrapper's task runner; interface
// arguments handed on in their own wrappers.

#include "backend/hidl_cpp/iface_context.h"
#include "backend/hidl_cpp/method_info.h"
#include "backend/hidl_cpp/names.h"

namespace idlc::hidl_cpp {

namespace {

// Base operations of the wrapper and how each is forwarded.
struct BaseOp {
    const char* name;
    const char* ret;
    const char* params;
    const char* args;
    const char* results;  // callback ops: result parameters; null otherwise
};
const BaseOp kBaseOps[] = {
    {"interfaceChain", "::android::hardware::Return<void>", "interfaceChain_cb _hidl_cb", "",
     "const ::android::hardware::hidl_vec<::android::hardware::hidl_string>& descriptors"},
    {"debug", "::android::hardware::Return<void>",
     "const ::android::hardware::hidl_handle& fd, "
     "const ::android::hardware::hidl_vec<::android::hardware::hidl_string>& options",
     "fd, options", nullptr},
    {"interfaceDescriptor", "::android::hardware::Return<void>", "interfaceDescriptor_cb _hidl_cb",
     "", "const ::android::hardware::hidl_string& descriptor"},
    {"getHashChain", "::android::hardware::Return<void>", "getHashChain_cb _hidl_cb", "",
     "const ::android::hardware::hidl_vec<::android::hardware::hidl_array<uint8_t, 32>>& "
     "hashchain"},
    {"ping", "::android::hardware::Return<void>", "", "", nullptr},
    {"getDebugInfo", "::android::hardware::Return<void>", "getDebugInfo_cb _hidl_cb", "",
     "const ::android::hidl::base::V1_0::DebugInfo& info"},
    {"linkToDeath", "::android::hardware::Return<bool>",
     "const ::android::sp<::android::hardware::hidl_death_recipient>& recipient, uint64_t cookie",
     "recipient, cookie", nullptr},
    {"unlinkToDeath", "::android::hardware::Return<bool>",
     "const ::android::sp<::android::hardware::hidl_death_recipient>& recipient", "recipient",
     nullptr},
};

std::string ResultArgNames(const std::string& params) {
    // The last word of each comma-separated parameter (no commas inside types here
    // except in template argument lists, which never end a parameter).
    std::string names, word;
    int depth = 0;
    std::string current;
    for (char ch : params + ",") {
        if (ch == '<') ++depth;
        if (ch == '>') --depth;
        if (ch == ',' && depth == 0) {
            size_t sp = current.find_last_of(" &*");
            names += (names.empty() ? "" : ", ") + current.substr(sp + 1);
            current.clear();
        } else {
            current += ch;
        }
    }
    return names;
}

// Interface arguments reach the implementation in their own passthrough
// wrappers (remote ones and null as they are). A local one that cannot be
// wrapped fails the call before the implementation runs. Returns the argument
// list with the wrapped names in place.
std::string EmitWrappedArguments(CodeWriter& w, const ast::Method* m, const std::string& args) {
    if (m == nullptr) return args;
    std::string out;
    for (const ast::Field& a : m->args) {
        std::string name = a.name;
        if (IsInterface(a.type)) {
            name = "_hidl_wrapped_" + a.name;
            w.Line(CppType(a.type) + " " + name + ";");
            w.Line("::android::hardware::Status _hidl_wrap_" + a.name +
                   " = ::android::hardware::details::wrapPassthroughArgument(" + a.name + ", &" +
                   name + ");");
            w.Open("if (!_hidl_wrap_" + a.name + ".isOk()) {");
            w.Line("if (_hidl_trace) ATRACE_END();");
            w.Line("return _hidl_wrap_" + a.name + ";");
            w.Close();
        }
        out += (out.empty() ? "" : ", ") + name;
    }
    return out;
}

// `value` names the result type of a method with one result, empty otherwise;
// `m` is the method of a declared one (null for the base operations).
void EmitForward(const IfaceContext& c, CodeWriter& w, const std::string& name,
                 const std::string& ret, const std::string& params, std::string args,
                 const char* results, const std::string& value = "",
                 const ast::Method* m = nullptr) {
    std::string cls = "Bs" + c.base;
    w.Open(ret + " " + cls + "::" + name + "(" + params + ") {");
    w.Line("const bool _hidl_trace = ATRACE_ENABLED();");
    w.Line("if (_hidl_trace) ATRACE_BEGIN(\"" + c.TraceName(name, "passthrough") + "\");");
    args = EmitWrappedArguments(w, m, args);
    if (results) {
        std::string sep = args.empty() ? "" : ", ";
        w.Line("auto _hidl_return = mImpl->" + name + "(" + args + sep + "[&](" + results + ") {");
        w.Line("    if (_hidl_trace) ATRACE_END();");
        w.Line("    _hidl_cb(" + ResultArgNames(results) + ");");
        w.Line("});");
    } else {
        w.Line("auto _hidl_return = mImpl->" + name + "(" + args + ");");
        if (!value.empty()) {
            // Taken out like any caller would: a failed call of the
            // implementation is a broken contract, not a result to pass on.
            w.Line("(void)static_cast<" + value + ">(_hidl_return);");
        }
        w.Line("if (_hidl_trace) ATRACE_END();");
    }
    w.Line("return _hidl_return;");
    w.Close();
    w.Line();
}

void EmitQueued(const IfaceContext& c, CodeWriter& w, const std::string& name,
                const std::string& params, std::string args, const ast::Method* m = nullptr) {
    std::string cls = "Bs" + c.base;
    w.Open("::android::hardware::Return<void> " + cls + "::" + name + "(" + params + ") {");
    w.Line("const bool _hidl_trace = ATRACE_ENABLED();");
    w.Line("if (_hidl_trace) ATRACE_BEGIN(\"" + c.TraceName(name, "passthrough") + "\");");
    args = EmitWrappedArguments(w, m, args);
    std::string captures = args.empty() ? "" : ", " + args;
    w.Line("::android::sp<" + c.name + "> impl = mImpl;");
    w.Line("return addOnewayTask([impl, _hidl_trace" + captures + "] {");
    w.Line("    (void)impl->" + name + "(" + args + ");");
    w.Line("    if (_hidl_trace) ATRACE_END();");
    w.Line("});");
    w.Close();
    w.Line();
}

}  // namespace

void EmitPassthroughHeader(const IfaceContext& c, CodeWriter& w) {
    std::string cls = "Bs" + c.base;
    w.Open("struct " + cls + " : " + c.name + ", ::android::hardware::details::HidlInstrumentor {");
    w.Line("explicit " + cls + "(const ::android::sp<" + c.name + "> impl);");
    w.Line();
    w.Line("typedef " + c.name + " Pure;");
    w.Line();
    w.Line("// Queues `fun` for the wrapper's thread; fails when 3000 tasks wait.");
    w.Line("::android::hardware::Return<void> addOnewayTask(std::function<void(void)> fun);");
    w.Line();
    for (const auto& [decl, m] : c.methods) {
        w.Line(ReturnType(*m) + " " + m->name + "(" + Params(*m) + ") override;");
    }
    w.Line();
    for (const BaseOp& op : kBaseOps) {
        w.Line(std::string(op.ret) + " " + op.name + "(" + op.params + ") override;");
    }
    w.Line("::android::hardware::Return<void> setHALInstrumentation() override;");
    w.Line("::android::hardware::Return<void> notifySyspropsChanged() override;");
    w.Line();
    w.Outdent();
    w.Line("  private:");
    w.Indent();
    w.Line("const ::android::sp<" + c.name + "> mImpl;");
    w.Line("::android::hardware::details::TaskRunner mOnewayQueue;");
    w.Close("};");
    w.Line();
}

void EmitPassthroughSource(const IfaceContext& c, CodeWriter& w) {
    std::string cls = "Bs" + c.base;
    w.Line(cls + "::" + cls + "(const ::android::sp<" + c.name + "> impl)");
    w.Line("    : ::android::hardware::details::HidlInstrumentor(\"" + c.package + "\", \"" +
           c.name + "\"), mImpl(impl) {");
    w.Line("    mOnewayQueue.start(3000);");
    w.Line("}");
    w.Line();
    w.Open("::android::hardware::Return<void> " + cls +
           "::addOnewayTask(std::function<void(void)> fun) {");
    w.Open("if (!mOnewayQueue.push(fun)) {");
    w.Line("return ::android::hardware::Status::fromExceptionCode(");
    w.Line("    ::android::hardware::Status::EX_TRANSACTION_FAILED,");
    w.Line("    \"Passthrough oneway function queue exceeds maximum size.\");");
    w.Close();
    w.Line("return ::android::hardware::Status();");
    w.Close();
    w.Line();
    for (const auto& [decl, m] : c.methods) {
        if (m->oneway) {
            EmitQueued(c, w, m->name, Params(*m), ArgNames(*m), m);
        } else {
            bool cb = ShapeOf(*m) == Shape::kCallback;
            std::string results = ResultParams(*m);
            EmitForward(c, w, m->name, ReturnType(*m), Params(*m), ArgNames(*m, false),
                        cb ? results.c_str() : nullptr,
                        ShapeOf(*m) == Shape::kValue ? CppType(m->results[0].type) : "", m);
        }
    }
    for (const BaseOp& op : kBaseOps) {
        bool value = std::string(op.ret) == "::android::hardware::Return<bool>";
        EmitForward(c, w, op.name, op.ret, op.params, op.args, op.results, value ? "bool" : "");
    }
    w.Open("::android::hardware::Return<void> " + cls + "::setHALInstrumentation() {");
    w.Line("configureInstrumentation();");
    w.Line("return ::android::hardware::Void();");
    w.Close();
    w.Line();
    EmitQueued(c, w, "notifySyspropsChanged", "", "");
}

}  // namespace idlc::hidl_cpp
