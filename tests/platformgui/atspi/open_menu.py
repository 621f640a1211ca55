#!/usr/bin/python3
"""Opens a menu of one process's menu bar over AT-SPI as a screen reader
does: by the menu's own action ("click"), with no key or pointer event.

Usage: open_menu.py PID MENU [hidden]
MENU is the name of a menu of a menu bar (its title without the mnemonic),
taken from a bar on the screen; with "hidden", from a bar that is not (a
window's menu bar of another state, kept for later). The bridge answers
before it runs the action: whether the menu opened is for the caller to see.
Exit code 0: the action was sent; 2: no such menu; 77: no accessibility bus
(or no pyatspi); 1: the process is not on it.
"""
import sys

from atspi_reading import NO_BUS, applications, click, need_pyatspi, pyatspi, walk

need_pyatspi(NO_BUS)

# Where menu bars stand in a window.
CONTAINERS = ("application", "frame", "dialog", "menu bar", "panel", "filler")


def find(pid, title, showing):
    found = []

    def visit(node, role, depth):
        if found:
            return False
        if role == "menu" and node.name == title:
            if node.getState().contains(pyatspi.STATE_SHOWING) == showing:
                found.append(node)
            return False
        return role in CONTAINERS

    for app in applications(pid):
        walk(app, visit)
    return found[0] if found else None


def main():
    pid, title = int(sys.argv[1]), sys.argv[2]
    showing = len(sys.argv) < 4 or sys.argv[3] != "hidden"
    menu = find(pid, title, showing)
    if menu is None:
        print("no menu %r" % title, file=sys.stderr)
        return 2
    click(menu)
    return 0


if __name__ == "__main__":
    sys.exit(main())
