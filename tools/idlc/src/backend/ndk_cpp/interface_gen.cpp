#include "backend/ndk_cpp/interface_gen.h"

#include "backend/ndk_cpp/names.h"
#include "backend/ndk_cpp/proxy_stub_gen.h"
#include "backend/ndk_cpp/types_gen.h"
#include "common/code_writer.h"

namespace idlc::ndk_cpp {

namespace {

// Records, enums and interfaces the methods name (the interface itself aside).
DeclSet NamedByMethods(const ast::Decl& iface) {
    DeclSet named;
    for (const ast::Method& m : iface.methods) {
        for (const auto* list : {&m.args, &m.results}) {
            for (const ast::Field& f : *list) NamedDecls(f.type, &named);
        }
    }
    named.erase(&iface);
    return named;
}

std::string InterfaceHeader(const ast::Decl& iface) {
    const std::string& I = iface.name;
    const ast::Package& pkg = *iface.package;
    DeclSet named = NamedByMethods(iface);
    DeclSet values, interfaces;
    for (const ast::Decl* d : named) {
        (d->kind == ast::Decl::Kind::kInterface ? interfaces : values).insert(d);
    }

    CodeWriter w;
    w.Line(Banner(iface)).Line("#pragma once").Line();
    w.Line("#include <android/binder_interface_utils.h>");
    w.Line("#include <android/binder_parcel_utils.h>").Line();
    w.Line("#include <array>").Line("#include <cstdint>").Line("#include <memory>");
    w.Line("#include <optional>").Line("#include <string>").Line("#include <vector>");
    if (!values.empty()) w.Line();
    WriteIncludes(w, values, &iface);
    w.Line();
    // Interfaces the methods take are declared here and defined in their own headers.
    for (const ast::Decl* d : interfaces) {
        w.Line("namespace " + Namespace(*d->package) + " {");
        w.Line("class " + d->name + ";").Line("}").Line();
    }
    OpenNamespace(w, pkg);
    w.Open("class " + I + " : public ::ndk::ICInterface {");
    w.Outdent();
    w.Line("  public:");
    w.Indent();
    w.Line("static const char* descriptor;");
    w.Line("static constexpr int32_t version = " + std::to_string(pkg.aidlVersion) + ";");
    w.Line("static inline const std::string hash = \"" + pkg.aidlHash + "\";");
    w.Line("// The class of the platform, defined when the library loads.");
    w.Line("static AIBinder_Class* const clazz;").Line();
    for (const ast::Method& m : iface.methods) {
        w.Line("static constexpr transaction_code_t TRANSACTION_" + m.name +
               " = FIRST_CALL_TRANSACTION + " + std::to_string(m.code - 1) + ";");
    }
    w.Line("static constexpr transaction_code_t TRANSACTION_getInterfaceVersion = 16777215;");
    w.Line("static constexpr transaction_code_t TRANSACTION_getInterfaceHash = 16777214;");
    if (!iface.constants.empty()) w.Line();
    WriteConstants(w, iface);
    w.Line();
    w.Line(I + "();").Line("~" + I + "() override;").Line();
    w.Line("static std::shared_ptr<" + I + "> fromBinder(const ::ndk::SpAIBinder& binder);");
    w.Line("static binder_status_t writeToParcel(AParcel* parcel, const std::shared_ptr<" + I +
           ">& instance);");
    w.Line("static binder_status_t readFromParcel(const AParcel* parcel, std::shared_ptr<" + I +
           ">* instance);");
    w.Line("// An empty pointer is refused (false). Safe against concurrent proxy calls.");
    w.Line("static bool setDefaultImpl(const std::shared_ptr<" + I + ">& impl);");
    w.Line("static std::shared_ptr<" + I + "> getDefaultImpl();").Line();
    for (const ast::Method& m : iface.methods) {
        w.Line("virtual ::ndk::ScopedAStatus " + m.name + "(" + Parameters(m) + ") = 0;");
    }
    w.Line("virtual ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) = 0;");
    w.Line("virtual ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) = 0;");
    w.Line();
    w.Outdent();
    w.Line("  private:");
    w.Indent();
    w.Line("// Read and written only through std::atomic_load / std::atomic_store.");
    w.Line("static std::shared_ptr<" + I + "> default_impl;");
    w.Close("};").Line();

    w.Open("class " + I + "Default : public " + I + " {");
    w.Outdent();
    w.Line("  public:");
    w.Indent();
    for (const ast::Method& m : iface.methods) {
        w.Line("::ndk::ScopedAStatus " + m.name + "(" + Parameters(m) + ") override;");
    }
    w.Line("::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;");
    w.Line("::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;");
    w.Line("::ndk::SpAIBinder asBinder() override;");
    w.Line("bool isRemote() override;");
    w.Close("};");
    CloseNamespace(w, pkg);
    return w.Text();
}

std::string ProxyHeader(const ast::Decl& iface) {
    const std::string Bp = "Bp" + BaseName(iface);
    CodeWriter w;
    w.Line(Banner(iface)).Line("#pragma once").Line();
    w.Line("#include <" + HeaderPath(*iface.package, iface.name) + ">").Line();
    w.Line("#include <atomic>").Line("#include <mutex>").Line();
    OpenNamespace(w, *iface.package);
    w.Open("class " + Bp + " : public ::ndk::BpCInterface<" + iface.name + "> {");
    w.Outdent();
    w.Line("  public:");
    w.Indent();
    w.Line("explicit " + Bp + "(const ::ndk::SpAIBinder& binder);");
    w.Line("~" + Bp + "() override;").Line();
    for (const ast::Method& m : iface.methods) {
        w.Line("::ndk::ScopedAStatus " + m.name + "(" + Parameters(m) + ") override;");
    }
    w.Line("::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;");
    w.Line("::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;").Line();
    w.Line("// The peer's answers, once it gave them (-1 and \"-1\": not yet).");
    w.Line("std::atomic<int32_t> _aidl_cached_version = -1;");
    w.Line("std::string _aidl_cached_hash = \"-1\";");
    w.Line("std::mutex _aidl_cached_hash_mutex;");
    w.Close("};");
    CloseNamespace(w, *iface.package);
    return w.Text();
}

std::string StubHeader(const ast::Decl& iface) {
    const std::string Bn = "Bn" + BaseName(iface);
    CodeWriter w;
    w.Line(Banner(iface)).Line("#pragma once").Line();
    w.Line("#include <" + HeaderPath(*iface.package, iface.name) + ">").Line();
    OpenNamespace(w, *iface.package);
    w.Open("class " + Bn + " : public ::ndk::BnCInterface<" + iface.name + "> {");
    w.Outdent();
    w.Line("  public:");
    w.Indent();
    w.Line(Bn + "();").Line("~" + Bn + "() override;").Line();
    w.Line("::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) final;");
    w.Line("::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) final;").Line();
    w.Outdent();
    w.Line("  protected:");
    w.Indent();
    w.Line("::ndk::SpAIBinder createBinder() override;");
    w.Close("};");
    CloseNamespace(w, *iface.package);
    return w.Text();
}

std::string Source(const ast::Decl& iface) {
    const std::string& I = iface.name;
    const std::string Bp = "Bp" + BaseName(iface);
    const std::string Bn = "Bn" + BaseName(iface);
    const ast::Package& pkg = *iface.package;
    CodeWriter w;
    w.Line(Banner(iface)).Line();
    w.Line("#include <" + HeaderPath(pkg, Bn) + ">");
    w.Line("#include <" + HeaderPath(pkg, Bp) + ">");
    w.Line("#include <" + HeaderPath(pkg, I) + ">");
    DeclSet interfaces;
    for (const ast::Decl* d : NamedByMethods(iface)) {
        if (d->kind == ast::Decl::Kind::kInterface) interfaces.insert(d);
    }
    WriteIncludes(w, interfaces, &iface);
    w.Line("#include <android/binder_stability.h>").Line();
    w.Line("#include <cstring>").Line();
    OpenNamespace(w, pkg);
    WriteDispatch(w, iface);
    w.Line("const char* " + I + "::descriptor = \"" + Descriptor(iface) + "\";");
    w.Line("AIBinder_Class* const " + I + "::clazz = ::ndk::ICInterface::defineClass(" + I +
           "::descriptor, _aidl_onTransact);");
    w.Line("std::shared_ptr<" + I + "> " + I + "::default_impl;").Line();

    // The interface's statics.
    w.Line(I + "::" + I + "() = default;").Line(I + "::~" + I + "() = default;").Line();
    w.Open("std::shared_ptr<" + I + "> " + I + "::fromBinder(const ::ndk::SpAIBinder& binder) {");
    w.Open("if (!AIBinder_associateClass(binder.get(), clazz)) {");
    w.Line("const AIBinder_Class* current = AIBinder_getClass(binder.get());");
    w.Line("if (current == nullptr) return nullptr;");
    w.Line(
        "if (std::strcmp(AIBinder_Class_getDescriptor(current), descriptor) != 0) return nullptr;");
    w.Line("return ::ndk::SharedRefBase::make<" + Bp + ">(binder);");
    w.Close();
    w.Line("std::shared_ptr<::ndk::ICInterface> local =");
    w.Line("    ::ndk::ICInterface::ICInterfaceData::getInterface(binder.get());");
    w.Line("if (local != nullptr) return std::static_pointer_cast<" + I + ">(local);");
    w.Line("return ::ndk::SharedRefBase::make<" + Bp + ">(binder);");
    w.Close().Line();
    w.Open("binder_status_t " + I + "::writeToParcel(AParcel* parcel, const std::shared_ptr<" + I +
           ">& instance) {");
    w.Line("return ::ndk::AParcel_writeData(parcel, instance);");
    w.Close().Line();
    w.Open("binder_status_t " + I + "::readFromParcel(const AParcel* parcel, std::shared_ptr<" + I +
           ">* instance) {");
    w.Line("return ::ndk::AParcel_readData(parcel, instance);");
    w.Close().Line();
    w.Open("bool " + I + "::setDefaultImpl(const std::shared_ptr<" + I + ">& impl) {");
    w.Line("if (impl == nullptr) return false;");
    w.Line("std::atomic_store(&default_impl, impl);");
    w.Line("return true;");
    w.Close().Line();
    w.Open("std::shared_ptr<" + I + "> " + I + "::getDefaultImpl() {");
    w.Line("return std::atomic_load(&default_impl);");
    w.Close().Line();

    WriteProxy(w, iface);
    WriteStub(w, iface);

    // The default implementation: every method unknown, meta methods empty.
    for (const ast::Method& m : iface.methods) {
        w.Open("::ndk::ScopedAStatus " + I + "Default::" + m.name + "(" + Parameters(m, false) +
               ") {");
        w.Line("return ::ndk::ScopedAStatus::fromStatus(STATUS_UNKNOWN_TRANSACTION);");
        w.Close().Line();
    }
    w.Open("::ndk::ScopedAStatus " + I + "Default::getInterfaceVersion(int32_t* _aidl_return) {");
    w.Line("*_aidl_return = 0;").Line("return ::ndk::ScopedAStatus::ok();");
    w.Close().Line();
    w.Open("::ndk::ScopedAStatus " + I + "Default::getInterfaceHash(std::string* _aidl_return) {");
    w.Line("*_aidl_return = \"\";").Line("return ::ndk::ScopedAStatus::ok();");
    w.Close().Line();
    w.Line("::ndk::SpAIBinder " + I + "Default::asBinder() { return ::ndk::SpAIBinder(); }");
    w.Line("bool " + I + "Default::isRemote() { return false; }");
    CloseNamespace(w, pkg);
    return w.Text();
}

}  // namespace

bool GenerateInterface(const ast::Decl& iface, Diagnostics& diags, std::vector<OutputFile>* out) {
    bool ok = true;
    for (const ast::Method& m : iface.methods) {
        for (const auto* list : {&m.args, &m.results}) {
            for (const ast::Field& f : *list) ok = CheckWireKind(f.type, iface.file, diags) && ok;
        }
    }
    if (!ok) return false;
    const ast::Package& pkg = *iface.package;
    const std::string base = BaseName(iface);
    out->push_back({"include/" + HeaderPath(pkg, iface.name), InterfaceHeader(iface)});
    out->push_back({"include/" + HeaderPath(pkg, "Bp" + base), ProxyHeader(iface)});
    out->push_back({"include/" + HeaderPath(pkg, "Bn" + base), StubHeader(iface)});
    out->push_back({SourcePath(pkg, iface.name), Source(iface)});
    return true;
}

}  // namespace idlc::ndk_cpp
