#!/usr/bin/python3
"""Does an action over AT-SPI as a screen reader does, then, told that the
window it opened is up, reads the process's windows over the same
connection, as a reader reads a window that opens after its action.

Usage: act_then_read.py PID WHEN menu WITHIN NAME
       act_then_read.py PID WHEN row WINDOW TEXT ACTION
"menu" does the action of a menu item or button (as do_action.py), "row"
the action ("activate", "edit", "expand or contract") of the first cell of
the first row of WINDOW's tables whose first cell's name begins with TEXT.
Once the file WHEN exists
(at most thirty seconds later) it prints one line per top-level window,
"window<TAB>role<TAB>name", and one per object below it,
"control<TAB>window name<TAB>role<TAB>name".
Exit code 0: acted and read; 2: no such control or never told; 77: no
accessibility bus (or no pyatspi); 1: the process is not on it.
"""
import sys

from atspi_reading import (NO_BUS, PASS_OVER, click, first_below_window, look_for, need_pyatspi, print_windows,
                           table_of, wait_for_file)

need_pyatspi(NO_BUS)

import do_action  # noqa: E402

# Rows looked at in each table: the parameter list's longest group and more.
MAX_ROWS = 200


def find_row(pid, window, text):
    """The first cell of the first row whose first cell's name begins with
    text, in the window's tables."""

    def match(node, role):
        table = table_of(node)
        if table is None:
            return None
        for row in range(min(MAX_ROWS, table.nRows)):
            cell = table.getAccessibleAt(row, 0)
            if cell is not None and (cell.name or "").strip().startswith(text):
                return cell
        return PASS_OVER

    return first_below_window(pid, window, match)


def act(pid, kind, args):
    if kind == "menu":
        node = look_for(lambda: do_action.find(pid, args[0], args[1:]))
        if node is not None:
            click(node)
        return node is not None
    cell = look_for(lambda: find_row(pid, args[0], args[1]))
    if cell is None:
        return False
    action = cell.queryAction()
    names = [action.getName(k) for k in range(action.nActions)]
    if args[2] not in names:
        return False
    action.doAction(names.index(args[2]))
    return True


def main():
    pid, when, kind = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    if not act(pid, kind, sys.argv[4:]):
        print("nothing to act on: %r" % sys.argv[3:], file=sys.stderr)
        return 2
    if not wait_for_file(when):
        print("never told to read", file=sys.stderr)
        return 2
    print_windows(pid)
    return 0


if __name__ == "__main__":
    sys.exit(main())
