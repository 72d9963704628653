// pictra-dump: prints a layout stream as text, one line per table entry,
// property and op. Reads the file named on the command line, or stdin.

#include <cstdio>
#include <string>
#include <vector>

#include "pictra/LayoutStream.h"

int main(int argc, char** argv) {
    FILE* in = stdin;
    if (argc > 2) {
        fprintf(stderr, "usage: pictra-dump [stream-file]\n");
        return 2;
    }
    if (argc == 2 && (in = fopen(argv[1], "rb")) == nullptr) {
        perror(argv[1]);
        return 2;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), in)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    if (in != stdin) fclose(in);
    std::vector<std::string> lines;
    std::string error;
    const bool ok = pictra::stream::Decode(bytes.data(), bytes.size(), &lines, &error);
    for (const std::string& line : lines) printf("%s\n", line.c_str());
    if (!ok) {
        fprintf(stderr, "pictra-dump: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
