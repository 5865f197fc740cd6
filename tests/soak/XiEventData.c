/* Preloaded into the sanitized game with KeepModules.c by tools/soak.sh.

   freeglut 3.4's XInput 2 event handler, fgHandleExtensionEvents, claims each event's
   data with XGetEventData and returns without XFreeEventData when the event belongs to
   no window of its own: the root window's enter events while a drag goes out of the
   game's window and back in. libXi allocated that data while the event was read, in a
   function built without frame pointers, so the leak check's stack of it ends there:
   malloc and an unnamed place in libXi, which only a suppression of all of libXi would
   match. Here the claimed data of enter and leave events moves into a block allocated
   under the handler's own call, so that tools/lsan.supp suppresses that one leak by
   the handler's name, and every other allocation of libXi is still checked. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

typedef Bool (*GetEventData)(Display*, XGenericEventCookie*);

/* A copy of an enter or leave event's data in one block, as libXi lays it out: the
   event, then its button mask. Not inlined: the leak's stack passes through it. */
static __attribute__((noinline)) XIEnterEvent* CopyEnterEvent(const XIEnterEvent* event) {
  const size_t bytes = sizeof *event + (size_t)event->buttons.mask_len;
  XIEnterEvent* copy = malloc(bytes);
  if (!copy) return NULL;
  memcpy(copy, event, sizeof *event);
  copy->buttons.mask = (unsigned char*)(copy + 1);
  memcpy(copy->buttons.mask, event->buttons.mask, (size_t)event->buttons.mask_len);
  return copy;
}

Bool XGetEventData(Display* display, XGenericEventCookie* cookie) {
  static GetEventData real;
  static int inputOpcode = -1;
  if (!real) real = (GetEventData)dlsym(RTLD_NEXT, "XGetEventData");
  if (!real || !real(display, cookie)) return False;
  if (inputOpcode < 0) {
    int firstEvent, firstError;
    if (!XQueryExtension(display, "XInputExtension", &inputOpcode, &firstEvent, &firstError)) inputOpcode = 0;
  }
  if (cookie->extension == inputOpcode && (cookie->evtype == XI_Enter || cookie->evtype == XI_Leave) && cookie->data) {
    XIEnterEvent* copy = CopyEnterEvent(cookie->data);
    if (copy) {
      free(cookie->data);
      cookie->data = copy;
    }
  }
  return True;
}
