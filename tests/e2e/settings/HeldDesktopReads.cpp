// Preloaded into the program by a test. The main thread's reads of the current desktop after its
// first wait until the file named by BRINDLET_HELD_READS_GO exists, as a main thread starved between
// showing a window and activating it would; the file named by BRINDLET_HELD_READS_NOTES gets "held"
// when one waits.
#include "../FixtureNotes.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

using GetProperty = xcb_get_property_cookie_t (*)(xcb_connection_t*, uint8_t, xcb_window_t, xcb_atom_t,
                                                  xcb_atom_t, uint32_t, uint32_t);
using InternAtom = xcb_intern_atom_cookie_t (*)(xcb_connection_t*, uint8_t, uint16_t, const char*);
using InternAtomReply = xcb_intern_atom_reply_t* (*)(xcb_connection_t*, xcb_intern_atom_cookie_t,
                                                     xcb_generic_error_t**);

GetProperty real = nullptr;
xcb_atom_t currentDesktop = XCB_ATOM_NONE;
int reads = 0;

xcb_atom_t currentDesktopAtom(xcb_connection_t* c) {
    if (currentDesktop == XCB_ATOM_NONE) {
        const char name[] = "_NET_CURRENT_DESKTOP";
        const auto intern = reinterpret_cast<InternAtom>(dlsym(RTLD_NEXT, "xcb_intern_atom"));
        const auto reply = reinterpret_cast<InternAtomReply>(dlsym(RTLD_NEXT, "xcb_intern_atom_reply"));
        if (xcb_intern_atom_reply_t* answer = reply(c, intern(c, 0, sizeof name - 1, name), nullptr)) {
            currentDesktop = answer->atom;
            free(answer);
        }
    }
    return currentDesktop;
}

} // namespace

extern "C" xcb_get_property_cookie_t xcb_get_property(xcb_connection_t* c, uint8_t remove,
                                                      xcb_window_t window, xcb_atom_t property,
                                                      xcb_atom_t type, uint32_t offset, uint32_t length) {
    if (!real)
        real = reinterpret_cast<GetProperty>(dlsym(RTLD_NEXT, "xcb_get_property"));
    if (gettid() == getpid() && property == currentDesktopAtom(c) && ++reads > 1) {
        const char* go = getenv("BRINDLET_HELD_READS_GO");
        if (go && access(go, F_OK) != 0) {
            fixtureNote("BRINDLET_HELD_READS_NOTES", "held\n");
            // The test's word comes as a file; a sleep between looks keeps this thread off the core.
            while (access(go, F_OK) != 0)
                usleep(10000);
        }
    }
    return real(c, remove, window, property, type, offset, length);
}
