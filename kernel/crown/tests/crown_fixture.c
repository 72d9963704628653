// SPDX-License-Identifier: GPL-2.0
#include <linux/device.h>
#include <linux/err.h>
#include <linux/interrupt.h>
#include <linux/of.h>
#include <linux/slab.h>
#include <drm/drm_connector.h>

#include "crown_fixture.h"
#include "ktest_device.h"

// Builds the fakes that all tests share and binds one sensor to them for a single test.
// crown_env_get creates the interrupt line, both supplies, the panel and the input recorder on
// first use, with env_lock held during creation. crown_fixture_bind resets what those fakes
// recorded and adds a fake chip, which makes the driver probe; the remaining helpers release it,
// probe it again, fire motion or read back its writes through the same fixture. A bind that found
// a client holds a device reference until crown_fixture_unbind.
static DEFINE_MUTEX(env_lock);
static struct crown_env *env;

static const struct drm_panel_funcs crown_panel_funcs;

// Installed as the chip's powered callback at bind: the chip counts as powered only while both
// supplies are on.
static bool crown_env_powered(void)
{
	return crown_fake_supply_enabled(&env->vld) && crown_fake_supply_enabled(&env->vdd);
}

static struct device_node *crown_node(const char *name)
{
	char path[64];

	snprintf(path, sizeof(path), "/crown-test/%s", name);
	return of_find_node_by_path(path);
}

/*
 * Interrupt line, supplies and panel are served without a device bound to
 * their nodes: consumers must not wait for one.
 */
static void crown_node_served(struct device_node *np)
{
	if (np)
		fwnode_dev_initialized(of_fwnode_handle(np), true);
}

static int crown_env_create(struct crown_env *e)
{
	struct device_node *np;
	int ret;

	e->parent = root_device_register("crown-test");
	if (IS_ERR(e->parent))
		return PTR_ERR(e->parent);

	np = crown_node("interrupt-controller");
	crown_node_served(np);
	ret = np ? crown_irq_line_create(&e->irq_line, np) : -ENOENT;
	of_node_put(np);
	if (ret)
		return ret;

	np = crown_node("vld");
	crown_node_served(np);
	ret = crown_fake_supply_register(&e->vld, e->parent, np, "crown-vld");
	of_node_put(np);
	if (ret)
		return ret;
	np = crown_node("vdd");
	crown_node_served(np);
	ret = crown_fake_supply_register(&e->vdd, e->parent, np, "crown-vdd");
	of_node_put(np);
	if (ret)
		return ret;

	e->panel_dev = root_device_register("crown-panel");
	if (IS_ERR(e->panel_dev))
		return PTR_ERR(e->panel_dev);
	// The node reference stays with the panel device. It has to be in place before drm_panel_add,
	// since panels are looked up by the node of their device.
	e->panel_dev->of_node = crown_node("panel");
	crown_node_served(e->panel_dev->of_node);
	drm_panel_init(&e->panel, e->panel_dev, &crown_panel_funcs, DRM_MODE_CONNECTOR_DSI);
	drm_panel_add(&e->panel);

	return crown_input_recorder_register("orvatic_vrk7731");
}

// Returns NULL when creation fails. env is still unset then, so the next call tries again.
struct crown_env *crown_env_get(void)
{
	mutex_lock(&env_lock);
	if (!env) {
		struct crown_env *e = kzalloc(sizeof(*e), GFP_KERNEL);

		if (e && !crown_env_create(e))
			env = e;	/* kept for the run, like the kernel it runs in */
		else
			pr_err("crown-test: cannot create the shared fakes\n");
	}
	mutex_unlock(&env_lock);
	return env;
}

// Looks only at the first available child of the adapter node. The client comes with a device
// reference that crown_fixture_unbind drops; NULL means there is no such child or no device for
// it.
static struct i2c_client *crown_fixture_find_client(struct crown_fixture *fx,
						    struct device_node *adapter_np)
{
	struct device_node *child = of_get_next_available_child(adapter_np, NULL);
	struct i2c_client *client = child ? of_find_i2c_device_by_node(child) : NULL;

	of_node_put(child);
	return client;
}

int crown_fixture_bind(struct crown_fixture *fx, struct kunit *test, const char *variant)
{
	u8 mismatch[sizeof(fx->chip.mismatch)];
	struct device_node *np;
	int ret;

	fx->test = test;
	fx->env = crown_env_get();
	KUNIT_ASSERT_NOT_NULL(test, fx->env);
	fx->chip.powered = crown_env_powered;
	crown_fake_supply_reset_counts(&fx->env->vld);
	crown_fake_supply_reset_counts(&fx->env->vdd);
	crown_input_recorder_clear();
	// Saved before the adapter is added, so that the second probe after a failed one starts from
	// the same mismatch counts as the first.
	memcpy(mismatch, fx->chip.mismatch, sizeof(mismatch));

	np = crown_node(variant);
	KUNIT_ASSERT_NOT_NULL_MSG(test, np, "no node %s", variant);
	ktest_klog_mark(&fx->log);
	ret = crown_fake_chip_add(&fx->chip, np);
	if (!ret)
		fx->client = crown_fixture_find_client(fx, np);
	// Dropped ahead of the assertions: a failing one ends the test at once and would leave the
	// node reference held.
	of_node_put(np);
	KUNIT_ASSERT_EQ(test, ret, 0);
	KUNIT_ASSERT_NOT_NULL(test, fx->client);

	/*
	 * A failed probe runs once more to give its result, against the chip
	 * as it was set up, logging only that second probe.
	 */
	if (crown_fixture_bound(fx)) {
		fx->probe_result = 0;
	} else {
		memcpy(fx->chip.mismatch, mismatch, sizeof(mismatch));
		crown_fake_chip_clear_log(&fx->chip);
		fx->probe_result = crown_fixture_rebind(fx);
	}
	return fx->probe_result;
}

void crown_fixture_unbind(struct crown_fixture *fx)
{
	if (fx->client) {
		put_device(&fx->client->dev);
		// With the client cleared a second call does nothing, so a test may unbind by itself
		// before the suite's exit handler does.
		fx->client = NULL;
		crown_fake_chip_del(&fx->chip);
	}
}

struct vrk7731_data *crown_fixture_data(struct crown_fixture *fx)
{
	return crown_fixture_bound(fx) ? i2c_get_clientdata(fx->client) : NULL;
}

bool crown_fixture_bound(struct crown_fixture *fx)
{
	return device_is_bound(&fx->client->dev);
}

/*
 * Probes again (after a failed probe, or a release) and returns the probe's
 * own result: the driver core turns a deferral into -EAGAIN here.
 */
int crown_fixture_rebind(struct crown_fixture *fx)
{
	return ktest_attach(&fx->client->dev, "orvatic_vrk7731", &i2c_bus_type);
}

void crown_fixture_release(struct crown_fixture *fx)
{
	device_release_driver(&fx->client->dev);
}

void crown_fixture_motion(struct crown_fixture *fx)
{
	struct vrk7731_data *data = crown_fixture_data(fx);

	crown_irq_line_fire(&fx->env->irq_line, CROWN_HWIRQ);
	// The order matters: until the handler has finished, the motion work may not be queued yet,
	// and the flush would have nothing to wait for.
	synchronize_irq(fx->client->irq);
	if (data)
		flush_delayed_work(&data->motion_work);
}

int crown_fixture_panel_event(enum panel_event_notification_type type, bool early)
{
	return panel_event_notifier_send(&crown_env_get()->panel, type, early);
}

unsigned int crown_fixture_writes(struct crown_fixture *fx, u8 (*out)[2], unsigned int max)
{
	struct crown_xfer *log = kcalloc(CROWN_CHIP_LOG_SIZE, sizeof(*log), GFP_KERNEL);
	unsigned int i, n, writes = 0;

	if (!log)
		return 0;
	n = crown_fake_chip_copy_log(&fx->chip, log, CROWN_CHIP_LOG_SIZE);
	for (i = 0; i < n && writes < max; i++) {
		if (log[i].kind != CROWN_XFER_WRITE)
			continue;
		out[writes][0] = log[i].reg;
		out[writes][1] = log[i].val;
		writes++;
	}
	kfree(log);
	return writes;
}
