// The window a dialog belongs to, for the window manager, and where a
// dialog of its own stands.
#pragma once

class QObject;
class QWidget;

// The window a dialog opened now belongs to: the active window, or where none
// is active the first visible main window; null when there is neither.
QWidget *OwnerWindow();

// Makes `dialog` transient for OwnerWindow() (when that is another window), so
// the window manager treats it as that window's dialog and keeps it above it.
// Call it while the dialog is being shown, once its native window exists.
void KeepWithOwner(QWidget *dialog);

// From now on, when a modal dialog closes and no window of the program is
// active, activates the window the dialog belonged to. A window manager does
// that by itself; without one the X server gives the keyboard to the root
// window, keys still reach the window under the pointer, but nothing of the
// program is active, so no window shortcut matches and the control with the
// focus takes the keys as its own (a closed list picks an entry by a typed
// letter). The watcher is a child of `guard` and ends with it.
void ReturnActivationToOwners(QObject *guard);

// Places the whole window, frame included, in the middle of its screen.
void CentreOnScreen(QWidget *window);
