#!/usr/bin/python3
"""Prints what a screen reader says of each control of one process's windows
as the focus reaches it: the window it is in, its role, name, description
and whether it takes the focus.

Usage: read_controls.py PID
One line per top-level window: "window<TAB>role<TAB>name"; one per object
below it: "control<TAB>window name<TAB>role<TAB>name<TAB>description<TAB>
focusable (1 or 0)<TAB>labelled by (names joined by '|')".
Exit code 77: no accessibility bus to talk to.
"""
import sys

from atspi_reading import clean, need_pyatspi, print_windows, pyatspi

need_pyatspi(2)


def labelled_by(node):
    names = []
    try:
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                for index in range(relation.getNTargets()):
                    names.append(clean(relation.getTarget(index).name))
    except Exception:
        pass
    return "|".join(names)


def details(node):
    focusable = node.getState().contains(pyatspi.STATE_FOCUSABLE)
    return [clean(node.description), "1" if focusable else "0", labelled_by(node)]


def main():
    print_windows(int(sys.argv[1]), details)
    return 0


if __name__ == "__main__":
    sys.exit(main())
