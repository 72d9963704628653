/* SPDX-License-Identifier: GPL-2.0 */
/*
 * One HVDCP controller bound for one test, with its elections, the charger
 * model behind its two power supplies, and helpers that wait in virtual time.
 */
#ifndef HVDCP_FIXTURE_H
#define HVDCP_FIXTURE_H

#include <kunit/test.h>
#include <linux/platform_device.h>

#include "../vantor_vexcharge_hvdcp.h"
#include "ktest_klog.h"
#include "vexcharge.h"
#include "vtally.h"

enum hvdcp_fixture_part {
	HVDCP_HAS_USB_ICL = BIT(0),
	HVDCP_HAS_FAKE_OLN = BIT(1),
	HVDCP_HAS_VMAX = BIT(2),
	HVDCP_HAS_PELK = BIT(3),
	HVDCP_HAS_SHIM = BIT(4),
	HVDCP_HAS_ALL = GENMASK(4, 0),
};

struct hvdcp_fixture {
	struct kunit *test;
	struct vtally_election *usb_icl, *fake_oln, *vmax;
	struct vexcharge_chip *chip;
	struct platform_device *pdev;
	int probe_result;
	struct ktest_klog log;
};

/* Creates what @parts names; the chip exists in every case. */
void hvdcp_fixture_setup(struct hvdcp_fixture *fx, struct kunit *test, unsigned int parts);
/* Creates the controller's device; returns the probe's result. */
int hvdcp_fixture_bind(struct hvdcp_fixture *fx);
int hvdcp_fixture_rebind(struct hvdcp_fixture *fx);
void hvdcp_fixture_release(struct hvdcp_fixture *fx);
void hvdcp_fixture_teardown(struct hvdcp_fixture *fx);

struct hvdcp_controller *hvdcp_fixture_controller(struct hvdcp_fixture *fx);
u32 hvdcp_fixture_state(struct hvdcp_fixture *fx);
/* Sleeps @ms of (virtual) time exactly, on a high-resolution timer. */
void hvdcp_sleep(unsigned int ms);
/* Waits (virtual time) until the controller is in @state; false after @ms. */
bool hvdcp_fixture_wait_state(struct hvdcp_fixture *fx, u32 state, unsigned int ms);
/* Writes a sysfs file of the device; returns the store's result. */
ssize_t hvdcp_fixture_store(struct hvdcp_fixture *fx, const char *file, const char *text);
ssize_t hvdcp_fixture_show(struct hvdcp_fixture *fx, const char *file, char *buf);
/* Enables the controller and sends the charger's HVDCP request. */
void hvdcp_fixture_start(struct hvdcp_fixture *fx);
int hvdcp_fixture_notify(struct hvdcp_fixture *fx, enum vexcharge_chain chain,
			 unsigned long event);

/* The model's knobs, set under its lock. */
#define HVDCP_MODEL(fx, stmt)							\
	do {									\
		struct vexcharge_model *m = vexcharge_model_lock((fx)->chip);	\
		stmt;								\
		vexcharge_model_unlock((fx)->chip);				\
	} while (0)

unsigned int hvdcp_psy_refs(struct hvdcp_fixture *fx, bool shim);

#endif /* HVDCP_FIXTURE_H */
