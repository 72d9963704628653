// Feeds arbitrary bytes to the stream decoder and the expression parser.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pictra/LayoutStream.h"
#include "pictra/VxExpression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> lines;
    std::string error;
    // The result is ignored: rejecting the input is as good as accepting it, as long as the call
    // returns.
    pictra::stream::Decode(data, size, &lines, &error);

    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto e = pictra::VxExpression::Parse(text, &error)) {
        pictra::VxExpressionEnv env;
        // Values run from 0 to 6, and ids such as 0, 7 and 14 give zero, which lets inputs reach
        // integer division by zero.
        env.reference = [](uint32_t id) -> std::optional<pictra::VxValue> {
            return pictra::VxValue::Int(id % 7);
        };
        env.measure = [](const std::string& op, bool) -> std::optional<double> {
            return double(op.size());
        };
        e->Evaluate(env, &error);
    }
    return 0;
}
