// The client proxy BpHw<Name>: one static marshaller per declared method,
// the public methods (inherited ones through the declaring interface's
// marshaller), the base operations forwarded to the remote object and the
// death-recipient list.

#include "backend/hidl_cpp/iface_context.h"
#include "backend/hidl_cpp/marshal.h"
#include "backend/hidl_cpp/method_info.h"
#include "backend/hidl_cpp/names.h"

namespace idlc::hidl_cpp {

namespace {

std::string MarshallerParams(const ast::Method& m) {
    std::string p =
        "::android::hardware::IInterface* _hidl_this, "
        "::android::hardware::details::HidlInstrumentor* _hidl_this_instrumentor";
    std::string rest = Params(m);
    return rest.empty() ? p : p + ", " + rest;
}

// Base operations a proxy forwards to the runtime's base proxy functions.
struct BaseOp {
    const char* ret;
    const char* name;
    const char* params;
    const char* args;
};
const BaseOp kForwarded[] = {
    {"::android::hardware::Return<void>", "interfaceChain", "interfaceChain_cb _hidl_cb",
     "_hidl_cb"},
    {"::android::hardware::Return<void>", "debug",
     "const ::android::hardware::hidl_handle& fd, "
     "const ::android::hardware::hidl_vec<::android::hardware::hidl_string>& options",
     "fd, options"},
    {"::android::hardware::Return<void>", "interfaceDescriptor", "interfaceDescriptor_cb _hidl_cb",
     "_hidl_cb"},
    {"::android::hardware::Return<void>", "getHashChain", "getHashChain_cb _hidl_cb", "_hidl_cb"},
    {"::android::hardware::Return<void>", "setHALInstrumentation", "", ""},
    {"::android::hardware::Return<void>", "ping", "", ""},
    {"::android::hardware::Return<void>", "getDebugInfo", "getDebugInfo_cb _hidl_cb", "_hidl_cb"},
    {"::android::hardware::Return<void>", "notifySyspropsChanged", "", ""},
};

void EmitMarshaller(const IfaceContext& c, CodeWriter& w, const ast::Method& m) {
    Shape shape = ShapeOf(m);
    std::string cls = "BpHw" + c.base;
    w.Open(ReturnType(m) + " " + cls + "::_hidl_" + m.name + "(" + MarshallerParams(m) + ") {");
    w.Line("(void)_hidl_this_instrumentor;");
    w.Line("const bool _hidl_trace = ATRACE_ENABLED();");
    w.Line("if (_hidl_trace) ATRACE_BEGIN(\"" + c.TraceName(m.name, "client") + "\");");
    w.Line("::android::hardware::Parcel _hidl_data;");
    w.Line("::android::hardware::Parcel _hidl_reply;");
    w.Line("::android::hardware::Status _hidl_status;");
    if (shape == Shape::kValue) {
        w.Line(CppType(m.results[0].type) + " _hidl_out_" + m.results[0].name + "{};");
    }
    // Request: the token of the declaring interface, then the arguments.
    w.Open("::android::status_t _hidl_err = [&]() -> ::android::status_t {");
    w.Line("::android::status_t _hidl_err = _hidl_data.writeInterfaceToken(" + c.name +
           "::descriptor);");
    w.Line("if (_hidl_err != ::android::OK) return _hidl_err;");
    MarshalContext mc{w, c.layouts, Direction::kWrite, "(&_hidl_data)", "return _hidl_err;"};
    for (const ast::Field& a : m.args) EmitTopLevel(mc, a.type, a.name);
    w.Line("return ::android::OK;");
    w.Close("}();");
    std::string flags = m.oneway ? "::android::hardware::IBinder::FLAG_ONEWAY" : "0 /* flags */";
    if (shape == Shape::kCallback) {
        w.Line("::android::status_t _hidl_read_err = ::android::OK;");
        w.Open("auto _hidl_reader = [&](::android::hardware::Parcel& _hidl_r) {");
        w.Line("_hidl_read_err = ::android::hardware::readFromParcel(&_hidl_status, _hidl_r);");
        w.Line("if (_hidl_read_err != ::android::OK || !_hidl_status.isOk()) return;");
        std::string call;
        for (const ast::Field& r : m.results) {
            if (IsScalar(r.type) || IsInterface(r.type)) {
                w.Line(CppType(r.type) + " _hidl_out_" + r.name + "{};");
                call += std::string(call.empty() ? "" : ", ") + "_hidl_out_" + r.name;
            } else {
                w.Line("const " + CppType(r.type) + "* _hidl_out_" + r.name + " = nullptr;");
                call += std::string(call.empty() ? "" : ", ") + "*_hidl_out_" + r.name;
            }
        }
        w.Open("_hidl_read_err = [&]() -> ::android::status_t {");
        w.Line("::android::status_t _hidl_err = ::android::OK;");
        MarshalContext rc{w, c.layouts, Direction::kRead, "_hidl_r", "return _hidl_err;"};
        for (const ast::Field& r : m.results) EmitTopLevel(rc, r.type, "_hidl_out_" + r.name);
        w.Line("return _hidl_err;");
        w.Close("}();");
        w.Line("if (_hidl_read_err != ::android::OK) return;");
        w.Line("_hidl_cb(" + call + ");");
        w.Close("};");
        w.Open("if (_hidl_err == ::android::OK) {");
        w.Line("_hidl_err = ::android::hardware::IInterface::asBinder(_hidl_this)->transact(");
        w.Line("    " + std::to_string(m.code) + " /* " + m.name +
               " */, _hidl_data, &_hidl_reply, " + flags + ", _hidl_reader);");
        w.Close();
        w.Line("if (_hidl_err == ::android::OK) _hidl_err = _hidl_read_err;");
    } else {
        w.Open("if (_hidl_err == ::android::OK) {");
        w.Line("_hidl_err = ::android::hardware::IInterface::asBinder(_hidl_this)->transact(");
        w.Line("    " + std::to_string(m.code) + " /* " + m.name +
               " */, _hidl_data, &_hidl_reply, " + flags + ");");
        w.Close();
        if (!m.oneway) {
            w.Open("if (_hidl_err == ::android::OK) {");
            w.Line("_hidl_err = ::android::hardware::readFromParcel(&_hidl_status, _hidl_reply);");
            w.Close();
        }
        if (shape == Shape::kValue) {
            w.Open("if (_hidl_err == ::android::OK && _hidl_status.isOk()) {");
            MarshalContext rc{w, c.layouts, Direction::kRead, "_hidl_reply", ""};
            EmitTopLevel(rc, m.results[0].type, "_hidl_out_" + m.results[0].name);
            w.Close();
        }
    }
    w.Line("if (_hidl_trace) ATRACE_END();");
    w.Line("if (_hidl_err != ::android::OK) _hidl_status.setFromStatusT(_hidl_err);");
    if (shape == Shape::kValue) {
        w.Line("if (!_hidl_status.isOk()) return " + ReturnType(m) + "(_hidl_status);");
        w.Line("return " + ReturnType(m) + "(_hidl_out_" + m.results[0].name + ");");
    } else {
        w.Line("return " + ReturnType(m) + "(_hidl_status);");
    }
    w.Close();
    w.Line();
}

}  // namespace

void EmitProxyHeader(const IfaceContext& c, CodeWriter& w) {
    std::string cls = "BpHw" + c.base;
    w.Open("struct " + cls + " : public ::android::hardware::BpInterface<" + c.name + ">,");
    w.Line("    public ::android::hardware::details::HidlInstrumentor {");
    w.Line("explicit " + cls + "(const ::android::sp<::android::hardware::IBinder>& _hidl_impl);");
    w.Line();
    w.Line("typedef " + c.name + " Pure;");
    w.Line();
    w.Line("bool isRemote() const override { return true; }");
    w.Line();
    w.Line("// Marshallers of the methods this interface declares.");
    for (const ast::Method& m : c.iface.methods) {
        w.Line("static " + ReturnType(m) + " _hidl_" + m.name + "(" + MarshallerParams(m) + ");");
    }
    w.Line();
    for (const auto& [decl, m] : c.methods) {
        w.Line(ReturnType(*m) + " " + m->name + "(" + Params(*m) + ") override;");
    }
    w.Line();
    for (const BaseOp& op : kForwarded) {
        w.Line(std::string(op.ret) + " " + op.name + "(" + op.params + ") override;");
    }
    w.Line("::android::hardware::Return<bool> linkToDeath(");
    w.Line("    const ::android::sp<::android::hardware::hidl_death_recipient>& recipient,");
    w.Line("    uint64_t cookie) override;");
    w.Line("::android::hardware::Return<bool> unlinkToDeath(");
    w.Line(
        "    const ::android::sp<::android::hardware::hidl_death_recipient>& recipient) override;");
    w.Line();
    w.Outdent();
    w.Line("  private:");
    w.Indent();
    w.Line("void onLastStrongRef(const void* id) override;");
    w.Line();
    w.Line("std::mutex _hidl_mMutex;");
    w.Line("// Newest last.");
    w.Line("std::vector<::android::sp<::android::hardware::hidl_binder_death_recipient>>");
    w.Line("    _hidl_mDeathRecipients;");
    w.Close("};");
    w.Line();
}

void EmitProxySource(const IfaceContext& c, CodeWriter& w) {
    std::string cls = "BpHw" + c.base;
    w.Line(cls + "::" + cls + "(const ::android::sp<::android::hardware::IBinder>& _hidl_impl)");
    w.Line("    : ::android::hardware::BpInterface<" + c.name + ">(_hidl_impl),");
    w.Line("      ::android::hardware::details::HidlInstrumentor(\"" + c.package + "\", \"" +
           c.name + "\") {}");
    w.Line();
    for (const ast::Method& m : c.iface.methods) EmitMarshaller(c, w, m);
    for (const auto& [decl, m] : c.methods) {
        w.Open(ReturnType(*m) + " " + cls + "::" + m->name + "(" + Params(*m) + ") {");
        std::string args = ArgNames(*m);
        w.Line("return " + IfaceContext::ClassOf(*decl, "BpHw") + "::_hidl_" + m->name +
               "(this, this" + (args.empty() ? "" : ", " + args) + ");");
        w.Close();
        w.Line();
    }
    for (const BaseOp& op : kForwarded) {
        w.Open(std::string(op.ret) + " " + cls + "::" + op.name + "(" + op.params + ") {");
        std::string args = op.args;
        w.Line("return " + std::string(kBpBaseClass) + "::_hidl_" + op.name + "(this, this" +
               (args.empty() ? "" : ", " + args) + ");");
        w.Close();
        w.Line();
    }
    w.Line("::android::hardware::Return<bool> " + cls + "::linkToDeath(");
    w.Line("    const ::android::sp<::android::hardware::hidl_death_recipient>& recipient,");
    w.Open("    uint64_t cookie) {");
    w.Line("// Death notices arrive on the binder threads.");
    w.Line("::android::hardware::ProcessState::self()->startThreadPool();");
    w.Line("::android::sp<::android::hardware::hidl_binder_death_recipient> binder_recipient =");
    w.Line("    new ::android::hardware::hidl_binder_death_recipient(recipient, cookie, this);");
    w.Line("std::unique_lock<std::mutex> lock(_hidl_mMutex);");
    w.Line("_hidl_mDeathRecipients.push_back(binder_recipient);");
    w.Line("return remote()->linkToDeath(binder_recipient) == ::android::OK;");
    w.Close();
    w.Line();
    w.Line("::android::hardware::Return<bool> " + cls + "::unlinkToDeath(");
    w.Open("    const ::android::sp<::android::hardware::hidl_death_recipient>& recipient) {");
    w.Line("std::unique_lock<std::mutex> lock(_hidl_mMutex);");
    w.Open(
        "for (auto it = _hidl_mDeathRecipients.rbegin(); it != _hidl_mDeathRecipients.rend(); "
        "++it) {");
    w.Open("if ((*it)->getRecipient() == recipient) {");
    w.Line("::android::status_t status = remote()->unlinkToDeath(*it);");
    w.Line("_hidl_mDeathRecipients.erase(std::next(it).base());");
    w.Line("return status == ::android::OK;");
    w.Close();
    w.Close();
    w.Line("return false;");
    w.Close();
    w.Line();
    w.Open("void " + cls + "::onLastStrongRef(const void* id) {");
    w.Open("{");
    w.Line("std::unique_lock<std::mutex> lock(_hidl_mMutex);");
    w.Line("while (!_hidl_mDeathRecipients.empty()) _hidl_mDeathRecipients.pop_back();");
    w.Close();
    w.Line("::android::hardware::BpHwRefBase::onLastStrongRef(id);");
    w.Close();
    w.Line();
}

}  // namespace idlc::hidl_cpp
