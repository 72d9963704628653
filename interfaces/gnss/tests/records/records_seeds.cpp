// Writes the records fuzzer's seeds into a folder: per record its selector
// byte followed by the default and by the filled encoding.

#include <cstdio>
#include <string>

#include "record_encoder.h"
#include "record_table.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gnss_records_seeds <dir>\n");
        return 2;
    }
    const auto& table = gnss_records::RecordTable();
    gnss_records::RecordEncoder encoder;
    for (size_t i = 0; i < table.size(); ++i) {
        for (bool filled : {false, true}) {
            gnss_records::Bytes bytes = encoder.encode(table[i].name, gnss_records::Fill{filled});
            bytes.insert(bytes.begin(), uint8_t(i));
            std::string path =
                std::string(argv[1]) + "/" + table[i].name + (filled ? "-filled" : "");
            FILE* f = std::fopen(path.c_str(), "wb");
            if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
                std::perror(path.c_str());
                return 1;
            }
            std::fclose(f);
        }
    }
    return 0;
}
