// The window a dialog belongs to, for the window manager, and where a
// dialog of its own stands.
#pragma once

class QWidget;

// The window a dialog opened now belongs to: the active window, or where none
// is active the first visible main window; null when there is neither.
QWidget *OwnerWindow();

// Makes `dialog` transient for OwnerWindow() (when that is another window), so
// the window manager treats it as that window's dialog and keeps it above it.
// Call it while the dialog is being shown, once its native window exists.
void KeepWithOwner(QWidget *dialog);

// Places the whole window, frame included, in the middle of its screen.
void CentreOnScreen(QWidget *window);
