// Feeds arbitrary fragments through a real socket pair into the frame
// receiver and the object table decoder. Input: records of a 2-byte length
// and that many bytes, each sent as one fragment; the first input byte picks
// how many descriptors ride along with the first fragment.

#include <android-base/unique_fd.h>
#include <fcntl.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "Frame.h"
#include "SocketIo.h"

using namespace transport::detail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t fdCount = data[0] % 4;
    data += 1;
    size -= 1;

    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return 0;
    android::base::unique_fd reader(pair[0]), writer(pair[1]);
    int one = 1;
    setsockopt(reader.get(), SOL_SOCKET, SO_PASSCRED, &one, sizeof(one));

    bool first = true;
    while (size >= 2) {
        size_t length = data[0] | (data[1] << 8);
        data += 2;
        size -= 2;
        if (length > size) length = size;
        msghdr msg{};
        iovec iov{const_cast<uint8_t*>(data), length};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)];
        std::vector<android::base::unique_fd> fds;
        if (first && fdCount > 0) {
            for (size_t i = 0; i < fdCount; ++i) fds.emplace_back(open("/dev/null", O_RDONLY));
            msg.msg_control = control;
            msg.msg_controllen = CMSG_SPACE(sizeof(int) * fdCount);
            cmsghdr* c = CMSG_FIRSTHDR(&msg);
            c->cmsg_level = SOL_SOCKET;
            c->cmsg_type = SCM_RIGHTS;
            c->cmsg_len = CMSG_LEN(sizeof(int) * fdCount);
            for (size_t i = 0; i < fdCount; ++i) {
                int raw = fds[i].get();
                memcpy(CMSG_DATA(c) + i * sizeof(int), &raw, sizeof(int));
            }
        }
        if (sendmsg(writer.get(), &msg, MSG_NOSIGNAL | MSG_DONTWAIT) < 0) break;
        first = false;
        data += length;
        size -= length;
    }
    writer.reset();  // the receiver sees the end instead of waiting for more

    ReceivedMessage message;
    while (receiveMessage(reader.get(), 0, &message) == android::OK) {
        // A message that passed the framing must have a consistent body.
        if (message.body.size() != message.header.bodySize()) __builtin_trap();
        if (message.fds.size() != message.header.fdCount) __builtin_trap();
        std::vector<WireObject> objects;
        if (decodeObjectTable(message.body.data() + message.header.dataSize,
                              message.header.objectTableSize, message.header.objectCount,
                              &objects) == android::OK) {
            for (const WireObject& o : objects) {
                if (!o.key.empty() && !isValidKey(o.key)) __builtin_trap();
            }
        }
    }
    return 0;
}
