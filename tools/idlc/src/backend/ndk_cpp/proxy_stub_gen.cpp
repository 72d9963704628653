#include "backend/ndk_cpp/proxy_stub_gen.h"

#include "backend/ndk_cpp/names.h"

namespace idlc::ndk_cpp {

namespace {

const char* kCheck = "if (_aidl_ret_status != STATUS_OK) return _aidl_ret_status;";
const char* kCheckStatus =
    "if (_aidl_ret_status != STATUS_OK) return ::ndk::ScopedAStatus::fromStatus(_aidl_ret_status);";

// One value through the runtime's routine for its kind; interfaces through
// their class's statics.
std::string WriteCall(const ast::TypeRef& type, const std::string& parcel,
                      const std::string& value) {
    if (IsInterface(type)) {
        return QualifiedName(*type.decl) + "::writeToParcel(" + parcel + ", " + value + ")";
    }
    return "::ndk::AParcel_writeData(" + parcel + ", " + value + ")";
}

std::string ReadCall(const ast::TypeRef& type, const std::string& parcel,
                     const std::string& pointer) {
    if (IsInterface(type)) {
        return QualifiedName(*type.decl) + "::readFromParcel(" + parcel + ", " + pointer + ")";
    }
    return "::ndk::AParcel_readData(" + parcel + ", " + pointer + ")";
}

// Vendor packages' calls carry the private-vendor flag; a platform package's do not.
std::string Flags(const ast::Decl& iface, bool oneway) {
    const bool vendor = iface.package->aidlPrivateVendor;
    if (oneway) return vendor ? "FLAG_PRIVATE_VENDOR | FLAG_ONEWAY" : "FLAG_ONEWAY";
    return vendor ? "FLAG_PRIVATE_VENDOR" : "0";
}

// Request, transaction and the fallback to the default implementation on an
// unknown transaction; leaves _aidl_out holding the reply.
void WriteTransaction(CodeWriter& w, const ast::Decl& iface, const std::string& method,
                      const std::vector<ast::Field>& args, const std::string& flags,
                      const std::string& fallbackArgs) {
    w.Line("::ndk::SpAIBinder _aidl_binder = asBinder();");
    w.Line("::ndk::ScopedAParcel _aidl_in;");
    w.Line("::ndk::ScopedAParcel _aidl_out;");
    w.Line("binder_status_t _aidl_ret_status =");
    w.Line("    AIBinder_prepareTransaction(_aidl_binder.get(), _aidl_in.getR());");
    for (const ast::Field& a : args) {
        w.Line("if (_aidl_ret_status == STATUS_OK) {");
        w.Line("    _aidl_ret_status = " + WriteCall(a.type, "_aidl_in.get()", "in_" + a.name) +
               ";");
        w.Line("}");
    }
    w.Line(kCheckStatus);
    w.Line("_aidl_ret_status = AIBinder_transact(_aidl_binder.get(), " + iface.name +
           "::TRANSACTION_" + method + ", _aidl_in.getR(),");
    w.Line("                                     _aidl_out.getR(), " + flags + ");");
    w.Open("if (_aidl_ret_status == STATUS_UNKNOWN_TRANSACTION) {");
    w.Line("std::shared_ptr<" + iface.name + "> _aidl_default = " + iface.name +
           "::getDefaultImpl();");
    w.Line("if (_aidl_default != nullptr) return _aidl_default->" + method + "(" + fallbackArgs +
           ");");
    w.Close();
    w.Line(kCheckStatus);
}

// The status header; a failure status returns before any result is read.
void WriteStatusRead(CodeWriter& w) {
    w.Line("::ndk::ScopedAStatus _aidl_status;");
    w.Line("_aidl_ret_status = AParcel_readStatusHeader(_aidl_out.get(), _aidl_status.getR());");
    w.Line(kCheckStatus);
    w.Line("if (!_aidl_status.isOk()) return _aidl_status;");
}

void WriteProxyMethod(CodeWriter& w, const ast::Decl& iface, const ast::Method& m) {
    const std::string Bp = "Bp" + BaseName(iface);
    w.Open("::ndk::ScopedAStatus " + Bp + "::" + m.name + "(" + Parameters(m) + ") {");
    WriteTransaction(w, iface, m.name, m.args, Flags(iface, m.oneway), Arguments(m));
    if (m.oneway) {
        w.Line("return ::ndk::ScopedAStatus::ok();");
        w.Close().Line();
        return;
    }
    WriteStatusRead(w);
    for (const ast::Field& r : m.results) {
        w.Line("_aidl_ret_status = " + ReadCall(r.type, "_aidl_out.get()", r.name) + ";");
        w.Line(kCheckStatus);
    }
    w.Line("return _aidl_status;");
    w.Close().Line();
}

void WriteProxyMeta(CodeWriter& w, const ast::Decl& iface) {
    const std::string Bp = "Bp" + BaseName(iface);
    // The version: asked once a peer gave one; the default's answer is not kept.
    w.Open("::ndk::ScopedAStatus " + Bp + "::getInterfaceVersion(int32_t* _aidl_return) {");
    w.Line("const int32_t _aidl_cached = _aidl_cached_version.load();");
    w.Open("if (_aidl_cached != -1) {");
    w.Line("*_aidl_return = _aidl_cached;");
    w.Line("return ::ndk::ScopedAStatus();  // success, without allocating a status");
    w.Close();
    WriteTransaction(w, iface, "getInterfaceVersion", {}, Flags(iface, false), "_aidl_return");
    WriteStatusRead(w);
    w.Line("int32_t _aidl_version = -1;");
    w.Line("_aidl_ret_status = ::ndk::AParcel_readData(_aidl_out.get(), &_aidl_version);");
    w.Line(kCheckStatus);
    w.Line("*_aidl_return = _aidl_version;");
    w.Line("_aidl_cached_version.store(_aidl_version);");
    w.Line("return _aidl_status;");
    w.Close().Line();
    // The hash: the mutex is held for the whole query, so first queries take turns.
    w.Open("::ndk::ScopedAStatus " + Bp + "::getInterfaceHash(std::string* _aidl_return) {");
    w.Line("std::lock_guard<std::mutex> _aidl_lock(_aidl_cached_hash_mutex);");
    w.Open("if (_aidl_cached_hash != \"-1\") {");
    w.Line("*_aidl_return = _aidl_cached_hash;");
    w.Line("return ::ndk::ScopedAStatus::ok();");
    w.Close();
    WriteTransaction(w, iface, "getInterfaceHash", {}, Flags(iface, false), "_aidl_return");
    WriteStatusRead(w);
    w.Line("std::string _aidl_hash;");
    w.Line("_aidl_ret_status = ::ndk::AParcel_readData(_aidl_out.get(), &_aidl_hash);");
    w.Line(kCheckStatus);
    w.Line("*_aidl_return = _aidl_hash;");
    w.Line("_aidl_cached_hash = std::move(_aidl_hash);");
    w.Line("return _aidl_status;");
    w.Close().Line();
}

void WriteDispatchCase(CodeWriter& w, const ast::Decl& iface, const ast::Method& m) {
    w.Open("case " + iface.name + "::TRANSACTION_" + m.name + ": {");
    for (const ast::Field& a : m.args) w.Line(CppType(a.type) + " in_" + a.name + "{};");
    for (const ast::Field& r : m.results) w.Line(CppType(r.type) + " " + r.name + "{};");
    for (const ast::Field& a : m.args) {
        w.Line("_aidl_ret_status = " + ReadCall(a.type, "_aidl_in", "&in_" + a.name) + ";");
        w.Line(kCheck);
    }
    std::string call = "_aidl_impl->" + m.name + "(";
    bool first = true;
    for (const ast::Field& a : m.args) {
        call += (first ? "" : ", ") + std::string("in_") + a.name;
        first = false;
    }
    for (const ast::Field& r : m.results) {
        call += (first ? "&" : ", &") + r.name;
        first = false;
    }
    call += ")";
    if (m.oneway) {
        w.Line(call + ";");
        w.Line("return STATUS_OK;");
        w.Close();
        return;
    }
    w.Line("::ndk::ScopedAStatus _aidl_status = " + call + ";");
    w.Line("_aidl_ret_status = AParcel_writeStatusHeader(_aidl_out, _aidl_status.get());");
    w.Line(kCheck);
    w.Line("if (!_aidl_status.isOk()) return STATUS_OK;");
    for (const ast::Field& r : m.results) {
        w.Line("_aidl_ret_status = " + WriteCall(r.type, "_aidl_out", r.name) + ";");
        w.Line(kCheck);
    }
    w.Line("return STATUS_OK;");
    w.Close();
}

}  // namespace

void WriteDispatch(CodeWriter& w, const ast::Decl& iface) {
    const std::string& I = iface.name;
    w.Line("namespace {").Line();
    w.Line(
        "binder_status_t _aidl_onTransact(AIBinder* _aidl_binder, transaction_code_t _aidl_code,");
    w.Line("                         const AParcel* _aidl_in, AParcel* _aidl_out) {");
    w.Indent();
    w.Line("// Holds the implementation for the whole call.");
    w.Line("std::shared_ptr<" + I + "> _aidl_impl = std::static_pointer_cast<" + I + ">(");
    w.Line("    ::ndk::ICInterface::ICInterfaceData::getInterface(_aidl_binder));");
    w.Line("if (_aidl_impl == nullptr) return STATUS_DEAD_OBJECT;");
    w.Line("binder_status_t _aidl_ret_status = STATUS_OK;");
    bool readsArguments = false;
    for (const ast::Method& m : iface.methods) readsArguments = readsArguments || !m.args.empty();
    // An interface whose methods take no argument (the root) reads no request.
    if (!readsArguments) w.Line("(void)_aidl_in;");
    w.Open("switch (_aidl_code) {");
    for (const ast::Method& m : iface.methods) WriteDispatchCase(w, iface, m);
    w.Open("case " + I + "::TRANSACTION_getInterfaceVersion: {");
    w.Line("::ndk::ScopedAStatus _aidl_status = ::ndk::ScopedAStatus::ok();");
    w.Line("_aidl_ret_status = AParcel_writeStatusHeader(_aidl_out, _aidl_status.get());");
    w.Line(kCheck);
    w.Line("return ::ndk::AParcel_writeData(_aidl_out, " + I + "::version);");
    w.Close();
    w.Open("case " + I + "::TRANSACTION_getInterfaceHash: {");
    w.Line("::ndk::ScopedAStatus _aidl_status = ::ndk::ScopedAStatus::ok();");
    w.Line("_aidl_ret_status = AParcel_writeStatusHeader(_aidl_out, _aidl_status.get());");
    w.Line(kCheck);
    w.Line("return ::ndk::AParcel_writeData(_aidl_out, " + I + "::hash);");
    w.Close();
    w.Line("default:");
    w.Line("    return STATUS_UNKNOWN_TRANSACTION;");
    w.Close();
    w.Close().Line();
    w.Line("}  // namespace").Line();
}

void WriteProxy(CodeWriter& w, const ast::Decl& iface) {
    const std::string Bp = "Bp" + BaseName(iface);
    w.Line(Bp + "::" + Bp + "(const ::ndk::SpAIBinder& binder) : BpCInterface(binder) {}");
    w.Line(Bp + "::~" + Bp + "() = default;").Line();
    for (const ast::Method& m : iface.methods) WriteProxyMethod(w, iface, m);
    WriteProxyMeta(w, iface);
}

void WriteStub(CodeWriter& w, const ast::Decl& iface) {
    const std::string Bn = "Bn" + BaseName(iface);
    const std::string& I = iface.name;
    w.Line(Bn + "::" + Bn + "() = default;").Line(Bn + "::~" + Bn + "() = default;").Line();
    w.Open("::ndk::SpAIBinder " + Bn + "::createBinder() {");
    w.Line("AIBinder* binder = AIBinder_new(" + I +
           "::clazz, static_cast<void*>(static_cast<::ndk::ICInterface*>(this)));");
    if (iface.vintfStability) w.Line("if (binder != nullptr) AIBinder_markVintfStability(binder);");
    w.Line("return ::ndk::SpAIBinder(binder);");
    w.Close().Line();
    w.Open("::ndk::ScopedAStatus " + Bn + "::getInterfaceVersion(int32_t* _aidl_return) {");
    w.Line("*_aidl_return = " + I + "::version;");
    w.Line("return ::ndk::ScopedAStatus::ok();");
    w.Close().Line();
    w.Open("::ndk::ScopedAStatus " + Bn + "::getInterfaceHash(std::string* _aidl_return) {");
    w.Line("*_aidl_return = " + I + "::hash;");
    w.Line("return ::ndk::ScopedAStatus::ok();");
    w.Close().Line();
}

}  // namespace idlc::ndk_cpp
