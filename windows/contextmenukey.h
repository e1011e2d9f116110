#pragma once

class QCoreApplication;

namespace kolva {

// Shift+F10 opens the context menu of the control with the keyboard focus, as the Menu key does: the control gets the
// keyboard's context-menu event at its current item or cursor. Installing it more than once changes nothing.
void installContextMenuKey(QCoreApplication *application);

} // namespace kolva
