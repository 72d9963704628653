/*
 * Builds an ast::File from .aidl text by recursive descent, with one method per construct.
 * ParseFile lexes everything first, then Run reads the package, the imports and the declarations
 * until the end token. ParseDecl picks a branch by keyword and passes members to ParseMethod,
 * ParseConstant or ParseTypedName, which share ParseType and ParseInteger. The cursor and diags
 * are the common state; a failure travels up as null or false, so parsing stops at the first
 * syntax error.
 */
#include "aidl/parser.h"

#include <map>

#include "aidl/lexer.h"

namespace idlc::aidl {

namespace {

// Lookup is case sensitive: `String` is found here, while `string` is not, and ParseType then
// records it as a named type.
const std::map<std::string, ast::Builtin>& BuiltinNames() {
    static const std::map<std::string, ast::Builtin> kNames = {
        {"boolean", ast::Builtin::kBool},  {"byte", ast::Builtin::kInt8},
        {"char", ast::Builtin::kChar16},   {"int", ast::Builtin::kInt32},
        {"long", ast::Builtin::kInt64},    {"float", ast::Builtin::kFloat},
        {"double", ast::Builtin::kDouble}, {"String", ast::Builtin::kString},
    };
    return kNames;
}

// Gathered by ParseAnnotations before the annotated item is known, so each caller decides what
// fits. ParseDecl reads `vintf` and `backing` and refuses `nullable`; methods, arguments and typed
// names apply `nullable` to a type.
struct Annotations {
    bool vintf = false;
    bool nullable = false;
    std::string backing;  // @Backing(type=...)
    int line = 0;
};

// The cursor, path_ and diags_ come from TokenCursor. Nothing here rewinds the cursor, so an
// object serves for a single Run.
class Parser : TokenCursor {
  public:
    using TokenCursor::TokenCursor;

    std::unique_ptr<ast::File> Run() {
        auto file = std::make_unique<ast::File>();
        file->path = path_;
        file->language = ast::Language::kAidl;
        // The `||` chain runs left to right and stops at the first failure, so the order of the
        // operands is the grammar itself.
        if (!Expect("package") || !QualifiedName(&file->package) || !Expect(";")) return nullptr;
        while (Peek().text == "import") {
            Next();
            ast::Import imp;
            imp.line = Peek().line;
            std::string name;
            if (!QualifiedName(&name) || !Expect(";")) return nullptr;
            // The last dot separates package from type: `a.b.Foo` gives package `a.b` and name
            // `Foo`.
            size_t dot = name.rfind('.');
            if (dot == std::string::npos) {
                diags_.Error(path_, imp.line, "import needs a qualified name such as a.b.Type");
                return nullptr;
            }
            imp.package = name.substr(0, dot);
            imp.name = name.substr(dot + 1);
            file->imports.push_back(imp);
        }
        // ParseDecl either consumes at least its keyword or returns null, so this loop cannot
        // stall.
        while (Peek().kind != Token::Kind::kEnd) {
            auto decl = ParseDecl();
            if (!decl) return nullptr;
            file->decls.push_back(std::move(decl));
        }
        // Last gate for errors that were recorded without a failing return; a File leaves here
        // only if diags holds none.
        if (diags_.HasErrors()) return nullptr;
        return file;
    }

  private:
    // The lexer keeps dots inside identifiers, so a simple name has to refuse `a.b` explicitly.
    bool Name(std::string* out) {
        Token t = Next();
        if (t.kind != Token::Kind::kIdent || t.text.find('.') != std::string::npos) {
            Fail(t, "expected a name");
            return false;
        }
        *out = t.text;
        return true;
    }
    // The whole dotted name is a single token. A name without dots passes as well, which is why
    // Run checks imports for a dot itself.
    bool QualifiedName(std::string* out) {
        Token t = Next();
        if (t.kind != Token::Kind::kIdent) {
            Fail(t, "expected a qualified name");
            return false;
        }
        *out = t.text;
        return true;
    }

    bool ParseAnnotations(Annotations* a) {
        a->line = Peek().line;
        while (Peek().text == "@" && Peek().kind == Token::Kind::kPunct) {
            Next();
            Token name = Next();
            if (name.text == "VintfStability") {
                a->vintf = true;
            } else if (name.text == "nullable") {
                a->nullable = true;
            } else if (name.text == "Backing") {
                if (!Expect("(") || !Expect("type") || !Expect("=")) return false;
                Token type = Next();
                if (type.kind != Token::Kind::kString) {
                    return Fail(type, "expected a type name in quotes"), false;
                }
                // The lexer has already removed the quotes, so `type="int"` stores `int`.
                // ParseDecl checks the value later.
                a->backing = type.text;
                if (!Expect(")")) return false;
            } else if (name.text == "utf8InCpp" || name.text == "JavaDerive") {
                // The parenthesised part is optional, and its contents are dropped.
                if (Peek().text == "(" && !SkipParenthesised()) return false;
            } else {
                return Fail(name, "expected an annotation this compiler knows"), false;
            }
        }
        return true;
    }

    // The caller has already seen `(`. Skipping ends at the first `)`; the kEnd test keeps an
    // unclosed list from looping at the end of the input.
    bool SkipParenthesised() {
        Next();
        while (Peek().text != ")") {
            if (Peek().kind == Token::Kind::kEnd) return Fail(Peek(), "expected ')'"), false;
            Next();
        }
        Next();
        return true;
    }

    // Annotations come before the keyword, so they are collected first and checked once the kind
    // of declaration is known. A declaration that fails midway is freed by its unique_ptr and
    // never reaches the File.
    std::unique_ptr<ast::Decl> ParseDecl() {
        Annotations notes;
        if (!ParseAnnotations(&notes)) return nullptr;
        auto decl = std::make_unique<ast::Decl>();
        decl->file = path_;
        decl->line = notes.line;
        decl->vintfStability = notes.vintf;
        if (notes.nullable) {
            diags_.Error(path_, notes.line, "@nullable applies to types, not declarations");
            return nullptr;
        }
        // Remembered here and merged into each method below, since the Decl itself has no oneway
        // flag.
        bool onewayInterface = false;
        if (Peek().text == "oneway") {
            Next();
            onewayInterface = true;
            if (Peek().text != "interface") return Fail(Peek(), "expected 'interface'"), nullptr;
        }
        const Token head = Next();
        if (!notes.backing.empty() && head.text != "enum") {
            diags_.Error(path_, notes.line, "@Backing applies to enums only");
            return nullptr;
        }
        if (head.text == "parcelable") {
            decl->kind = ast::Decl::Kind::kStruct;
            if (!Name(&decl->name) || !Expect("{")) return nullptr;
            while (Peek().text != "}") {
                // Gives an unclosed body a message about the missing brace instead of one about a
                // missing type.
                if (Peek().kind == Token::Kind::kEnd) return Fail(Peek(), "expected '}'"), nullptr;
                if (Peek().text == "const") {
                    if (!ParseConstant(decl.get())) return nullptr;
                    continue;
                }
                ast::Field field;
                if (!ParseTypedName(&field.type, &field.name, &field.line)) return nullptr;
                // Without `=` the field's default keeps its kNone kind.
                if (Peek().text == "=" && !ParseFieldDefault(&field)) return nullptr;
                if (!Expect(";")) return nullptr;
                decl->fields.push_back(std::move(field));
            }
            Next();
        } else if (head.text == "enum") {
            decl->kind = ast::Decl::Kind::kEnum;
            if (!Name(&decl->name)) return nullptr;
            decl->underlying.kind = ast::TypeRef::Kind::kBuiltin;
            decl->underlying.line = decl->line;
            // An enum without @Backing is stored as a byte.
            const std::string backing = notes.backing.empty() ? "byte" : notes.backing;
            if (backing == "byte") {
                decl->underlying.builtin = ast::Builtin::kInt8;
            } else if (backing == "int") {
                decl->underlying.builtin = ast::Builtin::kInt32;
            } else if (backing == "long") {
                decl->underlying.builtin = ast::Builtin::kInt64;
            } else {
                diags_.Error(
                    path_, notes.line,
                    "@Backing type must be \"byte\", \"int\" or \"long\", not \"" + backing + "\"");
                return nullptr;
            }
            if (!Expect("{")) return nullptr;
            // Value for the next enumerator that has none of its own: `A, B = 5, C` gives 0, 5, 6.
            // The arithmetic is unsigned, so after `A = -1`, held as all ones, the increment wraps
            // and the next value is 0.
            uint64_t next = 0;
            // No kEnd test is needed in this loop, because Name refuses the end token.
            while (Peek().text != "}") {
                ast::EnumValue v;
                v.line = Peek().line;
                if (!Name(&v.name)) return nullptr;
                v.value = next;
                if (Peek().text == "=") {
                    Next();
                    if (!ParseInteger(&v.value)) return nullptr;
                }
                next = v.value + 1;
                decl->values.push_back(v);
                // A comma may also follow the last value, as the loop then meets `}` and ends.
                if (Peek().text == ",") {
                    Next();
                } else if (Peek().text != "}") {
                    return Fail(Peek(), "expected ',' or '}'"), nullptr;
                }
            }
            Next();
        } else if (head.text == "interface") {
            decl->kind = ast::Decl::Kind::kInterface;
            if (!Name(&decl->name) || !Expect("{")) return nullptr;
            while (Peek().text != "}") {
                if (Peek().kind == Token::Kind::kEnd) return Fail(Peek(), "expected '}'"), nullptr;
                if (Peek().text == "const") {
                    if (!ParseConstant(decl.get())) return nullptr;
                    continue;
                }
                ast::Method m;
                if (!ParseMethod(&m)) return nullptr;
                // Merged before the result check, so a method returning a value inside a `oneway
                // interface` is refused even when it is not marked itself.
                m.oneway = m.oneway || onewayInterface;
                if (m.oneway && !m.results.empty()) {
                    diags_.Error(path_, m.line,
                                 "oneway method '" + m.name + "' cannot have a result");
                    return nullptr;
                }
                decl->methods.push_back(std::move(m));
            }
            Next();
        } else {
            Fail(head, "expected a declaration (parcelable, enum or interface)");
            return nullptr;
        }
        return decl;
    }

    // `= -1`, `= true` or `= Enum.NAME`; the back end checks it against the type.
    bool ParseFieldDefault(ast::Field* field) {
        // The caller has only peeked at `=`; this consumes it and keeps its line.
        field->initial.line = Next().line;  // =
        // The token decides the form of the default. `t` is read only before the cursor moves on.
        const Token& t = Peek();
        if (t.kind == Token::Kind::kIdent && (t.text == "true" || t.text == "false")) {
            field->initial.kind = ast::FieldDefault::Kind::kBool;
            field->initial.value = Next().text == "true";
            return true;
        }
        // Only the part after the last dot is kept: `Color.RED` stores `RED`. A bare `RED` is
        // refused.
        if (t.kind == Token::Kind::kIdent) {
            const std::string text = Next().text;
            const size_t dot = text.rfind('.');
            if (dot == std::string::npos) {
                diags_.Error(path_, field->initial.line,
                             "default of field '" + field->name + "' must be a number, true, "
                             "false or Enum.NAME");
                return false;
            }
            field->initial.kind = ast::FieldDefault::Kind::kEnumerator;
            field->initial.enumerator = text.substr(dot + 1);
            return true;
        }
        field->initial.kind = ast::FieldDefault::Kind::kInteger;
        return ParseInteger(&field->initial.value);
    }

    // Called with `const` still unread. The type is parsed first because it decides whether a
    // string or an integer must follow; boolean, char, float, double, named and array types are
    // refused. The constant is added to the declaration only after its `;` has been read.
    bool ParseConstant(ast::Decl* decl) {
        ast::Constant c;
        c.line = Next().line;  // const
        int line = 0;
        if (!ParseTypedName(&c.type, &c.name, &line) || !Expect("=")) return false;
        const bool isString =
            c.type.kind == ast::TypeRef::Kind::kBuiltin && c.type.builtin == ast::Builtin::kString;
        const bool isInteger =
            c.type.kind == ast::TypeRef::Kind::kBuiltin &&
            (c.type.builtin == ast::Builtin::kInt8 || c.type.builtin == ast::Builtin::kInt32 ||
             c.type.builtin == ast::Builtin::kInt64);
        if (isString) {
            Token text = Next();
            if (text.kind != Token::Kind::kString) return Fail(text, "expected a string"), false;
            c.text = text.text;
        } else if (isInteger) {
            if (!ParseInteger(&c.value)) return false;
        } else {
            diags_.Error(path_, c.line,
                         "constant '" + c.name + "' must be a byte, int, long or String");
            return false;
        }
        if (!Expect(";")) return false;
        decl->constants.push_back(std::move(c));
        return true;
    }

    // Reads annotations, `oneway`, result type, name and arguments in source order. The
    // interface-wide oneway flag is not known here; ParseDecl adds it afterwards.
    bool ParseMethod(ast::Method* m) {
        Annotations notes;
        if (!ParseAnnotations(&notes)) return false;
        m->line = notes.line;
        if (Peek().text == "oneway") {
            Next();
            m->oneway = true;
        }
        ast::TypeRef result;
        // ParseType refuses `void`, so it has to be recognised before a result type is parsed.
        const bool hasResult = Peek().text != "void";
        if (!hasResult) {
            Next();
        } else {
            if (!ParseType(&result)) return false;
            if (notes.nullable) ApplyNullable(&result);
            if (diags_.HasErrors()) return false;
        }
        if (!Name(&m->name) || !Expect("(")) return false;
        if (hasResult) {
            // The return value becomes the single entry in `results`; a void method leaves that
            // list empty.
            ast::Field r;
            r.name = "_aidl_return";
            r.type = result;
            r.line = m->line;
            m->results.push_back(std::move(r));
        }
        if (Peek().text == ")") {
            Next();
        } else {
            // The empty list was handled above, so each pass needs an argument. In `(int a,)` the
            // comma leads to another ParseArgument, which fails on `)`.
            while (true) {
                ast::Field arg;
                if (!ParseArgument(*m, &arg)) return false;
                m->args.push_back(std::move(arg));
                Token t = Next();
                if (t.text == ")") break;
                if (t.text != ",") return Fail(t, "expected ',' or ')'"), false;
            }
        }
        // Caught here so that `void f() = 3;` gets a specific message rather than a complaint
        // about a missing `;`.
        if (Peek().text == "=") {
            Token at = Next();
            diags_.Error(path_, at.line,
                         "method '" + m->name + "' names its code; codes follow declaration order");
            return false;
        }
        return Expect(";");
    }

    // `m` serves only the error text; its name is already set, since ParseMethod reads it before
    // the arguments.
    bool ParseArgument(const ast::Method& m, ast::Field* arg) {
        Annotations notes;
        if (!ParseAnnotations(&notes)) return false;
        arg->line = notes.line;
        const std::string& dir = Peek().text;
        if (dir == "out" || dir == "inout") {
            diags_.Error(path_, Peek().line,
                         "'" + dir + "' arguments are not supported (method '" + m.name + "')");
            return false;
        }
        // `in` is optional and leaves no trace in the model, so `in int a` and `int a` give the
        // same field.
        if (dir == "in") Next();
        if (!ParseType(&arg->type) || !Name(&arg->name)) return false;
        if (notes.nullable) ApplyNullable(&arg->type);
        // ApplyNullable returns nothing, so its refusal shows only through diags.
        return !diags_.HasErrors();
    }

    // A type and a name, with leading annotations (fields, constants).
    bool ParseTypedName(ast::TypeRef* type, std::string* name, int* line) {
        // Annotations precede the type, so nullability waits until ParseType has finished. In
        // `@nullable String[] s` the flag therefore lands on the vector, not on its String
        // element.
        Annotations notes;
        if (!ParseAnnotations(&notes)) return false;
        *line = notes.line;
        if (!ParseType(type) || !Name(name)) return false;
        if (notes.nullable) ApplyNullable(type);
        return !diags_.HasErrors();
    }

    // Refuses builtins other than String, and fixed-size arrays; `T[]` is a kVec and passes, as do
    // named types.
    void ApplyNullable(ast::TypeRef* type) {
        const bool scalar =
            type->kind == ast::TypeRef::Kind::kBuiltin && type->builtin != ast::Builtin::kString;
        if (scalar || type->kind == ast::TypeRef::Kind::kArray) {
            diags_.Error(path_, type->line, "@nullable needs a String, array, record or interface");
            return;
        }
        type->nullable = true;
    }

    // Reads a builtin or named type, then at most one `[]` or `[N]` suffix. Named types keep only
    // their spelling.
    bool ParseType(ast::TypeRef* t) {
        t->line = Peek().line;
        const auto& names = BuiltinNames();
        auto it = names.find(Peek().text);
        // The kind test keeps a string literal with the text `int` from passing as the type.
        if (it != names.end() && Peek().kind == Token::Kind::kIdent) {
            Next();
            t->kind = ast::TypeRef::Kind::kBuiltin;
            t->builtin = it->second;
        } else {
            Token name = Next();
            if (name.kind != Token::Kind::kIdent || name.text == "void") {
                return Fail(name, "expected a type"), false;
            }
            t->kind = ast::TypeRef::Kind::kNamed;
            t->spelled = name.text;
        }
        if (Peek().text == "[") {
            Next();
            // The type read so far becomes the element. It must be copied before `*t` is reset,
            // and the reset keeps the element's builtin or spelling out of the outer type.
            // `int[4]` ends as a kArray with count 4 whose element is kInt32.
            auto inner = std::make_shared<ast::TypeRef>(*t);
            *t = ast::TypeRef{};
            t->line = inner->line;
            t->element = inner;
            if (Peek().text == "]") {
                t->kind = ast::TypeRef::Kind::kVec;
            } else {
                // The size must be a literal from 1 to 2147483647; a constant's name is refused.
                Token num = Next();
                uint64_t n = 0;
                if (num.kind != Token::Kind::kNumber || !ParseNumber(num.text, &n) || n == 0 ||
                    n > 0x7fffffff) {
                    return Fail(num, "expected a positive array size"), false;
                }
                t->kind = ast::TypeRef::Kind::kArray;
                t->arrayCount = n;
            }
            if (!Expect("]")) return false;
            if (Peek().text == "[")
                return Fail(Peek(), "arrays of arrays are not supported"), false;
        }
        return true;
    }

    // The lexer emits `-` as a separate token, so the sign is handled here. For `-1`, `*out` is
    // first 1, then `~1 + 1` gives 0xFFFFFFFFFFFFFFFF; unsigned arithmetic keeps this well
    // defined.
    bool ParseInteger(uint64_t* out) {
        bool negative = Peek().text == "-" && Peek().kind == Token::Kind::kPunct;
        if (negative) Next();
        Token num = Next();
        if (num.kind != Token::Kind::kNumber || !ParseNumber(num.text, out)) {
            return Fail(num, "expected a number"), false;
        }
        // Kept as the two's complement; signed types print it back as negative.
        if (negative) *out = ~*out + 1;
        return true;
    }

    // Long literals may carry an L.
    static bool ParseNumber(std::string text, uint64_t* out) {
        // Removes one suffix at most, from a by-value copy, so `10L` is converted as `10` and the
        // token stays unchanged.
        if (!text.empty() && (text.back() == 'L' || text.back() == 'l')) text.pop_back();
        return ParseUnsigned(text, out);
    }
};

}  // namespace

std::unique_ptr<ast::File> ParseFile(const std::string& path, const std::string& source,
                                     Diagnostics& diags) {
    std::vector<Token> tokens = Lex(path, source, diags);
    // Lex carries on past unexpected characters, so its tokens may have gaps; parsing them would
    // only add misleading errors.
    if (diags.HasErrors()) return nullptr;
    return Parser(path, std::move(tokens), diags).Run();
}

}  // namespace idlc::aidl
