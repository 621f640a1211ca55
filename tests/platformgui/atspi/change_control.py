#!/usr/bin/python3
"""Acts on one control of one process over AT-SPI as a screen reader or a
voice control does, by the road a reader has for each kind of control, and
says first whether the reader is told that the control is available.

Usage: change_control.py PID WITHIN ROLE NAME HOW [ARGUMENT]
WITHIN names a top-level window, ROLE and NAME the object below it (the
first found; NAME "#k" takes the k-th object of ROLE, counted from 0). The
object is looked for until it shows up (at most ten seconds). HOW:
  act ACTION  does the object's action named ACTION ("" or absent: its first)
  select      selects the object in its parent (a tab, a cell of a list)
  choose K    makes the object's K-th option its choice (a drop list)
  value X     sets the object's value (a spin box)
  text T      sets the object's text (a field)
Prints "control<TAB>sensitive<TAB>enabled" (1 or 0 each) before acting.
The bridge answers before the toolkit has acted: what came of it is for the
caller to see. Exit code 0: done; 2: no such object; 77: no accessibility
bus (or no pyatspi); 1: the process is not on it.
"""
import sys

from atspi_reading import NO_BUS, first_below_window, look_for, need_pyatspi, pyatspi

need_pyatspi(NO_BUS)


def find(pid, within, role, name):
    """The object of role named name, or with name "#k" the k-th of role."""
    wanted_index = int(name[1:]) if name.startswith("#") else None
    counted = [0]

    def match(node, node_role):
        if node_role != role:
            return False
        if wanted_index is None:
            return node.name == name
        counted[0] += 1
        return counted[0] - 1 == wanted_index

    return first_below_window(pid, within, match)


def main():
    pid, within, role, name, how = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
    argument = sys.argv[6] if len(sys.argv) > 6 else ""
    node = look_for(lambda: find(pid, within, role, name), "%s %r in %r" % (role, name, within))
    if node is None:
        return 2
    states = node.getState()
    print("control\t%d\t%d" % (1 if states.contains(pyatspi.STATE_SENSITIVE) else 0,
                               1 if states.contains(pyatspi.STATE_ENABLED) else 0))
    sys.stdout.flush()
    if how == "act":
        action = node.queryAction()
        names = [action.getName(k) for k in range(action.nActions)]
        action.doAction(names.index(argument) if argument in names else 0)
    elif how == "select":
        node.parent.querySelection().selectChild(node.getIndexInParent())
    elif how == "choose":
        node.querySelection().selectChild(int(argument))
    elif how == "value":
        node.queryValue().currentValue = float(argument)
    elif how == "text":
        node.queryEditableText().setTextContents(argument)
    else:
        print("no way %r" % how, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
