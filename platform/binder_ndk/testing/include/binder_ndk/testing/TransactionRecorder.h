#pragma once

// Records every transaction of this process as the caller hands it over, or
// as the receiving side gets it. One recorder at a time.

#include <android/binder_ibinder.h>

#include <functional>
#include <mutex>
#include <vector>

namespace binder_ndk::testing {

struct RecordedTransaction {
    const AIBinder* binder = nullptr;
    transaction_code_t code = 0;
    binder_flags_t flags = 0;
    std::vector<uint8_t> request;  // every byte, token included
    std::vector<uint8_t> body;     // the bytes after the token
    size_t binderCount = 0;
    size_t fdCount = 0;
};

class TransactionRecorder {
  public:
    enum class Side { kCaller, kCallee };
    explicit TransactionRecorder(Side side = Side::kCaller);
    ~TransactionRecorder();
    TransactionRecorder(const TransactionRecorder&) = delete;
    TransactionRecorder& operator=(const TransactionRecorder&) = delete;

    std::vector<RecordedTransaction> transactions() const;
    size_t count() const;
    void clear();

    // Called by the runtime's hook; `side` is 0 for the caller, 1 for the callee.
    static void observe(void* cookie, int side, const AIBinder* binder, transaction_code_t code,
                        binder_flags_t flags, const AParcel* request);

  private:
    const Side side_;
    mutable std::mutex mutex_;
    std::vector<RecordedTransaction> transactions_;
};

// How many bytes, token included, the first request that `call` hands over
// holds (0 when it makes none).
size_t requestBytesOf(const std::function<void()>& call);

}  // namespace binder_ndk::testing
