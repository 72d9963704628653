/*
 * Keeps the process's properties in one map that mirrors the file named by WV_PROPERTY_FILE. Each
 * lookup, listing or set takes the store's mutex and calls Refresh, which reloads the file when
 * its name or stamp has changed. A set also holds a lock file across its refresh, change and
 * rewrite, so that two processes do not lose each other's values. The parsers at the end work on
 * text alone and do not touch the store.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/host/properties.h"

namespace platform::host {
namespace {

// PROP_VALUE_MAX (92) less the terminating zero.
constexpr size_t kMaxValueBytes = 91;

// Identity of the file contents last loaded, to see another process's rewrite.
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    // No real file has this size, so a missing file gets a stamp of its own, different from that
    // of an empty file (size 0).
    off_t size = -1;
    timespec mtime{};

    bool operator==(const FileStamp& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

struct Store {
    std::mutex mutex;
    // False makes the next Refresh load again, whatever the stamp says.
    bool seeded = false;
    std::string file;  // the WV_PROPERTY_FILE the values came from
    FileStamp stamp;
    std::map<std::string, std::string> values;
};

Store& TheStore() {
    static Store* store = new Store;  // never destroyed: properties may be read at exit
    return *store;
}

std::string PropertyFile() {
    const char* env = std::getenv("WV_PROPERTY_FILE");
    return env ? env : "";
}

bool ValidName(const std::string& name) {
    // ReadFile splits a line at its first '=', so a name holding one would come back as a
    // different name and value.
    return !name.empty() && name.find_first_of("=\n\r") == std::string::npos;
}

bool ValidValue(const std::string& value) {
    return value.size() <= kMaxValueBytes && value.find_first_of("\n\r") == std::string::npos;
}

FileStamp StampOf(const std::string& file) {
    FileStamp stamp;
    struct stat st {};
    if (stat(file.c_str(), &st) == 0) {
        stamp.dev = st.st_dev;
        stamp.ino = st.st_ino;
        stamp.size = st.st_size;
        stamp.mtime = st.st_mtim;
    }
    return stamp;
}

// Reads "name=value" lines; blank lines, '#' comments and lines breaking the
// rules are skipped.
std::map<std::string, std::string> ReadFile(const std::string& file) {
    std::map<std::string, std::string> values;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // Only the first '=' separates: "a=b=c" gives the name "a" and the value "b=c".
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string name = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        // When a name appears twice, the later line wins.
        if (ValidName(name) && ValidValue(value)) values[name] = value;
    }
    return values;
}

// Loads the file when it is new to this process or changed since. Caller
// holds the store's mutex.
void Refresh(Store& store) {
    std::string file = PropertyFile();
    // The variable is read on each access, so pointing it at another file in mid-process drops the
    // old file's values.
    if (file != store.file) {
        store.file = file;
        store.seeded = false;
    }
    if (file.empty()) {
        // Clears what an earlier file left behind, once; after that the values in memory are the
        // only copy and must stay.
        if (!store.seeded) store.values.clear();
        store.seeded = true;
        return;
    }
    // Taken before the file is read. If another process replaces the file in between, the older
    // stamp no longer matches and the next access reads again; a stamp taken afterwards could hide
    // that change.
    FileStamp stamp = StampOf(file);
    if (store.seeded && stamp == store.stamp) return;
    store.values = ReadFile(file);
    store.stamp = stamp;
    store.seeded = true;
}

// Rewrites the file from the store: a new file renamed over the old one.
bool WriteFile(Store& store) {
    // Next to the target, so that the rename stays within one file system; the process id keeps
    // the temporary files of two processes apart.
    std::string tmp = store.file + ".tmp." + std::to_string(getpid());
    {
        std::ofstream out(tmp, std::ios::trunc);
        for (const auto& [name, value] : store.values) out << name << '=' << value << '\n';
        // Pushes buffered bytes out so that a write error shows in the stream's state before the
        // old file is replaced. The block then closes the stream ahead of the rename.
        out.flush();
        if (!out) {
            unlink(tmp.c_str());
            return false;
        }
    }
    if (rename(tmp.c_str(), store.file.c_str()) != 0) {
        unlink(tmp.c_str());
        return false;
    }
    // Without the new stamp the next Refresh would take this process's own rewrite for a foreign
    // one and load it again.
    store.stamp = StampOf(store.file);
    return true;
}

// Serialises read-modify-write of the file between processes.
class FileLock {
  public:
    explicit FileLock(const std::string& file) {
        if (file.empty()) return;
        // The lock sits on a separate file because each rewrite replaces the property file with a
        // new inode, and a lock on the old inode would not hold back a process that opens the new
        // one.
        fd_ = open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0) {
            while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FileLock() {
        // Closing the descriptor gives up the lock; the lock file itself stays on disk.
        if (fd_ >= 0) close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int fd_ = -1;
};

}  // namespace

std::optional<std::string> FindProperty(const std::string& name) {
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    Refresh(store);
    auto it = store.values.find(name);
    if (it == store.values.end()) return std::nullopt;
    return it->second;
}

std::map<std::string, std::string> ListProperties() {
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    Refresh(store);
    return store.values;
}

bool StoreProperty(const std::string& name, const std::string& value) {
    if (!ValidName(name) || !ValidValue(value)) return false;
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    // Taken before Refresh, so that the values changed below include the last rewrite of another
    // process. The mutex comes first, and both are held until the function returns.
    FileLock file_lock(PropertyFile());
    Refresh(store);
    auto it = store.values.find(name);
    // Checked after Refresh, so a "ro." property set by another process counts as set too. Setting
    // it again is refused even with the same value.
    if (it != store.values.end() && name.compare(0, 3, "ro.") == 0) return false;
    std::optional<std::string> previous;
    if (it != store.values.end()) previous = it->second;
    store.values[name] = value;
    if (store.file.empty() || WriteFile(store)) return true;
    // The file was not replaced, so the map goes back to what it held before, to keep memory and
    // file in step.
    if (previous) {
        store.values[name] = *previous;
    } else {
        store.values.erase(name);
    }
    return false;
}

std::optional<bool> ParsePropertyBool(const std::string& text) {
    if (text == "1" || text == "y" || text == "yes" || text == "on" || text == "true") return true;
    if (text == "0" || text == "n" || text == "no" || text == "off" || text == "false") {
        return false;
    }
    return std::nullopt;
}

namespace {

// Magnitude of a whole unsigned decimal or 0x number (no sign, no spaces).
std::optional<unsigned long long> ParseMagnitude(const std::string& digits) {
    int base = 10;
    std::string body = digits;
    // "0x1F" is read in base 16 as 31. A bare "0x" stays decimal and fails at the 'x'. Base 10 is
    // given outright, so "010" is 10 and not octal.
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        base = 16;
        body = body.substr(2);
    }
    // strtoull would skip leading spaces and take a sign, so the first character must be a digit.
    // A letter passes here, but in base 10 strtoull stops at it and the end check refuses the
    // text.
    if (body.empty() || !std::isxdigit(static_cast<unsigned char>(body[0]))) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(body.c_str(), &end, base);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return v;
}

}  // namespace

std::optional<long long> ParsePropertyInt(const std::string& text, long long min, long long max) {
    bool negative = !text.empty() && text[0] == '-';
    std::optional<unsigned long long> magnitude =
        ParseMagnitude(negative || (!text.empty() && text[0] == '+') ? text.substr(1) : text);
    if (!magnitude) return std::nullopt;
    long long value;
    // 2^63, one more than the largest long long. It is valid only with a minus sign, as the
    // minimum, and is handled apart because its positive form does not fit a long long to be
    // negated.
    constexpr unsigned long long kMinMagnitude = 1ull << 63;
    if (negative) {
        if (*magnitude > kMinMagnitude) return std::nullopt;
        value = *magnitude == kMinMagnitude ? std::numeric_limits<long long>::min()
                                            : -static_cast<long long>(*magnitude);
    } else {
        if (*magnitude >= kMinMagnitude) return std::nullopt;
        value = static_cast<long long>(*magnitude);
    }
    if (value < min || value > max) return std::nullopt;
    return value;
}

std::optional<unsigned long long> ParsePropertyUint(const std::string& text,
                                                    unsigned long long max) {
    // Only a '+' is taken off; a '-' stays in the text and makes ParseMagnitude refuse it.
    std::optional<unsigned long long> value =
        ParseMagnitude(!text.empty() && text[0] == '+' ? text.substr(1) : text);
    if (!value || *value > max) return std::nullopt;
    return value;
}

void ResetPropertiesForTesting() {
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.values.clear();
    store.seeded = false;
    store.file.clear();
    store.stamp = FileStamp{};
}

}  // namespace platform::host
