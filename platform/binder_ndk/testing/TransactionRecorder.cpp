/*
 * Keeps a copy of each transaction on one chosen side, caller or callee, for tests to inspect. The
 * constructor registers the recorder as the transaction observer; forward then passes each report
 * to observe, which filters by side and appends under the mutex that the reading methods also
 * take.
 */
#include "binder_ndk/testing/TransactionRecorder.h"

#include <optional>
#include <string>

#include "parcel_internal.h"
#include "transaction_observer.h"

namespace binder_ndk::testing {

namespace {
void forward(void* cookie, TransactionSide side, const AIBinder* binder, transaction_code_t code,
             binder_flags_t flags, const AParcel* request);
}

TransactionRecorder::TransactionRecorder(Side side) : side_(side) {
    setTransactionObserver(forward, this);
}

// Clears the observer so that no later transaction is reported to a destroyed recorder.
TransactionRecorder::~TransactionRecorder() { setTransactionObserver(nullptr, nullptr); }

std::vector<RecordedTransaction> TransactionRecorder::transactions() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy, so the caller can walk it while more calls are recorded.
    return transactions_;
}

size_t TransactionRecorder::count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return transactions_.size();
}

void TransactionRecorder::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    transactions_.clear();
}

void TransactionRecorder::observe(void* cookie, int side, const AIBinder* binder,
                                  transaction_code_t code, binder_flags_t flags,
                                  const AParcel* request) {
    auto* self = static_cast<TransactionRecorder*>(cookie);
    if (side != static_cast<int>(self->side_)) return;
    RecordedTransaction t;
    t.binder = binder;
    t.code = code;
    t.flags = flags;
    t.request = request->data;
    std::optional<std::string> token;
    // Reading the token moves the parcel's position, which the real reader still needs, so it is
    // saved here and put back below.
    const size_t position = request->position;
    if (readOptionalString(request, &token) == STATUS_OK) {
        // The body is what follows the token: for one int argument, 4 bytes. It stays empty if the
        // token cannot be read.
        t.body.assign(request->data.begin() + static_cast<long>(request->position),
                      request->data.end());
    }
    request->position = position;
    t.binderCount = request->binders.size();
    t.fdCount = request->fds.size();
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->transactions_.push_back(std::move(t));
}

namespace {
void forward(void* cookie, TransactionSide side, const AIBinder* binder, transaction_code_t code,
             binder_flags_t flags, const AParcel* request) {
    // The recorder's Side mirrors TransactionSide.
    TransactionRecorder::observe(cookie, side == TransactionSide::kCaller ? 0 : 1, binder, code,
                                 flags, request);
}
}  // namespace

size_t requestBytesOf(const std::function<void()>& call) {
    TransactionRecorder recorder;
    call();
    auto sent = recorder.transactions();
    // Only the first recorded request counts, token included; 0 means nothing was sent.
    return sent.empty() ? 0 : sent[0].request.size();
}

}  // namespace binder_ndk::testing
