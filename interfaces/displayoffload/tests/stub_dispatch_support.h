#pragma once

// One status call dispatched straight into a 2.0 stub, repeatable without
// allocations of its own: the request is read again from its start and the
// reply parcel keeps its capacity between calls.

#include <hidl/testing/wire_support.h>
#include <vendor/vantor_quorvel/displayoffload/2.0/BnHwDisplayOffload.h>

namespace wv_test {

class StatusDispatch {
  public:
    explicit StatusDispatch(
        ::android::sp<::vendor::vantor_quorvel::displayoffload::V2_0::BnHwDisplayOffload> stub)
        : stub_(std::move(stub)) {
        Parcel written;
        written.writeInterfaceToken(
            ::vendor::vantor_quorvel::displayoffload::V2_0::IDisplayOffload::descriptor);
        written.writeUint32(0x5511);
        Deliver(written, &request_);
        onReply_ = [this](Parcel&) { ++replies_; };
    }

    // setRootResourceId (code 2); OK when the stub replied.
    status_t Call() {
        request_.setDataPosition(0);
        std::vector<uint8_t> data;
        std::vector<sp<::android::hardware::IBinder>> binders;
        std::vector<::android::base::unique_fd> fds;
        reply_.takePayload(&data, &binders, &fds);
        data.clear();
        reply_.setPayload(std::move(data), std::move(binders), std::move(fds));
        return stub_->onTransact(2, request_, &reply_, 0, onReply_);
    }
    uint64_t replies() const { return replies_; }

  private:
    ::android::sp<::vendor::vantor_quorvel::displayoffload::V2_0::BnHwDisplayOffload> stub_;
    Parcel request_, reply_;
    ::android::hardware::IBinder::TransactCallback onReply_;
    uint64_t replies_ = 0;
};

}  // namespace wv_test
