#!/usr/bin/python3
"""Prints the accessibility tree of a program's window as a screen reader reads it (AT-SPI).

    accessible_tree.py APPLICATION WINDOW

Waits up to 30 s for the application to offer a window of that name with push buttons in it,
then prints one line per object inside the window: role, name, description and, for objects
with a value (sliders), the value, separated by tabs. Exits 1 when no such window came.
"""
import sys
import time

import pyatspi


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
        return ""


def flat(text):
    return " ".join((text or "").split())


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
                         value_of(node)]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
