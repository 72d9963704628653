#pragma once

// Names shared by the generators of one interface's files.

#include <string>
#include <utility>
#include <vector>

#include "ast/ast.h"
#include "common/code_writer.h"
#include "sema/layout.h"
#include "sema/model.h"

namespace idlc::hidl_cpp {

struct IfaceContext {
    IfaceContext(const ast::Decl& iface, const sema::Model& model, sema::Layouts& layouts);

    const ast::Decl& iface;
    const sema::Model& model;
    sema::Layouts& layouts;
    std::string name;        // IDisplayOffload
    std::string base;        // DisplayOffload
    std::string ns;          // vendor::...::V2_0
    std::string dir;         // vendor/.../2.0
    std::string package;     // vendor...@2.0
    std::string descriptor;  // vendor...@2.0::IDisplayOffload
    std::string parent;      // qualified parent interface class (the base when none)
    // Every method with its declaring interface, by code.
    std::vector<std::pair<const ast::Decl*, const ast::Method*>> methods;
    // The interface itself, then each ancestor (not the base).
    std::vector<const ast::Decl*> lineage;

    // "HIDL::IDisplayOffload::reset::client"
    std::string TraceName(const std::string& method, const char* side) const {
        return "HIDL::" + name + "::" + method + "::" + side;
    }
    // Qualified class of an interface with a prefix: ("BpHw", 2.0 iface).
    static std::string ClassOf(const ast::Decl& d, const std::string& prefix);
};

constexpr const char* kBaseClass = "::android::hidl::base::V1_0::IBase";
constexpr const char* kBnBaseClass = "::android::hidl::base::V1_0::BnHwBase";
constexpr const char* kBpBaseClass = "::android::hidl::base::V1_0::BpHwBase";

// Sections of <Base>All.cpp and the headers, one generator each.
void EmitInterfaceHeader(const IfaceContext& c, CodeWriter& w);
void EmitInterfaceSource(const IfaceContext& c, CodeWriter& w);
void EmitProxyHeader(const IfaceContext& c, CodeWriter& w);
void EmitProxySource(const IfaceContext& c, CodeWriter& w);
void EmitStubHeader(const IfaceContext& c, CodeWriter& w);
void EmitStubSource(const IfaceContext& c, CodeWriter& w);
void EmitPassthroughHeader(const IfaceContext& c, CodeWriter& w);
void EmitPassthroughSource(const IfaceContext& c, CodeWriter& w);

}  // namespace idlc::hidl_cpp
