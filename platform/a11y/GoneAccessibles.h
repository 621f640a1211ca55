#pragma once
// Takes the accessible objects of destroyed widgets off the accessibility
// bridge. An object a screen reader was told of (by an event, while the
// bridge did not yet hold it) is kept alive by the bridge for some seconds
// after its widget goes, and stays in the tree the bridge hands to readers
// for that time. GTK answers such an object's state with nothing, and a
// reader that walks the windows then (right after a dialog or a file
// chooser closes) makes the bridge complain of each: "atk_state_set_
// contains_state" and "g_object_unref" criticals. Disposing the object as
// its widget goes drops it from the bridge at once: the reader is told it
// is gone, and the bridge's own reference ends it later.

class CGoneAccessibles {
public:
    // From now on, for every accessible object of the process. Once is
    // enough; later calls do nothing.
    static void Install();
};
