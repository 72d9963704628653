// SPDX-License-Identifier: GPL-2.0
#include <linux/delay.h>
#include <linux/device.h>
#include <linux/err.h>
#include <linux/of.h>
#include <linux/of_platform.h>
#include <linux/power_supply.h>

#include "hvdcp_fixture.h"
#include "ktest_device.h"

// One root device serves as parent for the fixtures of all tests: the first call registers it and
// later calls return the same pointer. A failed registration is stored as NULL, so the next call
// tries again.
static struct device *hvdcp_parent(void)
{
	static DEFINE_MUTEX(lock);
	static struct device *parent;

	mutex_lock(&lock);
	if (!parent) {
		parent = root_device_register("hvdcp-test");
		if (IS_ERR(parent))
			parent = NULL;
	}
	mutex_unlock(&lock);
	return parent;
}

// An unwanted election stays NULL in the fixture, which is how a test makes it missing for the
// probe.
static struct vtally_election *hvdcp_election(struct kunit *test, const char *name, bool want)
{
	struct vtally_election *e;

	if (!want)
		return NULL;
	e = vtally_election_create(name);
	KUNIT_ASSERT_FALSE_MSG(test, IS_ERR(e), "election %s", name);
	return e;
}

// The elections come first because the chip is created with usb_icl.
void hvdcp_fixture_setup(struct hvdcp_fixture *fx, struct kunit *test, unsigned int parts)
{
	struct device *parent = hvdcp_parent();

	fx->test = test;
	KUNIT_ASSERT_NOT_NULL(test, parent);
	fx->usb_icl = hvdcp_election(test, "USB_ICL", parts & HVDCP_HAS_USB_ICL);
	fx->fake_oln = hvdcp_election(test, "SHIM_FAKE_OLN", parts & HVDCP_HAS_FAKE_OLN);
	fx->vmax = hvdcp_election(test, "SHIM_VMAX", parts & HVDCP_HAS_VMAX);
	fx->chip = vexcharge_chip_create(parent, fx->usb_icl,
					 parts & HVDCP_HAS_PELK ? "hvdcp-pelk" : NULL,
					 parts & HVDCP_HAS_SHIM ? "hvdcp-shim" : NULL);
	KUNIT_ASSERT_FALSE(test, IS_ERR(fx->chip));
	// Votes and log lines from the setup itself must not count in the test.
	vtally_votes_clear();
	ktest_klog_mark(&fx->log);
}

int hvdcp_fixture_rebind(struct hvdcp_fixture *fx)
{
	return ktest_attach(&fx->pdev->dev, "vantor-vexcharge-hvdcp", &platform_bus_type);
}

/* A failed probe runs once more to give its result. */
int hvdcp_fixture_bind(struct hvdcp_fixture *fx)
{
	struct device_node *np = of_find_node_by_path("/hvdcp-test/hvdcp");

	KUNIT_ASSERT_NOT_NULL(fx->test, np);
	fx->pdev = of_platform_device_create(np, NULL, hvdcp_parent());
	// The lookup took a reference on the node; the device holds its own.
	of_node_put(np);
	KUNIT_ASSERT_NOT_NULL(fx->test, fx->pdev);
	fx->probe_result = device_is_bound(&fx->pdev->dev) ? 0 : hvdcp_fixture_rebind(fx);
	return fx->probe_result;
}

// Unbinds the driver but keeps the device, so hvdcp_fixture_rebind() can attach it again.
void hvdcp_fixture_release(struct hvdcp_fixture *fx)
{
	device_release_driver(&fx->pdev->dev);
}

void hvdcp_fixture_teardown(struct hvdcp_fixture *fx)
{
	// The device goes before the chip and the elections, because a bound controller still uses
	// them. pdev is NULL if the test ended before binding.
	if (fx->pdev) {
		of_platform_device_destroy(&fx->pdev->dev, NULL);
		fx->pdev = NULL;
	}
	vexcharge_chip_destroy(fx->chip);
	fx->chip = NULL;
	vtally_election_destroy(fx->usb_icl);
	vtally_election_destroy(fx->fake_oln);
	vtally_election_destroy(fx->vmax);
	fx->usb_icl = fx->fake_oln = fx->vmax = NULL;
	vtally_fail_votes("", 0);
}

// NULL while no driver is bound; the pointer must not be used after hvdcp_fixture_release().
struct hvdcp_controller *hvdcp_fixture_controller(struct hvdcp_fixture *fx)
{
	return device_is_bound(&fx->pdev->dev) ? platform_get_drvdata(fx->pdev) : NULL;
}

// An unbound device gives HVDCP_STATES, so waiting for a real state times out instead of following
// a missing controller.
u32 hvdcp_fixture_state(struct hvdcp_fixture *fx)
{
	struct hvdcp_controller *c = hvdcp_fixture_controller(fx);
	u32 state;

	if (!c)
		return HVDCP_STATES;
	mutex_lock(&c->lock);
	state = c->state;
	mutex_unlock(&c->lock);
	return state;
}

void hvdcp_sleep(unsigned int ms)
{
	u64 us = (u64)ms * USEC_PER_MSEC;

	// Equal bounds leave the timer no slack, so the sleep is not stretched to meet another wakeup.
	usleep_range(us, us);
}

/* Polls every millisecond of virtual time: states lasting longer are seen. */
bool hvdcp_fixture_wait_state(struct hvdcp_fixture *fx, u32 state, unsigned int ms)
{
	unsigned int waited;

	// The state is checked before the first sleep and again after the last, so a wait of 200 ms
	// checks 201 times and a wait of 0 checks once.
	for (waited = 0; waited <= ms; waited++) {
		if (hvdcp_fixture_state(fx) == state)
			return true;
		hvdcp_sleep(1);
	}
	return false;
}

static struct device_attribute *hvdcp_attr(struct hvdcp_fixture *fx, const char *file)
{
	return ktest_device_attr(&fx->pdev->dev, file, NULL);
}

// Calls the attribute's handler directly, without opening a sysfs file. A missing file and a file
// without a store handler both give -ENOENT.
ssize_t hvdcp_fixture_store(struct hvdcp_fixture *fx, const char *file, const char *text)
{
	struct device_attribute *attr = hvdcp_attr(fx, file);

	return attr && attr->store ? attr->store(&fx->pdev->dev, attr, text, strlen(text)) : -ENOENT;
}

ssize_t hvdcp_fixture_show(struct hvdcp_fixture *fx, const char *file, char *buf)
{
	struct device_attribute *attr = hvdcp_attr(fx, file);

	return attr && attr->show ? attr->show(&fx->pdev->dev, attr, buf) : -ENOENT;
}

int hvdcp_fixture_notify(struct hvdcp_fixture *fx, enum vexcharge_chain chain,
			 unsigned long event)
{
	return vexcharge_notify(fx->chip, chain, event);
}

void hvdcp_fixture_start(struct hvdcp_fixture *fx)
{
	// A successful store returns the number of bytes taken, here 1.
	KUNIT_EXPECT_EQ(fx->test, hvdcp_fixture_store(fx, "enabled", "1"), 1);
	hvdcp_fixture_notify(fx, VEXCHARGE_CHAIN_HVDCP_REQ, 1);
}

// Reads the reference count of the supply's device, or 0 without a supply. Tests compare the
// values before and after binding to find references that were not given back.
unsigned int hvdcp_psy_refs(struct hvdcp_fixture *fx, bool shim)
{
	struct power_supply *psy = vexcharge_chip_supply(fx->chip, shim);

	return psy ? kref_read(&psy->dev.kobj.kref) : 0;
}
