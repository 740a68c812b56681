/*
 * Moves one record per packet across a socket, with open descriptors travelling beside it as
 * SCM_RIGHTS control data. Both directions point a single iovec at the caller's record, share the
 * control buffer size set by mostDescriptors, and retry when a signal interrupts the call. No
 * state is kept between calls.
 */
#include "platform/linux/decode_helper/helper_wire.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The most descriptors a packet carries.
constexpr int mostDescriptors = 2;

} // namespace

bool sendPacket(int socket, const void* record, size_t bytes, const int* descriptors, int count) {
    iovec part{const_cast<void*>(record), bytes};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    // Fixed size, so count must not exceed mostDescriptors.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * mostDescriptors)];
    if (count > 0) {
        message.msg_control = control;
        message.msg_controllen = CMSG_SPACE(sizeof(int) * count);
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int) * count);
        std::memcpy(CMSG_DATA(header), descriptors, sizeof(int) * count);
    }
    for (;;) {
        const ssize_t sent = sendmsg(socket, &message, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        return sent == ssize_t(bytes);
    }
}

ssize_t receivePacket(int socket, void* record, size_t bytes, int* descriptors, int room,
                      int& count) {
    // Set before anything can fail, so the caller reads 0 after an error too.
    count = 0;
    iovec part{record, bytes};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * mostDescriptors)];
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got;
    // MSG_TRUNC makes recvmsg return the packet's real length, which is how an oversized record
    // shows as got > bytes.
    do
        got = recvmsg(socket, &message, MSG_TRUNC | MSG_CMSG_CLOEXEC);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        return -1;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
         header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS)
            continue;
        // cmsg_len includes the header: two 4-byte descriptors leave 8 bytes, so carried is 2.
        const int carried = int((header->cmsg_len - CMSG_LEN(0)) / sizeof(int));
        for (int i = 0; i < carried; ++i) {
            int descriptor;
            std::memcpy(&descriptor, CMSG_DATA(header) + i * sizeof(int), sizeof descriptor);
            // Received descriptors are already open in this process, so one not handed to the
            // caller would leak unless closed here.
            if (count < room && got <= ssize_t(bytes))
                descriptors[count++] = descriptor;
            else
                close(descriptor);
        }
    }
    return got;
}
