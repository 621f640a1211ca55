#!/usr/bin/python3
"""Listens to one process as a screen reader that was started before its
windows opened: it hears each object that takes the focus and each window
that is activated, as the event names it, and each change of a name or a
description; it keeps what it was told, and at the end it says what it then
knows of every object it heard of. A reader asks an object for its name once
and is told of changes after that: a name given without a change notice
stays unknown to it.

Usage: listen_names.py PID STOPFILE [SECONDS]
Listens until the file STOPFILE exists or process PID has ended (at most
SECONDS, 600 by default);
whenever the file STOPFILE.recall appears, it removes it and says what it
knows then, as at the end, followed by a line "recalled".
Prints "listening" once ready, then one line per event:
  "focus<TAB>role<TAB>name<TAB>description<TAB>window<TAB>time"
  "activate<TAB>role<TAB>name<TAB>description<TAB>window<TAB>time"
  "name<TAB>role<TAB>new name<TAB><TAB>window<TAB>time"
  "description<TAB>role<TAB>name<TAB>new description<TAB>window<TAB>time"
  "value<TAB>role<TAB>name<TAB>description<TAB>window<TAB>time": a bar moved
and at the end one line per object that took the focus, was activated or
moved: "known<TAB>role<TAB>name<TAB>description<TAB>window<TAB>time".
The time is the monotonic clock's, in seconds.
Exit code 77: no accessibility bus to talk to.
"""
import os
import sys
import time

from atspi_reading import NO_BUS, clean, listen, need_pyatspi, window_of

need_pyatspi(NO_BUS)


def line(kind, node, name=None, description=None):
    try:
        print("%s\t%s\t%s\t%s\t%s\t%.3f" % (kind, clean(node.getRoleName()), clean(node.name if name is None else name),
                                            clean(node.description if description is None else description),
                                            clean(window_of(node)), time.monotonic()))
        sys.stdout.flush()
    except Exception:
        pass


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        pass
    return True


def main():
    pid, stop = int(sys.argv[1]), sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 600.0
    heard = []

    def keep(node):
        if not any(node is known for known in heard):
            heard.append(node)

    def told(event):
        try:
            if event.source.get_process_id() != pid:
                return
            source = event.source
            if event.type.startswith("object:state-changed:focused"):
                if not event.detail1:
                    return
                keep(source)
                line("focus", source)
            elif event.type.startswith("window:activate"):
                keep(source)
                line("activate", source)
            elif event.type.endswith("accessible-value"):
                keep(source)
                line("value", source)
            elif event.type.endswith("accessible-name"):
                line("name", source, str(event.any_data), "")
            else:
                line("description", source, None, str(event.any_data))
        except Exception:
            pass

    def recall():
        for node in heard:
            line("known", node)

    def recall_when_asked():
        if os.path.exists(stop + ".recall"):
            os.remove(stop + ".recall")
            recall()
            print("recalled")
            sys.stdout.flush()
        # A test that ended without its stop file (it removes the file as it
        # goes) leaves no reader behind.
        return os.path.exists(stop) or not alive(pid)

    return listen(told, ("object:state-changed:focused", "window:activate",
                         "object:property-change:accessible-name",
                         "object:property-change:accessible-description",
                         "object:property-change:accessible-value"), seconds, recall,
                  recall_when_asked)


if __name__ == "__main__":
    sys.exit(main())
