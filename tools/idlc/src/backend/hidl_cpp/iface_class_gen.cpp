// The interface class: descriptor, the base operations that carry the
// interface's identity, casts, lookup, registration and the load-time
// factories.

#include <cstdio>

#include "backend/hidl_cpp/iface_context.h"
#include "backend/hidl_cpp/method_info.h"
#include "backend/hidl_cpp/names.h"

namespace idlc::hidl_cpp {

namespace {

std::string HashLiteral(const sema::Hash& h) {
    std::string out = "{";
    for (size_t i = 0; i < h.size(); ++i) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "0x%02x", h[i]);
        out += (i ? ", " : "") + std::string(buf);
    }
    return out + "}";
}

}  // namespace

void EmitInterfaceHeader(const IfaceContext& c, CodeWriter& w) {
    w.Open("struct " + c.name + " : public " + c.parent + " {");
    w.Line("// Fully qualified name: the interface token of every call it declares.");
    w.Line("static const char* descriptor;");
    w.Line();
    w.Line("bool isRemote() const override { return false; }");
    for (const ast::Method& m : c.iface.methods) {
        w.Line();
        if (ShapeOf(m) == Shape::kCallback)
            w.Line("using " + m.name + "_cb = " + CallbackType(m) + ";");
        w.Line("virtual " + ReturnType(m) + " " + m.name + "(" + Params(m) + ") = 0;");
    }
    w.Line();
    w.Line("// Base operations answered with this interface's identity.");
    w.Line(
        "::android::hardware::Return<void> interfaceChain(interfaceChain_cb _hidl_cb) override;");
    w.Line(
        "::android::hardware::Return<void> interfaceDescriptor(interfaceDescriptor_cb _hidl_cb) "
        "override;");
    w.Line("::android::hardware::Return<void> getHashChain(getHashChain_cb _hidl_cb) override;");
    w.Line();
    w.Line("// Null when `parent` is null or its chain lacks this descriptor; a chain");
    w.Line("// query that fails in transport comes back as that failure.");
    std::string self = "::android::hardware::Return<::android::sp<" + c.name + ">>";
    for (const ast::Decl* a : c.lineage) {
        w.Line("static " + self + " castFrom(const ::android::sp<" + QualifiedName(*a) +
               ">& parent, bool emitError = false);");
    }
    w.Line("static " + self + " castFrom(const ::android::sp<" + std::string(kBaseClass) +
           ">& parent, bool emitError = false);");
    w.Line();
    w.Line("// The service registered under `serviceName`, or null; getService waits for it.");
    w.Line("static ::android::sp<" + c.name +
           "> tryGetService(const std::string& serviceName = \"default\", bool getStub = false);");
    w.Line("static ::android::sp<" + c.name +
           "> getService(const std::string& serviceName = \"default\", bool getStub = false);");
    w.Line("__attribute__((warn_unused_result)) ::android::status_t registerAsService(");
    w.Line("    const std::string& serviceName = \"default\");");
    w.Line("static bool registerForNotifications(");
    w.Line("    const std::string& serviceName,");
    w.Line(
        "    const ::android::sp<::android::hidl::manager::V1_0::IServiceNotification>& "
        "notification);");
    w.Close("};");
    w.Line();
}

void EmitInterfaceSource(const IfaceContext& c, CodeWriter& w) {
    std::string n = c.name;
    w.Line("const char* " + n + "::descriptor(\"" + c.descriptor + "\");");
    w.Line();
    w.Open("::android::hardware::Return<void> " + n +
           "::interfaceChain(interfaceChain_cb _hidl_cb) {");
    std::string chain;
    for (const ast::Decl* a : c.lineage) chain += QualifiedName(*a) + "::descriptor, ";
    w.Line("_hidl_cb({" + chain + kBaseClass + "::descriptor});");
    w.Line("return ::android::hardware::Void();");
    w.Close();
    w.Line();
    w.Open("::android::hardware::Return<void> " + n +
           "::interfaceDescriptor(interfaceDescriptor_cb _hidl_cb) {");
    w.Line("_hidl_cb(" + n + "::descriptor);");
    w.Line("return ::android::hardware::Void();");
    w.Close();
    w.Line();
    std::vector<sema::Hash> hashes = c.model.HashChain(c.iface);
    w.Open("::android::hardware::Return<void> " + n + "::getHashChain(getHashChain_cb _hidl_cb) {");
    w.Line("// Own entry zero, then the frozen hash of each ancestor, the base's last.");
    w.Open("static const uint8_t kChain[" + std::to_string(hashes.size()) + "][32] = {");
    for (const sema::Hash& h : hashes) w.Line(HashLiteral(h) + ",");
    w.Close("};");
    w.Line("::android::hardware::hidl_vec<::android::hardware::hidl_array<uint8_t, 32>> chain(" +
           std::to_string(hashes.size() + 1) + ");");
    w.Open("for (size_t i = 0; i < " + std::to_string(hashes.size()) + "; ++i) {");
    w.Line("chain[i] = ::android::hardware::hidl_array<uint8_t, 32>(kChain[i]);");
    w.Close();
    w.Line("chain[" + std::to_string(hashes.size()) +
           "] = ::android::hardware::hidl_array<uint8_t, "
           "32>(::android::hidl::base::V1_0::kIBaseHash);");
    w.Line("_hidl_cb(chain);");
    w.Line("return ::android::hardware::Void();");
    w.Close();
    w.Line();

    std::string self = "::android::hardware::Return<::android::sp<" + n + ">>";
    w.Open(self + " " + n + "::castFrom(const ::android::sp<" + n +
           ">& parent, bool /*emitError*/) {");
    w.Line("return parent;");
    w.Close();
    w.Line();
    std::vector<std::string> others;
    for (size_t i = 1; i < c.lineage.size(); ++i) others.push_back(QualifiedName(*c.lineage[i]));
    others.push_back(kBaseClass);
    for (const std::string& from : others) {
        w.Open(self + " " + n + "::castFrom(const ::android::sp<" + from +
               ">& parent, bool emitError) {");
        w.Line("return ::android::hardware::details::castInterface<" + n + ", " + from + ", BpHw" +
               c.base + ">(parent, \"" + c.descriptor + "\", emitError);");
        w.Close();
        w.Line();
    }
    for (const char* kind : {"tryGetService", "getService"}) {
        bool retry = std::string(kind) == "getService";
        w.Open("::android::sp<" + n + "> " + n + "::" + kind +
               "(const std::string& serviceName, const bool getStub) {");
        w.Line("return ::android::hardware::details::getServiceInternal<BpHw" + c.base +
               ">(serviceName, " + (retry ? "true" : "false") + ", getStub);");
        w.Close();
        w.Line();
    }
    w.Open("::android::status_t " + n + "::registerAsService(const std::string& serviceName) {");
    w.Line("return ::android::hardware::details::registerAsServiceInternal(this, serviceName);");
    w.Close();
    w.Line();
    w.Open("bool " + n + "::registerForNotifications(");
    w.Line("    const std::string& serviceName,");
    w.Line(
        "    const ::android::sp<::android::hidl::manager::V1_0::IServiceNotification>& "
        "notification) {");
    w.Line("const ::android::sp<::android::hidl::manager::V1_0::IServiceManager> sm =");
    w.Line("    ::android::hardware::defaultServiceManager();");
    w.Line("if (sm == nullptr) return false;");
    w.Line("::android::hardware::Return<bool> success =");
    w.Line("    sm->registerForNotifications(\"" + c.descriptor +
           "\", serviceName, notification);");
    w.Line("return success.isOk() && success;");
    w.Close();
    w.Line();

    w.Line("namespace {");
    w.Line();
    w.Line("// Factories the runtime uses to serve an implementation over the transport");
    w.Line("// (stub) or in this process (passthrough wrapper).");
    w.Open("__attribute__((constructor)) void static_constructor() {");
    w.Line("::android::hardware::details::getBnConstructorMap().set(");
    w.Line("    " + n +
           "::descriptor, [](void* iIntf) -> ::android::sp<::android::hardware::IBinder> {");
    w.Line("        return new BnHw" + c.base + "(static_cast<" + n + "*>(iIntf));");
    w.Line("    });");
    w.Line("::android::hardware::details::getBsConstructorMap().set(");
    w.Line("    " + n + "::descriptor, [](void* iIntf) -> ::android::sp<" + kBaseClass + "> {");
    w.Line("        return new Bs" + c.base + "(static_cast<" + n + "*>(iIntf));");
    w.Line("    });");
    w.Close();
    w.Line();
    w.Open("__attribute__((destructor)) void static_destructor() {");
    w.Line("::android::hardware::details::getBnConstructorMap().erase(" + n + "::descriptor);");
    w.Line("::android::hardware::details::getBsConstructorMap().erase(" + n + "::descriptor);");
    w.Close();
    w.Line();
    w.Line("}  // namespace");
    w.Line();
}

}  // namespace idlc::hidl_cpp
