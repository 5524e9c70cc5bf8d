// Modal dialogs run from a test.
#pragma once

#include <QDialog>

#include <functional>

// What ExecWith returns when the dialog was still open after `during`.
constexpr int LeftOpen = -1;

// Runs `dialog` modally and calls `during` inside its loop; a dialog that is
// still open afterwards is ended with LeftOpen, so a fault cannot hang the test.
int ExecWith(QDialog &dialog, const std::function<void()> &during);
