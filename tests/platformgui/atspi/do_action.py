#!/usr/bin/python3
"""Does the action of one control of one process over AT-SPI as a screen
reader or a voice control does: a menu item, a push button, a toggle button
or a tool, by its accessible action, whatever window holds the pointer and
the keyboard and whether or not its window takes input.

Usage: do_action.py PID WITHIN NAME...
WITHIN names a top-level window or a menu (the item's own menu, e.g. "File"),
NAME the control (several names: the first found); the control is looked
for until it shows up (at most ten seconds), taken also where it is not
showing (a menu item of a closed menu). The bridge answers before it runs
the action: what came of it is for the caller to see.
Exit code 0: the action was sent; 2: no such control; 77: no accessibility
bus (or no pyatspi); 1: the process is not on it.
"""
import sys

from atspi_reading import NO_BUS, applications, click, look_for, need_pyatspi

need_pyatspi(NO_BUS)

ROLES = ("menu item", "check menu item", "push button", "toggle button", "check box")


def find(pid, within, names):
    found = []

    def visit(node, role, depth, inside):
        if found:
            return
        if inside and role in ROLES and node.name in names:
            found.append(node)
            return
        inside = inside or ((depth == 1 or role == "menu") and node.name == within)
        try:
            for index in range(node.childCount):
                child = node.getChildAtIndex(index)
                try:
                    child_role = child.getRoleName()
                except Exception:
                    continue
                visit(child, child_role, depth + 1, inside)
        except Exception:
            pass

    for app in applications(pid):
        visit(app, "application", 0, False)
    return found[0] if found else None


def main():
    pid, within, names = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    node = look_for(lambda: find(pid, within, names), "control %r in %r" % (names, within))
    if node is None:
        return 2
    click(node)
    return 0


if __name__ == "__main__":
    sys.exit(main())
