"""What the AT-SPI reader scripts of this folder share: pyatspi, the
applications of one process on the accessibility bus, a walk through what
is below an object, an object's click action, listening to events for a
while, and fields fit for a line of tab-separated fields.

Exit codes of the readers: 77, no accessibility bus to talk to; 1, the
process is not on it.
"""
import os
import sys
import time

try:
    import pyatspi
except ImportError as error:
    pyatspi = None
    MISSING = "pyatspi is missing: %s" % error

NO_BUS = 77

# Deeper than any window of ours: a cycle in a broken tree ends here.
MAX_DEPTH = 40


def need_pyatspi(exit_code):
    """Ends the reader with exit_code when pyatspi cannot be imported."""
    if pyatspi is None:
        print(MISSING, file=sys.stderr)
        sys.exit(exit_code)


def clean(text):
    return (text or "").replace("\t", " ").replace("\n", " ")


def applications(pid, required=True):
    """The process's applications on the accessibility bus. Ends the reader
    with NO_BUS when there is no bus, and with 1 when the process is not on
    it and it is required."""
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        apps = [app for app in desktop if app is not None and app.get_process_id() == pid]
    except Exception as error:
        print("no accessibility bus: %s" % error, file=sys.stderr)
        sys.exit(NO_BUS)
    if required and not apps:
        print("process %d is not on the accessibility bus" % pid, file=sys.stderr)
        sys.exit(1)
    return apps


def window_of(node):
    """The name of the top-level window the node is in."""
    name = ""
    for _ in range(MAX_DEPTH):
        try:
            parent = node.parent
            if parent is None or parent.getRoleName() == "application":
                return node.name
        except Exception:
            return name
        node = parent
    return name


def table_of(node):
    """The node's table interface, or None where it is no table."""
    try:
        return node.queryTable()
    except NotImplementedError:
        return None


def walk(node, visit, depth=0):
    """Visits node and what is below it, depth first: visit(node, role, depth)
    says whether to go on into the node's children. A node whose role cannot
    be read is passed over with all below it."""
    if node is None or depth > MAX_DEPTH:
        return
    try:
        role = node.getRoleName()
    except Exception:
        return
    if visit(node, role, depth):
        walk_children(node, visit, depth)


def walk_children(node, visit, depth):
    for index in range(node.childCount):
        walk(node.getChildAtIndex(index), visit, depth + 1)


# What a match of first_below_window returns to pass over what is below a
# node (a table's cells, say).
PASS_OVER = object()


def first_below_window(pid, window, match):
    """The first object found below the process's top-level window named
    window. match(node, role) says for each node below it: True takes the
    node, another object takes that object, PASS_OVER passes over what is
    below the node, and anything false goes on into it."""
    found = []

    def visit(node, role, depth):
        if found:
            return False
        if depth <= 1:
            return depth == 0 or node.name == window
        result = match(node, role)
        if result is PASS_OVER:
            return False
        if result:
            found.append(node if result is True else result)
            return False
        return True

    for app in applications(pid):
        walk(app, visit)
    return found[0] if found else None


def look_for(find, what=None, seconds=10):
    """Asks find() ten times a second until it returns an object, for at most
    seconds: the object, or None (said on stderr as "no " + what, if given)."""
    deadline = time.time() + seconds
    node = find()
    while node is None:
        if time.time() > deadline:
            if what:
                print("no %s" % what, file=sys.stderr)
            return None
        time.sleep(0.1)
        node = find()
    return node


def wait_for_file(path, seconds=30, step=0.01):
    """Whether the file at path came to exist within seconds: the caller's
    sign that a moment of its choosing has come."""
    deadline = time.time() + seconds
    while not os.path.exists(path):
        if time.time() > deadline:
            return False
        time.sleep(step)
    return True


def print_windows(pid, details=None):
    """Prints one line per top-level window of the process,
    "window<TAB>role<TAB>name", and one per object below it,
    "control<TAB>window name<TAB>role<TAB>name", followed by the fields
    details(node) gives. A table's cells are the table's own: not walked."""
    window = [""]

    def visit(node, role, depth):
        try:
            name = node.name
            extra = details(node) if details and depth > 1 else []
        except Exception:
            return False
        if depth == 1:
            window[0] = name
            print("window\t%s\t%s" % (clean(role), clean(name)))
        elif depth > 1:
            print("\t".join(["control", clean(window[0]), clean(role), clean(name)] + extra))
        return role not in ("table", "tree table", "tree")

    for app in applications(pid):
        walk(app, visit)


def click(node):
    """Does the node's "click" action (its first where it has none) as a
    screen reader does: by the action, with no key or pointer event."""
    action = node.queryAction()
    names = [action.getName(k) for k in range(action.nActions)]
    action.doAction(names.index("click") if "click" in names else 0)


def listen(handler, event_types, seconds, at_end=None, done=None):
    """Calls handler with each event of event_types for seconds, or until
    done() holds (asked ten times a second). Prints "listening" once
    registered, so that the caller may start what it listens for; at_end()
    runs as the listening ends, while the listener still runs (and keeps
    what it was told as a reader does). Returns the reader's exit code:
    NO_BUS when there is no bus to listen on."""
    from gi.repository import GLib  # pyatspi brings it

    try:
        pyatspi.Registry.registerEventListener(handler, *event_types)
    except Exception as error:
        print("no accessibility bus: %s" % error, file=sys.stderr)
        return NO_BUS
    print("listening")
    sys.stdout.flush()

    def end():
        if at_end is not None:
            at_end()
        pyatspi.Registry.stop()
        return False

    def check():
        if done():
            end()
            return False
        return True

    GLib.timeout_add(int(seconds * 1000), end)
    if done is not None:
        GLib.timeout_add(100, check)
    pyatspi.Registry.start()
    return 0
