#include "platform/linux/guardian/window_owners.h"

#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>

namespace {

// The bits of an id that say which client it belongs to, the same for every client of a server.
XID clientBits(Display* display) {
    int count = 0;
    XResClient* clients = nullptr;
    if (!XResQueryClients(display, &count, &clients))
        return 0;
    const XID bits = count > 0 ? ~clients[0].resource_mask : 0;
    XFree(clients);
    return bits;
}

} // namespace

std::vector<pid_t> windowOwnerPids(Display* display, const std::vector<uint32_t>& windows) {
    std::vector<pid_t> pids(windows.size(), 0);
    int eventBase, errorBase, major = 0, minor = 0;
    if (windows.empty() || !XResQueryExtension(display, &eventBase, &errorBase) ||
        !XResQueryVersion(display, &major, &minor) || (major == 1 && minor < 2) || major < 1)
        return pids;
    const XID bits = clientBits(display);
    if (bits == 0)
        return pids;
    // One question for all the windows: the process of the client that made each.
    std::vector<XResClientIdSpec> asked;
    for (uint32_t window : windows)
        asked.push_back({window, XRES_CLIENT_ID_PID_MASK});
    long count = 0;
    XResClientIdValue* values = nullptr;
    if (XResQueryClientIds(display, long(asked.size()), asked.data(), &count, &values) != Success)
        return pids;
    // An answer for each window whose client the server knows, naming that client by its first id.
    for (long v = 0; v < count; ++v) {
        const pid_t pid = XResGetClientPid(&values[v]);
        const auto& [owner, length, value] = values[v];
        for (size_t w = 0; w < windows.size(); ++w) {
            if ((windows[w] & bits) == (owner.client & bits))
                pids[w] = pid > 0 ? pid : 0;
        }
    }
    XResClientIdsDestroy(count, values);
    return pids;
}
