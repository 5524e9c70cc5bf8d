// Switching the run on and off, and the full reset shared by New game,
// Reset and Load.
#pragma once

// Disables the step timer, cancels a pending single step and captions the
// Start button "Start".
void StopRun();
// Enables the step timer (an already running one keeps its countdown) and
// captions the Start button "Pause".
void StartRun();
// Stops the run, clears and repaints the board, resets the statistics and
// their display, and forgets that the start pattern was remembered.
void ResetAll();
