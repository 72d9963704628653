#pragma once

// Binders across processes: parcels become transport messages (bytes,
// objects, descriptors) and back; a remote AIBinder wraps a transport proxy.
// One AIBinder stands for one transport object in this process, so a remote
// object read twice is one pointer and a local binder that went out and came
// back is itself.

#include <transport/Message.h>

#include "ibinder_internal.h"
#include "parcel_internal.h"

namespace binder_ndk {

// Reserved code of a dump request: the descriptor to write to travels as the
// message's one descriptor, the arguments as an int32 count and strings.
inline constexpr transaction_code_t kDumpTransaction = ('_' << 24) | ('D' << 16) | ('M' << 8) | 'P';

// Reserved code of a descriptor query, for references that came without one
// (from the service manager): the reply is the class descriptor as a string.
inline constexpr transaction_code_t kInterfaceTransaction =
    ('_' << 24) | ('N' << 16) | ('T' << 8) | 'F';

// A reference to an object of another process (or of another runtime here).
class ABpBinder : public AIBinder {
  public:
    // The one AIBinder of `object`: a local binder's own when it is one of
    // ours, else the remote binder of that object (made on first sight).
    static android::sp<AIBinder> forObject(const android::sp<transport::Object>& object);

    bool isAlive() const override { return object_->isAlive(); }
    bool associateClass(const AIBinder_Class* clazz) override;
    binder_status_t transact(transaction_code_t code, AParcel* in, AParcel* out,
                             binder_flags_t flags) override;
    binder_status_t dump(int fd, const char** args, uint32_t numArgs) override;
    const std::string* wireDescriptor() const override;
    void noteCarried(int32_t stability, const std::optional<std::string>& descriptor) override;

    const android::sp<transport::Object>& object() const { return object_; }

  protected:
    ~ABpBinder() override;

  private:
    explicit ABpBinder(const android::sp<transport::Object>& object);
    // Asks the owner for the class descriptor when no reference carried one.
    void learnDescriptor();
    const android::sp<transport::Object> object_;
    mutable std::mutex mutex_;
    std::optional<std::string> carried_;  // set once, then never changed
};

// The transport object of any binder (null for null).
android::sp<transport::Object> transportObjectOf(AIBinder* binder);

// Moves a parcel's contents into a message, and back.
void parcelToMessage(AParcel* parcel, transport::Message* message);
void messageToParcel(transport::Message* message, AParcel* parcel);

}  // namespace binder_ndk
