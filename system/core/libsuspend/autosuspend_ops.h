#pragma once

// The operations of an autosuspend implementation.

struct autosuspend_ops {
    int (*enable)(void);
    int (*disable)(void);
    int (*force_suspend)(int timeout_ms);
    void (*set_wakeup_callback)(void (*func)(bool success));
};

// The wakeup-count implementation (never none).
struct autosuspend_ops* autosuspend_wakeup_count_init(void);

// Stops its thread and forgets its state (autosuspend_reset_for_testing).
void autosuspend_wakeup_count_reset_for_testing();
