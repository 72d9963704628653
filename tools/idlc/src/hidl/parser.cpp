/*
 * Turns the tokens of one .hal source into an ast::File by recursive descent. ParseFile runs the
 * lexer first and starts a Parser only when no error is recorded; Run then reads the package line,
 * the imports and the declarations, in that order. The parse methods share the cursor position of
 * TokenCursor, and each consumes the tokens it accepts. There is no recovery: the first syntax
 * error is reported and passed up as false or null, which drops the partly built tree. Type names
 * are only stored as text here.
 */
#include "hidl/parser.h"

#include <functional>
#include <map>

#include "hidl/lexer.h"

namespace idlc::hidl {

namespace {

// Looked up by ParseType before it tries a named type, so these words cannot refer to a declared
// type.
const std::map<std::string, ast::Builtin>& BuiltinNames() {
    static const std::map<std::string, ast::Builtin> kNames = {
        {"bool", ast::Builtin::kBool},       {"int8_t", ast::Builtin::kInt8},
        {"uint8_t", ast::Builtin::kUint8},   {"int16_t", ast::Builtin::kInt16},
        {"uint16_t", ast::Builtin::kUint16}, {"int32_t", ast::Builtin::kInt32},
        {"uint32_t", ast::Builtin::kUint32}, {"int64_t", ast::Builtin::kInt64},
        {"uint64_t", ast::Builtin::kUint64}, {"float", ast::Builtin::kFloat},
        {"double", ast::Builtin::kDouble},   {"string", ast::Builtin::kString},
        {"memory", ast::Builtin::kMemory},   {"handle", ast::Builtin::kHandle},
    };
    return kNames;
}

// Walks the token list once from front to back, so a Parser serves for one Run(). The token list
// must not be empty and must end in a kEnd token: Peek() repeats the last token instead of running
// off the end, and the loops here stop on that kind.
class Parser : TokenCursor {
  public:
    using TokenCursor::TokenCursor;

    std::unique_ptr<ast::File> Run() {
        auto file = std::make_unique<ast::File>();
        file->path = path_;
        if (!Keyword("package")) return nullptr;
        Token pkg = Next();
        // A dotted name is a single identifier token, so the '@' inside it is what tells a
        // versioned package name from a plain identifier.
        if (pkg.kind != Token::Kind::kIdent || pkg.text.find('@') == std::string::npos) {
            Fail(pkg, "expected a package name such as a.b@1.0");
            return nullptr;
        }
        file->package = pkg.text;
        if (!Expect(";")) return nullptr;
        while (Peek().text == "import") {
            Next();
            ast::Import imp;
            imp.line = Peek().line;
            Token what = Next();
            if (what.kind != Token::Kind::kIdent || what.text.find('@') == std::string::npos) {
                Fail(what, "expected a package name after 'import'");
                return nullptr;
            }
            imp.package = what.text;
            // Without "::" the import covers the whole package and imp.name stays empty.
            if (Peek().text == "::") {
                Next();
                Token name = Next();
                if (name.kind != Token::Kind::kIdent) {
                    Fail(name, "expected a type name after '::'");
                    return nullptr;
                }
                imp.name = name.text;
            }
            if (!Expect(";")) return nullptr;
            file->imports.push_back(imp);
        }
        while (Peek().kind != Token::Kind::kEnd) {
            auto decl = ParseDecl(nullptr);
            if (!decl) return nullptr;
            file->decls.push_back(std::move(decl));
        }
        // The diagnostics are shared with the caller, so this also refuses a file when errors came
        // from elsewhere.
        if (diags_.HasErrors()) return nullptr;
        return file;
    }

  private:
    bool Keyword(const std::string& word) { return Expect(word); }
    // Accepts a simple name only. The check for '.' and '@' is needed because the lexer keeps both
    // inside identifiers, so "a.b" would otherwise pass as one name.
    bool Name(std::string* out) {
        Token t = Next();
        if (t.kind != Token::Kind::kIdent || t.text.find_first_of(".@") != std::string::npos) {
            Fail(t, "expected a name");
            return false;
        }
        *out = t.text;
        return true;
    }

    // Reads one declaration with its closing ';'. `outer` is the enclosing declaration, or null at
    // the top level; the pointer stays good because each Decl lives in its own heap object, whose
    // address does not change when the owning pointer is moved.
    std::unique_ptr<ast::Decl> ParseDecl(const ast::Decl* outer) {
        // The reference stays valid across Next(), which moves only the position and leaves the
        // token list alone.
        const Token& head = Peek();
        auto decl = std::make_unique<ast::Decl>();
        decl->outer = outer;
        decl->file = path_;
        decl->line = head.line;
        if (head.text == "struct" || head.text == "safe_union") {
            decl->kind =
                head.text == "struct" ? ast::Decl::Kind::kStruct : ast::Decl::Kind::kSafeUnion;
            Next();
            if (!Name(&decl->name) || !Expect("{")) return nullptr;
            bool ok = ParseBody(*decl, [&] {
                ast::Field field;
                if (!ParseField(&field) || !Expect(";")) return false;
                decl->fields.push_back(std::move(field));
                return true;
            });
            if (!ok) return nullptr;
        } else if (head.text == "enum") {
            decl->kind = ast::Decl::Kind::kEnum;
            Next();
            if (!Name(&decl->name) || !Expect(":") || !ParseType(&decl->underlying)) return nullptr;
            if (!Expect("{")) return nullptr;
            // Values count up from the last one given: A, B = 5, C yields 0, 5, 6. After -2 the
            // next value is -1, and after -1 the unsigned sum wraps to 0.
            uint64_t next = 0;
            // A missing brace cannot loop forever: at the end of the file Name() fails on the kEnd
            // token. A comma before the closing brace is accepted.
            while (Peek().text != "}") {
                ast::EnumValue v;
                v.line = Peek().line;
                if (!Name(&v.name)) return nullptr;
                v.value = next;
                if (Peek().text == "=") {
                    Next();
                    bool negative = Peek().text == "-";
                    if (negative) Next();
                    Token num = Next();
                    if (num.kind != Token::Kind::kNumber || !ParseNumber(num.text, &v.value)) {
                        return Fail(num, "expected a number"), nullptr;
                    }
                    // Kept as the two's complement; signed enums print it back as negative.
                    if (negative) v.value = ~v.value + 1;
                }
                next = v.value + 1;
                decl->values.push_back(v);
                if (Peek().text == ",") {
                    Next();
                } else if (Peek().text != "}") {
                    return Fail(Peek(), "expected ',' or '}'"), nullptr;
                }
            }
            Next();
        } else if (head.text == "interface") {
            decl->kind = ast::Decl::Kind::kInterface;
            Next();
            if (!Name(&decl->name)) return nullptr;
            if (Peek().text == "extends") {
                Next();
                // Only the spelling is recorded; whether it names an interface is checked when
                // names are resolved.
                if (!ParseNamedType(&decl->extends)) return nullptr;
            }
            if (!Expect("{")) return nullptr;
            bool ok = ParseBody(*decl, [&] {
                ast::Method m;
                if (!ParseMethod(&m)) return false;
                decl->methods.push_back(std::move(m));
                return true;
            });
            if (!ok) return nullptr;
        } else {
            Fail(head, "expected a declaration (struct, safe_union, enum or interface)");
            return nullptr;
        }
        if (!Expect(";")) return nullptr;
        return decl;
    }

    // Members up to the closing brace: nested declarations, or what `member`
    // parses (fields, methods).
    bool ParseBody(ast::Decl& decl, const std::function<bool()>& member) {
        while (Peek().text != "}") {
            // Needed because the end token repeats, so without this test the loop would rely on
            // `member` to notice the end of the file.
            if (Peek().kind == Token::Kind::kEnd) return Fail(Peek(), "expected '}'"), false;
            // A member that starts with one of the declaration words is read as a nested
            // declaration, before `member` gets to see it.
            if (IsDeclStart()) {
                auto inner = ParseDecl(&decl);
                if (!inner) return false;
                decl.nested.push_back(std::move(inner));
            } else if (!member()) {
                return false;
            }
        }
        Next();
        return true;
    }

    bool IsDeclStart() const {
        const std::string& t = Peek().text;
        return t == "struct" || t == "safe_union" || t == "enum" || t == "interface";
    }

    bool ParseMethod(ast::Method* m) {
        m->line = Peek().line;
        if (Peek().text == "oneway") {
            Next();
            m->oneway = true;
        }
        if (!Name(&m->name) || !ParseFieldList(&m->args)) return false;
        if (Peek().text == "generates") {
            Next();
            if (!ParseFieldList(&m->results)) return false;
            // Even an empty "generates ()" is refused for a oneway method. The error carries the
            // line where the method starts, not that of the result list.
            if (m->oneway) {
                diags_.Error(path_, m->line,
                             "oneway method '" + m->name + "' cannot generate results");
                return false;
            }
        }
        return Expect(";");
    }

    // Reads "(type name, ...)", for arguments and results alike. "()" leaves the list empty, and a
    // comma must be followed by another field, so "(T a,)" fails.
    bool ParseFieldList(std::vector<ast::Field>* out) {
        if (!Expect("(")) return false;
        if (Peek().text == ")") return Next(), true;
        while (true) {
            ast::Field f;
            if (!ParseField(&f)) return false;
            out->push_back(std::move(f));
            Token t = Next();
            if (t.text == ")") return true;
            if (t.text != ",") return Fail(t, "expected ',' or ')'"), false;
        }
    }

    bool ParseField(ast::Field* f) {
        f->line = Peek().line;
        return ParseType(&f->type) && Name(&f->name);
    }

    // Fills *t with a vec, a builtin or a named type, then wraps it in any array dimensions that
    // follow. The element of a vec is parsed by the same method, so vec<T[4]> and vec<T>[4] both
    // work and differ in nesting.
    bool ParseType(ast::TypeRef* t) {
        t->line = Peek().line;
        if (Peek().text == "vec") {
            Next();
            t->kind = ast::TypeRef::Kind::kVec;
            t->element = std::make_shared<ast::TypeRef>();
            if (!Expect("<") || !ParseType(t->element.get()) || !Expect(">")) return false;
        } else {
            const auto& names = BuiltinNames();
            auto it = names.find(Peek().text);
            if (it != names.end()) {
                Next();
                t->kind = ast::TypeRef::Kind::kBuiltin;
                t->builtin = it->second;
            } else if (!ParseNamedType(t)) {
                return false;
            }
        }
        // Array dimensions, outermost first: T[2][3] is two arrays of three T.
        std::vector<uint64_t> dims;
        while (Peek().text == "[") {
            Next();
            Token num = Next();
            uint64_t n = 0;
            if (num.kind != Token::Kind::kNumber || !ParseNumber(num.text, &n) || n == 0) {
                return Fail(num, "expected a positive array size"), false;
            }
            dims.push_back(n);
            if (!Expect("]")) return false;
        }
        // Wraps from the last dimension to the first. For T[2][3] the first pass makes an array of
        // 3 T and the second an array of 2 of those, so the outermost node holds count 2.
        for (auto d = dims.rbegin(); d != dims.rend(); ++d) {
            // The copy must be taken before *t is reset, since it becomes the element of the new
            // array node.
            auto inner = std::make_shared<ast::TypeRef>(*t);
            *t = ast::TypeRef{};
            t->kind = ast::TypeRef::Kind::kArray;
            t->element = inner;
            t->arrayCount = *d;
            t->line = inner->line;
        }
        return true;
    }

    bool ParseNamedType(ast::TypeRef* t) {
        t->line = Peek().line;
        Token first = Next();
        if (first.kind != Token::Kind::kIdent) return Fail(first, "expected a type"), false;
        t->kind = ast::TypeRef::Kind::kNamed;
        t->spelled = first.text;
        if (Peek().text == "::") {
            Next();
            Token second = Next();
            if (second.kind != Token::Kind::kIdent)
                return Fail(second, "expected a type name"), false;
            t->spelled += "::" + second.text;
        } else if (first.text.find('@') != std::string::npos) {
            return Fail(Peek(), "expected '::' after a package name"), false;
        }
        return true;
    }

    static bool ParseNumber(const std::string& text, uint64_t* out) {
        return ParseUnsigned(text, out);
    }
};

}  // namespace

std::unique_ptr<ast::File> ParseFile(const std::string& path, const std::string& source,
                                     Diagnostics& diags) {
    std::vector<Token> tokens = Lex(path, source, diags);
    // Tokens of a source with lexical errors are not parsed. Errors already in `diags` before the
    // call have the same effect.
    if (diags.HasErrors()) return nullptr;
    return Parser(path, std::move(tokens), diags).Run();
}

}  // namespace idlc::hidl
