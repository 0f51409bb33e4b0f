/*
 * Asks the X server whether a live window manager runs on it and places windows there, through
 * Xlib calls looked up at run time. Both entry points fetch the call table first and answer false
 * without it. The manager check follows one property from the root to a window, then from that
 * window to itself, and only the second read runs with Xlib's error handler replaced.
 */
#include "platform/x11.h"

#include <dlfcn.h>

namespace {

typedef unsigned long XID;
typedef int (*ErrorHandler)(void* display, void* event);

// These signatures have to match libX11's by hand: look_up casts whatever address it finds to
// them, and the compiler cannot check it.
struct Xlib {
    XID (*InternAtom)(void* display, const char* name, int onlyIfExists);
    int (*GetWindowProperty)(void* display, XID window, XID property, long offset, long length,
                             int remove, XID type, XID* actualType, int* actualFormat,
                             unsigned long* items, unsigned long* bytesAfter, unsigned char** data);
    int (*Free)(void* data);
    XID (*DefaultRootWindow)(void* display);
    int (*Sync)(void* display, int discard);
    ErrorHandler (*SetErrorHandler)(ErrorHandler handler);
    int (*MoveResizeWindow)(void* display, XID window, int x, int y, unsigned w, unsigned h);
    int (*Flush)(void* display);
};

enum { XA_WINDOW = 33, SUCCESS = 0 };

template <typename Call>
bool look_up(void* library, const char* name, Call& call)
{
    call = (Call)dlsym(library, name);
    return call != nullptr;
}

const Xlib* xlib()
{
    static Xlib calls;
    static bool found = false;
    if (found)
        return &calls;
    // RTLD_NOLOAD gives a handle only if the library is already in the process. A failure is not
    // remembered, so a later call can still succeed.
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return nullptr;
    // The chain stops at the first missing symbol and leaves found false, so callers never get a
    // partly filled table.
    found = look_up(library, "XInternAtom", calls.InternAtom) &&
            look_up(library, "XGetWindowProperty", calls.GetWindowProperty) &&
            look_up(library, "XFree", calls.Free) &&
            look_up(library, "XDefaultRootWindow", calls.DefaultRootWindow) &&
            look_up(library, "XSync", calls.Sync) &&
            look_up(library, "XSetErrorHandler", calls.SetErrorHandler) &&
            look_up(library, "XMoveResizeWindow", calls.MoveResizeWindow) &&
            look_up(library, "XFlush", calls.Flush);
    return found ? &calls : nullptr;
}

// The window a window property names; 0 when it has none (or the window
// has gone: the error that asking raises is caught by the caller).
XID window_property(const Xlib& x, void* display, XID window, XID property)
{
    XID type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XID named = 0;
    // The length 1 counts 32-bit units, enough for one window. Xlib returns format 32 items as
    // longs, hence the read through unsigned long even where that has 64 bits.
    if (x.GetWindowProperty(display, window, property, 0, 1, 0, XA_WINDOW, &type, &format, &items,
                            &after, &data) == SUCCESS &&
        data && items == 1 && format == 32)
        named = *(unsigned long*)data;
    if (data)
        x.Free(data);
    return named;
}

int ignore_error(void*, void*)
{
    return 0;
}

}  // namespace

// As SDL 2 checks it: the root names the manager's own window, and that
// window names itself (the root's property may outlive a manager).
bool x11_window_manager(void* display)
{
    const Xlib* x = xlib();
    if (!x || !display)
        return false;
    XID check = x->InternAtom(display, "_NET_SUPPORTING_WM_CHECK", 1);
    if (!check)
        return false;
    XID manager = window_property(*x, display, x->DefaultRootWindow(display), check);
    if (!manager)
        return false;
    // Errors arrive asynchronously. This first sync delivers those of earlier requests to the
    // handler they belong to, before ignore_error takes over for the whole process.
    x->Sync(display, 0);
    ErrorHandler previous = x->SetErrorHandler(ignore_error);
    XID self = window_property(*x, display, manager, check);
    // Any error from the read must have arrived before the previous handler is back, or it would
    // go to that one.
    x->Sync(display, 0);
    x->SetErrorHandler(previous);
    return self == manager;
}

bool x11_place(void* display, unsigned long window, int x0, int y0, int w, int h)
{
    const Xlib* x = xlib();
    if (!x || !display || w <= 0 || h <= 0)
        return false;
    // The check above keeps a negative size from this cast, where -1 would become 4294967295.
    x->MoveResizeWindow(display, window, x0, y0, (unsigned)w, (unsigned)h);
    // Xlib buffers requests, so without the flush the move could wait for later traffic. True
    // means the request was sent, not that the window has moved.
    x->Flush(display);
    return true;
}
