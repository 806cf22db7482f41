// A small X11 helper for the out-of-process test, driven by the server's
// events rather than by timing:
//   xwindow wait TITLE   waits until a top-level window titled TITLE is
//                        viewable and prints its id
//   xwindow close ID     asks the window to close, as a window manager's
//                        close box does (WM_DELETE_WINDOW)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A window can go away between being listed and being looked at (the
// splash closing while the browser opens): such a BadWindow is no failure,
// the window is simply not the one waited for. Any other error ends the
// helper as Xlib's own handler does.
int IgnoreGoneWindows(Display *display, XErrorEvent *error) {
  if (error->error_code == BadWindow) {
    return 0;
  }
  char text[256] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "xwindow: X error: %s\n", text);
  std::exit(1);
}

std::string Title(Display *display, Window window) {
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char *data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type,
                         &format, &count, &after, &data) == Success &&
      data != nullptr && type == utf8) {
    title.assign(reinterpret_cast<char *>(data), count);
  } else {
    char *name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
      title = name;
      XFree(name);
    }
  }
  if (data != nullptr) {
    XFree(data);
  }
  return title;
}

// The viewable child of the root titled `title`; 0 when there is none yet.
// Every child is watched for its title and mapping from here on.
Window Find(Display *display, const std::string &title) {
  Window root = 0;
  Window parent = 0;
  Window *children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children,
                 &count) == 0) {
    return 0;
  }
  for (unsigned int i = 0; i < count; ++i) {
    XSelectInput(display, children[i],
                 PropertyChangeMask | StructureNotifyMask);
    XWindowAttributes attributes;
    if (found == 0 &&
        XGetWindowAttributes(display, children[i], &attributes) != 0 &&
        attributes.map_state == IsViewable &&
        Title(display, children[i]) == title) {
      found = children[i];
    }
  }
  if (children != nullptr) {
    XFree(children);
  }
  return found;
}

int Wait(Display *display, const std::string &title) {
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  for (;;) {
    if (const Window window = Find(display, title)) {
      std::printf("%lu\n", window);
      return 0;
    }
    XEvent event;
    XNextEvent(display, &event); // a window came, changed or was mapped
  }
}

int Close(Display *display, Window window) {
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] =
      static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xwindow wait TITLE | xwindow close ID\n");
    return 2;
  }
  Display *display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "xwindow: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreGoneWindows);
  const std::string command = argv[1];
  int status = 2;
  if (command == "wait") {
    status = Wait(display, argv[2]);
  } else if (command == "close") {
    status = Close(display, std::strtoul(argv[2], nullptr, 10));
  }
  XCloseDisplay(display);
  return status;
}
