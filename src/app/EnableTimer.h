// Starting a timer the way the window's timers are enabled: a running one goes on undisturbed.
#pragma once

class QTimer;

// Starts a timer unless it is already running: enabling a running timer keeps its interval.
void EnableTimer(QTimer* timer);
