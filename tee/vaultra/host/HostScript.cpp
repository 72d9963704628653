/*
 * Runs a line-based script against an NwClient. RunScript cuts each line into words, takes off a
 * trailing "= STATUS" and passes the rest to Runner, which picks the client call by the first word
 * and the word count and moves data between files and byte buffers. Two kinds of failure stay
 * apart: Run answers false when the command itself cannot be carried out, while the service's own
 * error comes back as a status. A status stops the script only when the line named a different
 * one. One table maps names to statuses and back, so what StatusName prints, ParseStatus can read.
 */
#include "HostScript.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "AuthenticatedVariable.h"
#include "VariableState.h"

namespace vaultra_host {

namespace {

using vaultra_test::Bytes;
using vaultra_test::Name16;
using vaultra_test::NwClient;

struct NamedStatus {
    const char* name;
    EFI_STATUS status;
};
constexpr NamedStatus kStatuses[] = {
    {"EFI_SUCCESS", EFI_SUCCESS},
    {"EFI_INVALID_PARAMETER", EFI_INVALID_PARAMETER},
    {"EFI_UNSUPPORTED", EFI_UNSUPPORTED},
    {"EFI_BUFFER_TOO_SMALL", EFI_BUFFER_TOO_SMALL},
    {"EFI_NOT_READY", EFI_NOT_READY},
    {"EFI_DEVICE_ERROR", EFI_DEVICE_ERROR},
    {"EFI_WRITE_PROTECTED", EFI_WRITE_PROTECTED},
    {"EFI_OUT_OF_RESOURCES", EFI_OUT_OF_RESOURCES},
    {"EFI_VOLUME_CORRUPTED", EFI_VOLUME_CORRUPTED},
    {"EFI_NOT_FOUND", EFI_NOT_FOUND},
    {"EFI_ALREADY_STARTED", EFI_ALREADY_STARTED},
    {"EFI_ABORTED", EFI_ABORTED},
    {"EFI_INCOMPATIBLE_VERSION", EFI_INCOMPATIBLE_VERSION},
    {"EFI_SECURITY_VIOLATION", EFI_SECURITY_VIOLATION},
};

bool ParseNumber(const std::string& text, uint32_t* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoull reports overflow only through errno and leaves an older value there on success, so
    // errno is cleared first.
    errno = 0;
    // Base 0 takes the base from the prefix: "16", "0x10" and "020" all give 16.
    const unsigned long long v = strtoull(text.c_str(), &end, 0);
    // strtoull accepts a minus sign and negates within 64 bits, so "-18446744073709551615" would
    // come out as 1 and pass the range check; the test for '-' stops that. The test on end refuses
    // trailing text such as "12x".
    if (errno != 0 || *end != '\0' || v > UINT32_MAX || text[0] == '-') return false;
    *value = static_cast<uint32_t>(v);
    return true;
}

// "global", "image" or the GUID's text form.
bool ParseGuid(const std::string& text, EFI_GUID* guid) {
    if (text == "global") {
        *guid = gEfiGlobalVariableGuid;
        return true;
    }
    if (text == "image") {
        *guid = gEfiImageSecurityDatabaseGuid;
        return true;
    }
    unsigned int d1, d2, d3, b[8];
    int used = 0;
    // %n does not count among the 11 conversions. It stores how many characters were consumed,
    // which must be 36, the length of the 8-4-4-4-12 form.
    if (text.size() != 36 ||
        sscanf(text.c_str(), "%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x%n", &d1, &d2, &d3, &b[0], &b[1],
               &b[2], &b[3], &b[4], &b[5], &b[6], &b[7], &used) != 11 ||
        used != 36) {
        return false;
    }
    guid->Data1 = d1;
    guid->Data2 = static_cast<uint16_t>(d2);
    guid->Data3 = static_cast<uint16_t>(d3);
    for (int i = 0; i < 8; ++i) guid->Data4[i] = static_cast<uint8_t>(b[i]);
    return true;
}

// Writes 36 characters plus the terminator. ParseGuid reads this form back, so a GUID from a list
// file can be used in a later script.
std::string GuidText(const EFI_GUID& g) {
    char text[40];
    snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.Data1,
             g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
             g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

// The terminating zero is part of the name: "Boot" becomes five units.
Name16 ToName16(const std::string& ascii) {
    Name16 name(ascii.begin(), ascii.end());
    name.push_back(0);
    return name;
}

// Stops at the first zero and turns units from 0x80 up into '?', so such a name cannot be typed
// back from a listing.
std::string ToAscii(const Name16& name) {
    std::string text;
    for (CHAR16 c : name) {
        if (c == 0) break;
        text += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return text;
}

class Runner {
  public:
    Runner(const NwClient& client, FILE* err) : client_(client), err_(err) {}

    // Runs one command's words; false (with its reason) when it cannot run.
    bool Run(const std::vector<std::string>& w, EFI_STATUS* status) {
        // Needs at least one word; RunScript skips lines that have none.
        const std::string& op = w[0];
        const size_t n = w.size();
        uint32_t number = 0;
        EFI_GUID guid{};
        if (op == "init" && n <= 2) {
            Bytes block = vaultra_test::DefaultParameterBlock();
            // Read clears the block first, so a named file replaces the default block completely
            // and "init -" sends an empty one.
            if (n == 2 && !Read(w[1], &block)) return false;
            *status = client_.Initialize(block);
        } else if (op == "set" && n == 5) {
            Bytes data;
            if (!Guid(w[2], &guid) || !Number(w[3], &number) || !Read(w[4], &data)) return false;
            *status = client_.SetVariable(ToName16(w[1]), guid, number, data);
        } else if (op == "get" && n == 4) {
            Bytes data;
            if (!Guid(w[2], &guid)) return false;
            *status = client_.GetVariable(ToName16(w[1]), guid, &data);
            // The file is touched only on success, so a failed get leaves an earlier file as it
            // was.
            if (*status == EFI_SUCCESS && !Write(w[3], data)) return false;
        } else if (op == "list" && n == 2) {
            std::vector<NwClient::VariableId> variables;
            *status = client_.Enumerate(&variables);
            std::string text;
            for (const NwClient::VariableId& v : variables) {
                text += GuidText(v.Guid) + " " + ToAscii(v.Name) + "\n";
            }
            if (*status == EFI_SUCCESS && !Write(w[1], Bytes(text.begin(), text.end()))) {
                return false;
            }
        } else if (op == "query" && n == 2) {
            uint64_t maximum = 0, remaining = 0, variable = 0;
            if (!Number(w[1], &number)) return false;
            *status = client_.QueryVariableInfo(number, &maximum, &remaining, &variable);
            if (*status == EFI_SUCCESS) {
                detail_ = " max=" + std::to_string(maximum) +
                          " remaining=" + std::to_string(remaining) +
                          " variable=" + std::to_string(variable);
            }
        } else if (op == "sync" && n == 2) {
            if (!Number(w[1], &number)) return false;
            *status = client_.SyncVarTables(number);
        } else if (op == "ebs" && n == 1) {
            *status = client_.ExitBootServices();
        } else if (op == "log" && n == 2) {
            Bytes log;
            *status = client_.DumpLog(&log);
            if (*status == EFI_SUCCESS && !Write(w[1], log)) return false;
        } else {
            // Each branch tests name and word count together, so a known command with a missing
            // word ends here too.
            return Fail("unknown command or wrong number of words");
        }
        return true;
    }

    std::string TakeDetail() { return std::move(detail_); }

  private:
    // Answers false in every case, so callers can write "attempt || Fail(reason)".
    bool Fail(const std::string& why) {
        fprintf(err_, "vaultra-host: %s\n", why.c_str());
        return false;
    }
    bool Number(const std::string& text, uint32_t* value) {
        return ParseNumber(text, value) || Fail("not a number: " + text);
    }
    bool Guid(const std::string& text, EFI_GUID* guid) {
        return ParseGuid(text, guid) || Fail("not a GUID: " + text);
    }
    // "-" is no data.
    bool Read(const std::string& file, Bytes* data) {
        data->clear();
        if (file == "-") return true;
        std::ifstream in(file, std::ios::binary);
        if (!in) return Fail("cannot read " + file);
        data->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }
    // "-" drops the data.
    bool Write(const std::string& file, const Bytes& data) {
        if (file == "-") return true;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()),
                  static_cast<std::streamsize>(data.size()));
        // Closing flushes the buffer, so a write that fails only then still shows in good(). A
        // file that could not be opened is caught there as well.
        out.close();
        return out.good() || Fail("cannot write " + file);
    }

    const NwClient& client_;
    FILE* err_;
    // Set by a successful query and taken by RunScript for the same line's echo.
    std::string detail_;
};

}  // namespace

std::string StatusName(EFI_STATUS status) {
    for (const NamedStatus& s : kStatuses) {
        if (s.status == status) return s.name;
    }
    char text[16];
    snprintf(text, sizeof text, "0x%08X", status);
    return text;
}

bool ParseStatus(const std::string& text, EFI_STATUS* status) {
    for (const NamedStatus& s : kStatuses) {
        if (text == s.name) {
            *status = s.status;
            return true;
        }
    }
    uint32_t value = 0;
    if (!ParseNumber(text, &value)) return false;
    *status = value;
    return true;
}

int RunScript(const std::string& script, const NwClient& client, FILE* out, FILE* err) {
    Runner runner(client, err);
    std::istringstream lines(script);
    std::string line;
    // Blank and comment lines count too, so the number matches the script as an editor shows it.
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find gives npos and substr keeps the whole line. A '#' inside a file name
        // also starts a comment.
        const std::string text = line.substr(0, line.find('#'));
        std::istringstream split(text);
        std::vector<std::string> words{std::istream_iterator<std::string>(split),
                                       std::istream_iterator<std::string>()};
        if (words.empty()) continue;
        bool expects = false;
        EFI_STATUS expected = 0;
        // "get Boot global - = EFI_NOT_FOUND" has six words; the last two come off and Run sees
        // the four that get needs. Requiring three words leaves at least one for the command.
        if (words.size() >= 3 && words[words.size() - 2] == "=") {
            // Checked before the command runs, so a misspelt status stops the script without a
            // call to the service.
            if (!ParseStatus(words.back(), &expected)) {
                fprintf(err, "vaultra-host: line %d: not a status: %s\n", number,
                        words.back().c_str());
                return 1;
            }
            expects = true;
            words.resize(words.size() - 2);
        }
        EFI_STATUS status = 0;
        if (!runner.Run(words, &status)) {
            fprintf(err, "vaultra-host: line %d cannot run: %s\n", number, line.c_str());
            return 1;
        }
        // Echoed before the comparison, so a mismatching line still appears in the output with its
        // actual status.
        fprintf(out, "%d: %s -> %s%s\n", number, text.c_str(), StatusName(status).c_str(),
                runner.TakeDetail().c_str());
        if (expects && status != expected) {
            fprintf(err, "vaultra-host: line %d: expected %s, got %s\n", number,
                    StatusName(expected).c_str(), StatusName(status).c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace vaultra_host
