#include "platform/linux/guardian/shared_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/linux/guardian/published_layout.h"

namespace {

// On the root window, the claims' windows; on each of those, the layout it holds.
constexpr const char* claimsName = "_OVELIN_DISPLAY_GUARDIANS";
constexpr const char* layoutName = "_OVELIN_DESKTOP_LAYOUT";

// Far beyond any real list or layout; a property longer than this is not ours.
constexpr long longestProperty = 65536;

std::vector<uint32_t> readWords(Display* display, ::Window window, const char* name, Atom type) {
    Atom foundType;
    int format;
    unsigned long count, left;
    unsigned char* data = nullptr;
    std::vector<uint32_t> words;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, longestProperty,
                           False, type, &foundType, &format, &count, &left, &data) != Success)
        return words;
    // Xlib hands 32-bit items over as longs.
    if (foundType == type && format == 32 && left == 0) {
        const long* items = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < count; ++i)
            words.push_back(uint32_t(items[i]));
    }
    XFree(data);
    return words;
}

void writeWords(Display* display, ::Window window, const char* name, Atom type,
                const std::vector<uint32_t>& words) {
    const Atom property = XInternAtom(display, name, False);
    if (words.empty()) {
        XDeleteProperty(display, window, property);
        return;
    }
    std::vector<long> items(words.begin(), words.end());
    XChangeProperty(display, window, property, type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items.data()), int(items.size()));
}

// The layout that a listed window holds; nothing where the window has gone (its guardian with it)
// or is not a claim.
std::optional<ScreenLayout> heldLayout(Display* display, uint32_t token) {
    const std::vector<uint32_t> words = readWords(display, token, layoutName, XA_CARDINAL);
    return layoutFromWords(words.data(), words.size());
}

} // namespace

bool claimDesktop(ScreenConnection& screen, DesktopClaim& claim) {
    Display* display = screen.display;
    const ::Window root = DefaultRootWindow(display);
    grabScreen(screen);
    std::vector<uint32_t> claims = readWords(display, root, claimsName, XA_WINDOW);
    std::optional<ScreenLayout> desktop;
    for (uint32_t token : claims) {
        desktop = heldLayout(display, token);
        if (desktop)
            break;
    }
    ScreenLayout now;
    if (!desktop && readScreenLayout(screen, now))
        desktop = now;
    if (desktop) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        claim.token = uint32_t(XCreateWindow(display, root, -1, -1, 1, 1, 0, 0, InputOnly,
                                             CopyFromParent, CWOverrideRedirect, &attributes));
        claim.desktop = *desktop;
        writeWords(display, claim.token, layoutName, XA_CARDINAL, layoutWords(claim.desktop));
        claims.push_back(claim.token);
        writeWords(display, root, claimsName, XA_WINDOW, claims);
    }
    ungrabScreen(screen);
    return desktop.has_value();
}

void giveBackDesktop(ScreenConnection& screen, const DesktopClaim& claim) {
    Display* display = screen.display;
    const ::Window root = DefaultRootWindow(display);
    grabScreen(screen);
    std::vector<uint32_t> claims = readWords(display, root, claimsName, XA_WINDOW);
    const auto own = std::find(claims.begin(), claims.end(), claim.token);
    if (own != claims.end()) {
        claims.erase(own);
        bool othersLive = false;
        for (uint32_t token : claims)
            othersLive = othersLive || heldLayout(display, token).has_value();
        ScreenLayout now;
        if (!othersLive) {
            claims.clear();
            if (readScreenLayout(screen, now)) {
                const RestorePlan plan = planRestore(claim.desktop, now);
                if (!nothingToRestore(plan))
                    applyRestorePlan(screen, plan);
            }
        }
        writeWords(display, root, claimsName, XA_WINDOW, claims);
    }
    ungrabScreen(screen);
}
