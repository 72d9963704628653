#pragma once

// Automatic suspend: a background thread suspends the system whenever no
// wake-up event is pending, while autosuspend is enabled.

// Lets the thread suspend; 0 on success, -1 when autosuspend cannot start.
int autosuspend_enable(void);

// Stops the thread at its next gate; 0 on success.
int autosuspend_disable(void);

// Called after each suspend attempt with its result. The first callback set
// stays; later ones are ignored.
void autosuspend_set_wakeup_callback(void (*func)(bool success));
