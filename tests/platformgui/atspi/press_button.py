#!/usr/bin/python3
"""Presses a button of one process over AT-SPI as a screen reader does: by
the button's action, not by a click, so that it arrives whatever has the
pointer and the keyboard (a modal box included).

Usage: press_button.py PID WINDOW BUTTON [WHEN]
WINDOW is the name of a top-level window, BUTTON the name of a push button in
it; the button is looked for until it shows (at most ten seconds). With WHEN,
a path, the reader makes WHEN.ready once it has found the button and presses
it as soon as WHEN exists (at most thirty seconds later), so that the press comes at a moment of the caller's
choosing without the time a search takes. Exit code
0: pressed; 2: not found; 77: no accessibility bus (or no pyatspi); 1: the
process is not on it.
"""
import sys

from atspi_reading import NO_BUS, click, first_below_window, look_for, need_pyatspi, pyatspi, wait_for_file

need_pyatspi(NO_BUS)


def showing_button(name):
    def match(node, role):
        if role != "push button" or node.name != name:
            return False
        try:
            return node.getState().contains(pyatspi.STATE_SHOWING)
        except Exception:
            return False

    return match


def main():
    pid, window, button = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    node = look_for(lambda: first_below_window(pid, window, showing_button(button)),
                    "button %r in %r" % (button, window))
    if node is None:
        return 2
    if len(sys.argv) > 4:
        with open(sys.argv[4] + ".ready", "w"):
            pass
        if not wait_for_file(sys.argv[4], step=0.005):
            print("never told to press", file=sys.stderr)
            return 2
    click(node)
    return 0


if __name__ == "__main__":
    sys.exit(main())
