#!/usr/bin/python3
"""Prints the accessibility tree of a program's window as a screen reader reads it (AT-SPI).

    accessible_tree.py APPLICATION WINDOW [--listen SECONDS]

Waits up to 30 s for the application to offer a window of that name with push buttons in it,
then prints one line per object inside the window: role, name, description, value (a slider's
value, a table's number of rows) and the states a screen reader goes by (showing, focusable,
checkable, checked), separated by tabs. Exits 1 when no such window came.

With --listen it then prints "listening" and, for SECONDS, one line "announced<TAB>role<TAB>name"
for each change of an object's name that the application sends (what a screen reader reads
out of a status bar).
"""
import sys
import time

import pyatspi
from gi.repository import GLib

STATES = [
    (pyatspi.STATE_SHOWING, "showing"),
    (pyatspi.STATE_FOCUSABLE, "focusable"),
    (pyatspi.STATE_CHECKABLE, "checkable"),
    (pyatspi.STATE_CHECKED, "checked"),
]


def find_window(application, window):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != application:
            continue
        for child in app:
            if child is not None and child.name == window:
                return child
    return None


def has_buttons(node):
    return any(
        pyatspi.findAllDescendants(node, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON))


def value_of(node):
    try:
        return str(node.queryValue().currentValue)
    except NotImplementedError:
        pass
    try:
        return "rows=%d" % node.queryTable().nRows
    except NotImplementedError:
        return ""


def states_of(node):
    states = node.getState()
    return ",".join(name for state, name in STATES if states.contains(state))


def flat(text):
    return " ".join((text or "").split())


def listen(application, seconds):
    def announced(event):
        source = event.source
        try:
            if source.getApplication().name != application:
                return
            print("announced\t%s\t%s" % (source.getRoleName(), flat(source.name)), flush=True)
        except Exception:  # the object may be gone already
            pass

    pyatspi.Registry.registerEventListener(announced, "object:property-change:accessible-name")
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() or False)
    print("listening", flush=True)
    pyatspi.Registry.start()


def main():
    application, window = sys.argv[1], sys.argv[2]
    deadline = time.monotonic() + 30
    found = None
    while time.monotonic() < deadline:
        found = find_window(application, window)
        if found is not None and has_buttons(found):
            break
        time.sleep(0.5)
    else:
        names = [app.name for app in pyatspi.Registry.getDesktop(0) if app is not None]
        print("no window %r of %r among %r" % (window, application, names), file=sys.stderr)
        return 1
    for node in pyatspi.findAllDescendants(found, lambda n: True):
        print("\t".join([node.getRoleName(), flat(node.name), flat(node.description),
                         value_of(node), states_of(node)]), flush=True)
    if len(sys.argv) > 4 and sys.argv[3] == "--listen":
        listen(application, float(sys.argv[4]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
