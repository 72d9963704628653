/* SPDX-License-Identifier: GPL-2.0 */
/*
 * One crown sensor bound on a fake adapter for one test, and the fakes every
 * test shares: interrupt line, supplies, panels and the input recorder.
 */
#ifndef CROWN_FIXTURE_H
#define CROWN_FIXTURE_H

#include <kunit/test.h>
#include <drm/drm_panel.h>

#include "../ots_vrk7731.h"
#include "crown_fake_chip.h"
#include "crown_fake_supply.h"
#include "crown_input_recorder.h"
#include "crown_irq_line.h"
#include "ktest_klog.h"
#include "panel_event_notifier.h"

#define CROWN_HWIRQ 0

struct crown_env {
	struct device *parent;
	struct crown_irq_line irq_line;
	struct crown_fake_supply vld;
	struct crown_fake_supply vdd;
	struct device *panel_dev;
	struct drm_panel panel;		/* "panel": registered */
};

struct crown_fixture {
	struct kunit *test;
	struct crown_env *env;
	struct crown_fake_chip chip;
	struct i2c_client *client;
	int probe_result;
	struct ktest_klog log;
};

/* The shared fakes, created on first use and kept for the whole run. */
struct crown_env *crown_env_get(void);

/*
 * Adds the fake adapter of device-tree node "/crown-test/@variant" with the
 * chip as set up in fx->chip beforehand (product id, faults), and records
 * the probe's result. The log mark is taken before the adapter is added.
 */
int crown_fixture_bind(struct crown_fixture *fx, struct kunit *test, const char *variant);
/* Removes the adapter, unbinding the driver; safe after a failed bind. */
void crown_fixture_unbind(struct crown_fixture *fx);

struct vrk7731_data *crown_fixture_data(struct crown_fixture *fx);
bool crown_fixture_bound(struct crown_fixture *fx);
int crown_fixture_rebind(struct crown_fixture *fx);
void crown_fixture_release(struct crown_fixture *fx);

/* Fires the interrupt and waits until its motion work has run. */
void crown_fixture_motion(struct crown_fixture *fx);
/* Sends one panel event to the shared panel. */
int crown_fixture_panel_event(enum panel_event_notification_type type, bool early);

/* The writes (register, value) in the transfer log, reads left out. */
unsigned int crown_fixture_writes(struct crown_fixture *fx, u8 (*out)[2], unsigned int max);

#endif /* CROWN_FIXTURE_H */
