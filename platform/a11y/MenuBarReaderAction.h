#pragma once
// A menu of a menu bar opened by a screen reader: by the menu's accessible
// action ("click", what AT-SPI's doAction sends). GTK opens the menu from
// the reader's request, outside any input event, and complains that the
// popup has no trigger event ("no trigger event for menu popup") once for
// the selection and once for the activation, then grabs the input with no
// device or time to go by. Run here, the same action runs inside an input
// event of its own, on the menu bar, from the keyboard: the menu opens as
// by its key, with no complaint. A menu of a hidden menu bar is not opened.

class CMenuBarReaderAction {
public:
    // From now on, for the menu bars of every window. Once is enough;
    // later calls do nothing.
    static void Install();
};
