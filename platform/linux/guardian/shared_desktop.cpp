#include "platform/linux/guardian/shared_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/linux/guardian/guardian_process.h"
#include "platform/linux/guardian/layout_limits.h"
#include "platform/linux/guardian/published_layout.h"
#include "platform/linux/guardian/window_owners.h"

namespace {

// On the root window, the claims' windows; on each of those, the layout it holds.
constexpr const char* claimsName = "_OVELIN_DISPLAY_GUARDIANS";
constexpr const char* layoutName = "_OVELIN_DESKTOP_LAYOUT";

// Far beyond the shows that run on one display at once; a longer list is not ours.
constexpr long mostClaims = 32;
// Far beyond any real layout (6 words, 8 for each CRTC and one for each of its outputs).
constexpr long longestLayout = 4096;

// The property's 32-bit items of the type, at most `most`; nothing where it holds more, or is of
// another type or format.
std::vector<uint32_t> readWords(Display* display, ::Window window, const char* name, Atom type,
                                long most) {
    Atom foundType;
    int format;
    unsigned long count, left;
    unsigned char* data = nullptr;
    std::vector<uint32_t> words;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, most, False, type,
                           &foundType, &format, &count, &left, &data) != Success)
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

// The listed windows that are live claims of guardians other than `own`: the first each live
// guardian lists, the order kept.
std::vector<uint32_t> otherLiveClaims(Display* display, pid_t own) {
    const std::vector<uint32_t> listed =
        readWords(display, DefaultRootWindow(display), claimsName, XA_WINDOW, mostClaims);
    const std::vector<pid_t> owners = windowOwnerPids(display, listed);
    std::vector<uint32_t> live;
    std::vector<pid_t> guardians{own};
    for (size_t i = 0; i < listed.size(); ++i) {
        if (std::find(guardians.begin(), guardians.end(), owners[i]) == guardians.end() &&
            isDisplayGuardianProcess(owners[i])) {
            live.push_back(listed[i]);
            guardians.push_back(owners[i]);
        }
    }
    return live;
}

// The layout that a live claim's window holds, where the screen can have it.
std::optional<ScreenLayout> heldLayout(ScreenConnection& screen, uint32_t token) {
    const std::vector<uint32_t> words =
        readWords(screen.display, token, layoutName, XA_CARDINAL, longestLayout);
    std::optional<ScreenLayout> layout = layoutFromWords(words.data(), words.size());
    ScreenLimits limits;
    if (layout && !(readScreenLimits(screen, limits) && layoutFitsScreen(*layout, limits)))
        layout.reset();
    return layout;
}

} // namespace

bool claimDesktop(ScreenConnection& screen, DesktopClaim& claim) {
    Display* display = screen.display;
    const ::Window root = DefaultRootWindow(display);
    grabScreen(screen);
    std::vector<uint32_t> claims = otherLiveClaims(display, getpid());
    std::optional<ScreenLayout> desktop;
    for (uint32_t token : claims) {
        desktop = heldLayout(screen, token);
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
        claim.guardian = getpid();
        claim.desktop = *desktop;
        writeWords(display, claim.token, layoutName, XA_CARDINAL, layoutWords(claim.desktop));
        claims.push_back(claim.token);
        writeWords(display, root, claimsName, XA_WINDOW, claims);
        XSelectInput(display, root, PropertyChangeMask);
        XSelectInput(display, claim.token, PropertyChangeMask);
    }
    ungrabScreen(screen);
    return desktop.has_value();
}

void keepClaim(ScreenConnection& screen, const DesktopClaim& claim) {
    Display* display = screen.display;
    const ::Window root = DefaultRootWindow(display);
    const std::vector<uint32_t> listed =
        readWords(display, root, claimsName, XA_WINDOW, mostClaims);
    const std::vector<uint32_t> layout = layoutWords(claim.desktop);
    if (std::find(listed.begin(), listed.end(), claim.token) != listed.end() &&
        readWords(display, claim.token, layoutName, XA_CARDINAL, longestLayout) == layout)
        return;
    grabScreen(screen);
    std::vector<uint32_t> claims = otherLiveClaims(display, claim.guardian);
    claims.push_back(claim.token);
    writeWords(display, root, claimsName, XA_WINDOW, claims);
    writeWords(display, claim.token, layoutName, XA_CARDINAL, layout);
    ungrabScreen(screen);
}

void giveBackDesktop(ScreenConnection& screen, const DesktopClaim& claim) {
    Display* display = screen.display;
    grabScreen(screen);
    const std::vector<uint32_t> others = otherLiveClaims(display, claim.guardian);
    ScreenLayout now;
    if (others.empty() && readScreenLayout(screen, now)) {
        const RestorePlan plan = planRestore(claim.desktop, now);
        if (!nothingToRestore(plan))
            applyRestorePlan(screen, plan);
    }
    writeWords(display, DefaultRootWindow(display), claimsName, XA_WINDOW, others);
    ungrabScreen(screen);
}
