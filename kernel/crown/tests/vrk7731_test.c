// SPDX-License-Identifier: GPL-2.0
/*
 * The crown sensor driver bound to a fake chip on a fake adapter: probe,
 * motion, display state, sysfs, device tree and teardown.
 */
#include <kunit/test.h>
#include <linux/delay.h>
#include <linux/irq.h>
#include <linux/irqdesc.h>
#include <linux/kthread.h>
#include <linux/slab.h>

#include "crown_fixture.h"
#include "ktest_device.h"

// Runs the driver against the fakes in five KUnit suites: probe, motion, display state, sysfs and
// teardown. A test makes a fixture, sets chip faults before binding because the probe runs inside
// the bind, then drives the driver through the input device, panel events, the interrupt line or
// its attributes. It checks the outcome from the chip's transfer log, the supplies, the driver's
// data and the kernel log. Tables feed the parameterised tests one row at a time. The shared fakes
// outlive each test, so crown_exit puts back what a test changed in them.
#define R(reg, val) { CROWN_XFER_READ, reg, val, 0 }
#define W(reg, val) { CROWN_XFER_WRITE, reg, val, 0 }
// A write that the driver checks by reading the register back, so it takes two entries in the
// transfer log.
#define VERIFIED(reg, val) W(reg, val), R(reg, val)

// The fixture goes into test->priv for crown_exit to find. It starts zeroed, and the NULL client
// tells crown_fixture_unbind that there is nothing to remove if the test ends before binding.
static struct crown_fixture *crown_new(struct kunit *test)
{
	struct crown_fixture *fx = kunit_kzalloc(test, sizeof(*fx), GFP_KERNEL);

	KUNIT_ASSERT_NOT_NULL(test, fx);
	test->priv = fx;
	return fx;
}

// Exit handler of all five suites, run even after a failed assertion ended the test. The injected
// notifier failure and the refused trigger type live outside the fixture and would make later
// tests fail if they stayed set.
static void crown_exit(struct kunit *test)
{
	struct crown_fixture *fx = test->priv;

	panel_event_notifier_fail_registration(0);
	if (fx) {
		// Close before unbinding, while the fixture's device is still there.
		crown_input_recorder_close();
		crown_fixture_unbind(fx);
	}
	if (crown_env_get())
		crown_env_get()->irq_line.refuse_type = false;
}

/* Binds the default device and opens its input device with the display on. */
static struct crown_fixture *crown_bound_open(struct kunit *test, const char *variant)
{
	struct crown_fixture *fx = crown_new(test);

	KUNIT_ASSERT_EQ(test, crown_fixture_bind(fx, test, variant), 0);
	KUNIT_ASSERT_EQ(test, crown_input_recorder_open(), 0);
	// Forget the transfers and messages of probe and open, so that tests see only what they cause
	// themselves.
	crown_fake_chip_clear_log(&fx->chip);
	ktest_klog_mark(&fx->log);
	return fx;
}

// Compares the whole transfer log in order, reads included. A wrong length is reported without
// ending the test, and the common part is still compared so that the first differing transfer
// shows up.
static void crown_expect_log(struct kunit *test, struct crown_fixture *fx,
			     const struct crown_xfer *expected, unsigned int n)
{
	struct crown_xfer *log = kunit_kcalloc(test, CROWN_CHIP_LOG_SIZE, sizeof(*log), GFP_KERNEL);
	unsigned int i, len;

	KUNIT_ASSERT_NOT_NULL(test, log);
	len = crown_fake_chip_copy_log(&fx->chip, log, CROWN_CHIP_LOG_SIZE);
	KUNIT_EXPECT_EQ(test, len, n);
	for (i = 0; i < min(len, n); i++) {
		KUNIT_EXPECT_EQ_MSG(test, log[i].kind, expected[i].kind, "transfer %u", i);
		KUNIT_EXPECT_EQ_MSG(test, log[i].reg, expected[i].reg, "transfer %u", i);
		KUNIT_EXPECT_EQ_MSG(test, log[i].val, expected[i].val, "transfer %u", i);
		KUNIT_EXPECT_EQ_MSG(test, log[i].err, expected[i].err, "transfer %u", i);
	}
}

// Like crown_expect_log but for writes only, which keeps a display case independent of how often
// the driver reads. @what names the case in failure messages.
static void crown_expect_writes(struct kunit *test, struct crown_fixture *fx,
				const u8 (*expected)[2], unsigned int n, const char *what)
{
	u8 (*writes)[2] = kunit_kcalloc(test, CROWN_CHIP_LOG_SIZE, 2, GFP_KERNEL);
	unsigned int i, len;

	KUNIT_ASSERT_NOT_NULL(test, writes);
	len = crown_fixture_writes(fx, writes, CROWN_CHIP_LOG_SIZE);
	KUNIT_EXPECT_EQ_MSG(test, len, n, "%s", what);
	for (i = 0; i < min(len, n); i++) {
		KUNIT_EXPECT_EQ_MSG(test, writes[i][0], expected[i][0], "%s: write %u", what, i);
		KUNIT_EXPECT_EQ_MSG(test, writes[i][1], expected[i][1], "%s: write %u", what, i);
	}
}

// Keeps only the relative events, so the sync event after each report does not count. At most @max
// are copied.
static unsigned int crown_wheel_events(struct crown_input_event *out, unsigned int max)
{
	struct crown_input_event all[CROWN_INPUT_EVENTS];
	unsigned int i, n = crown_input_recorder_events(all, CROWN_INPUT_EVENTS), wheel = 0;

	for (i = 0; i < n && wheel < max; i++)
		if (all[i].type == EV_REL)
			out[wheel++] = all[i];
	return wheel;
}

/* Probe */

static const struct crown_xfer crown_probe_sequence[] = {
	R(0x00, 0x31),
	W(0x7F, 0x00), W(0x06, 0x97),
	VERIFIED(0x09, 0x5A), VERIFIED(0x0D, 0xFF), VERIFIED(0x0E, 0x00),
	VERIFIED(0x19, 0x04), VERIFIED(0x4B, 0x04),
	VERIFIED(0x7C, 0x82), VERIFIED(0x2B, 0x6D), VERIFIED(0x2D, 0x00),
	/* enable motion */
	R(0x00, 0x31), VERIFIED(0x7C, 0x82),
	R(0x7C, 0x82), R(0x02, 0x00), R(0x03, 0x00), R(0x04, 0x00), R(0x12, 0x00),
	VERIFIED(0x05, 0xA0), R(0x05, 0xA0),
	VERIFIED(0x09, 0x00),
};

static void crown_probe_sequence_test(struct kunit *test)
{
	struct crown_fixture *fx = crown_new(test);
	struct crown_env *env;
	struct vrk7731_data *data;

	KUNIT_ASSERT_EQ(test, crown_fixture_bind(fx, test, "i2c-default"), 0);
	env = fx->env;
	// An exact match also proves that no verified write was repeated on a healthy chip.
	crown_expect_log(test, fx, crown_probe_sequence, ARRAY_SIZE(crown_probe_sequence));

	data = crown_fixture_data(fx);
	KUNIT_EXPECT_EQ(test, data->display_state, 1U);
	KUNIT_EXPECT_EQ(test, data->display_on, 1U);
	// Driver defaults: sensitivity 255 matches the 0xFF written to register 0x0D, and the slop of
	// 0x0D (13) is what the slop cases below expect.
	KUNIT_EXPECT_EQ(test, data->sensitivity, 0xFF);
	KUNIT_EXPECT_EQ(test, data->slop, 0x0D);
	KUNIT_EXPECT_PTR_EQ(test, data->panel, &env->panel);
	KUNIT_EXPECT_TRUE(test, crown_fake_supply_enabled(&env->vld));
	KUNIT_EXPECT_TRUE(test, crown_fake_supply_enabled(&env->vdd));
	// Supply values are in microvolts and microamps: 1.8 V and 10 mA for vld, 3.0 V and 20 mA for
	// vdd.
	KUNIT_EXPECT_EQ(test, crown_fake_supply_uV(&env->vld), 1800000);
	KUNIT_EXPECT_EQ(test, crown_fake_supply_uV(&env->vdd), 3000000);
	KUNIT_EXPECT_EQ(test, crown_fake_supply_load(&env->vld), 10000);
	KUNIT_EXPECT_EQ(test, crown_fake_supply_load(&env->vdd), 20000);
	KUNIT_EXPECT_TRUE(test, crown_input_recorder_has(EV_REL, REL_WHEEL));
	KUNIT_EXPECT_FALSE(test, crown_input_recorder_has(EV_KEY, KEY_ENTER));
	KUNIT_EXPECT_EQ(test, ktest_klog_count(&fx->log, "[VRK7731]: Probe Enable Irq. "), 1U);

	// Unbinding here lets the test look at the state afterwards; env stays valid because it is
	// shared and outlives the fixture's device. crown_exit then finds no client and skips its own
	// unbind.
	crown_fixture_unbind(fx);
	KUNIT_EXPECT_FALSE(test, crown_fake_supply_enabled(&env->vld));
	KUNIT_EXPECT_FALSE(test, crown_fake_supply_enabled(&env->vdd));
	KUNIT_EXPECT_FALSE(test, crown_input_recorder_attached());
}

// One fault on one register and what the probe makes of it. The errors are the ones the fake chip
// returns for that register, and probe_result is what the bind must give.
struct crown_chip_fault_case {
	const char *name;
	u8 reg;
	u8 mismatches;
	int read_error;
	int write_error;
	int probe_result;
	const char *log_line;
	unsigned int attempts;	/* writes of @reg seen */
};

// A register is written at most four times. Three mismatches on 0x0D still succeed on the fourth
// write; with four mismatches that write fails as well and the probe ends in -ENODEV (-19).
// Transfer errors are not retried, hence one attempt, and the probe gives -ENODEV rather than the
// bus error. Register 0x2B also gets four writes, but its failure does not stop the probe.
static const struct crown_chip_fault_case crown_chip_fault_cases[] = {
	{ "one mismatch", 0x0D, 1, 0, 0, 0, NULL, 2 },
	{ "three mismatches", 0x0D, 3, 0, 0, 0, NULL, 4 },
	{ "four mismatches", 0x0D, 4, 0, 0, -ENODEV, "Failed to initialize sensor -19", 4 },
	{ "write failure", 0x0E, 0, 0, -EIO, -ENODEV,
	  "vrk7731_write Failed: writing to reg 0xe", 1 },
	{ "read-back failure", 0x19, 0, -EREMOTEIO, 0, -ENODEV,
	  "vrk7731_read Failed: reading reg 0x19", 1 },
	{ "ignored register", 0x2B, 4, 0, 0, 0, NULL, 4 },
	{ "lock failure", 0x09, 0, 0, -EIO, -ENODEV,
	  "vrk7731_write Failed: writing to reg 0x9", 1 },
};

static void crown_chip_fault_desc(const struct crown_chip_fault_case *c, char *desc)
{
	strscpy(desc, c->name, KUNIT_PARAM_DESC_SIZE);
}
// Defines crown_chip_fault_gen_params, which hands the rows to the test one by one through
// test->param_value.
KUNIT_ARRAY_PARAM(crown_chip_fault, crown_chip_fault_cases, crown_chip_fault_desc);

static void crown_verified_write_test(struct kunit *test)
{
	const struct crown_chip_fault_case *c = test->param_value;
	struct crown_fixture *fx = crown_new(test);
	struct crown_xfer *log = kunit_kcalloc(test, CROWN_CHIP_LOG_SIZE, sizeof(*log), GFP_KERNEL);
	unsigned int i, n, writes = 0;

	KUNIT_ASSERT_NOT_NULL(test, log);
	// Must be set before the bind, which already runs the probe.
	fx->chip.mismatch[c->reg] = c->mismatches;
	fx->chip.read_error[c->reg] = c->read_error;
	fx->chip.write_error[c->reg] = c->write_error;
	KUNIT_EXPECT_EQ(test, crown_fixture_bind(fx, test, "i2c-default"), c->probe_result);
	// At least once, not exactly once: a failing probe runs twice after the log mark and may log
	// its line both times.
	if (c->log_line)
		KUNIT_EXPECT_GE(test, ktest_klog_count(&fx->log, c->log_line), 1U);

	/* The log holds the last probe only. */
	n = crown_fake_chip_copy_log(&fx->chip, log, CROWN_CHIP_LOG_SIZE);
	for (i = 0; i < n; i++)
		if (log[i].kind == CROWN_XFER_WRITE && log[i].reg == c->reg)
			writes++;
	KUNIT_EXPECT_EQ(test, writes, c->attempts);
	// A failed probe has to switch the supplies off again and leave the device without a driver.
	if (c->probe_result) {
		KUNIT_EXPECT_FALSE(test, crown_fake_supply_enabled(&fx->env->vld));
		KUNIT_EXPECT_FALSE(test, crown_fixture_bound(fx));
	}
}

static void crown_pid_mismatch_test(struct kunit *test)
{
	struct crown_fixture *fx = crown_new(test);
	struct crown_env *env;

	// The probe sequence above expects 0x31 from register 0x00, so 0x30 is the wrong id.
	fx->chip.product_id = 0x30;
	KUNIT_EXPECT_EQ(test, crown_fixture_bind(fx, test, "i2c-default"), -ENODEV);
	env = fx->env;
	KUNIT_EXPECT_GE(test, ktest_klog_count(&fx->log, "[VRK7731]: PID mismatch (id = 0x30)"), 1U);
	KUNIT_EXPECT_GE(test, ktest_klog_count(&fx->log, "Failed to initialize sensor -19"), 1U);
	/* Powered for each probe, off again after it. */
	KUNIT_EXPECT_EQ(test, crown_fake_supply_enables(&env->vld), 2U);
	KUNIT_EXPECT_FALSE(test, crown_fake_supply_enabled(&env->vld));
	KUNIT_EXPECT_FALSE(test, crown_fake_supply_enabled(&env->vdd));
	KUNIT_EXPECT_FALSE(test, crown_input_recorder_attached());
	// A result of 0 means that no notifier took the event, so the failed probe left none
	// registered.
	KUNIT_EXPECT_EQ(test, crown_fixture_panel_event(PANEL_EVENT_NOTIFICATION_POWER_OFF, true), 0);
}

static void crown_irq_request_failure_test(struct kunit *test)
{
	struct crown_fixture *fx = crown_new(test);

	// Set before the bind so that requesting the interrupt fails with -EINVAL, the -22 in the log.
	// The line is shared, which is why crown_exit clears the flag again.
	crown_env_get()->irq_line.refuse_type = true;
	KUNIT_EXPECT_EQ(test, crown_fixture_bind(fx, test, "i2c-default"), -EINVAL);
	KUNIT_EXPECT_GE(test, ktest_klog_count(&fx->log, "errno:-22"), 1U);
	KUNIT_EXPECT_GE(test, ktest_klog_count(&fx->log, "Req irq"), 1U);
	/* The notifier went with the failed probe: a blank reaches nobody. */
	KUNIT_EXPECT_EQ(test, crown_fixture_panel_event(PANEL_EVENT_NOTIFICATION_POWER_OFF, true), 0);
	KUNIT_EXPECT_FALSE(test, crown_fake_supply_enabled(&fx->env->vdd));
	KUNIT_EXPECT_FALSE(test, crown_input_recorder_attached());
}

static void crown_notifier_failure_test(struct kunit *test)
{
	struct crown_fixture *fx = crown_new(test);

	// Stays in force for both probes of the failed bind until crown_exit clears it. -ENOMEM is the
	// -12 in both messages.
	panel_event_notifier_fail_registration(-ENOMEM);
	KUNIT_EXPECT_EQ(test, crown_fixture_bind(fx, test, "i2c-default"), -ENOMEM);
	KUNIT_EXPECT_GE(test, ktest_klog_count(&fx->log,
					       "failed to register panel event notifier, rc=-12"), 1U);
	KUNIT_EXPECT_GE(test, ktest_klog_count(&fx->log,
					       "register panel_notifier failed, errno:-12"), 1U);
	KUNIT_EXPECT_FALSE(test, crown_fake_supply_enabled(&fx->env->vld));
	KUNIT_EXPECT_FALSE(test, crown_input_recorder_attached());
}

/* Device tree */

struct crown_dt_case {
	// Name of the node below /crown-test that holds the adapter; it also serves as the name of the
	// case.
	const char *variant;
	int probe_result;
	const char *log_line;		/* expected, when set */
	bool quiet;			/* no error line at all */
	bool panel;			/* the shared panel is followed */
	bool press_key;
	bool inverse;
};

// Fields left out of a row are zero, so the failing rows expect no followed panel and no key. The
// late panel is quiet although its probe fails: a deferral is normal and must not log an error.
// Without an active panel the probe ends in -ENODEV (-19) instead.
static const struct crown_dt_case crown_dt_cases[] = {
	{ "i2c-default", 0, NULL, true, true, false, false },
	{ "i2c-inverse", 0, NULL, true, true, false, true },
	{ "i2c-press", 0, NULL, true, false, true, false },
	{ "i2c-press-no-keycode", -EINVAL, "Unable to parse press-keycode", false },
	{ "i2c-no-vdd-voltage", -EINVAL, "Unable to parse orvatic,vdd-voltage", false },
	{ "i2c-second-panel", 0, NULL, true, true, false, false },
	{ "i2c-no-active-panel", -ENODEV, "failed to find active panel, rc=-19", false },
	{ "i2c-panel-late", -EPROBE_DEFER, NULL, true },
};

static void crown_dt_desc(const struct crown_dt_case *c, char *desc)
{
	strscpy(desc, c->variant, KUNIT_PARAM_DESC_SIZE);
}
KUNIT_ARRAY_PARAM(crown_dt, crown_dt_cases, crown_dt_desc);

static void crown_device_tree_test(struct kunit *test)
{
	const struct crown_dt_case *c = test->param_value;
	struct crown_fixture *fx = crown_new(test);
	struct vrk7731_data *data;

	// Ends the test on a wrong result, because the checks further down need the driver's data,
	// which exists only while the driver is bound.
	KUNIT_ASSERT_EQ(test, crown_fixture_bind(fx, test, c->variant), c->probe_result);
	if (c->log_line)
		KUNIT_EXPECT_GE(test, ktest_klog_count(&fx->log, c->log_line), 1U);
	// In this table -EINVAL comes only from properties that cannot be parsed, and the probe adds a
	// summary line to the specific one.
	if (c->probe_result == -EINVAL)
		KUNIT_EXPECT_GE(test, ktest_klog_count(&fx->log, "DT parsing failed, errno:-22"), 1U);
	if (c->quiet) {
		KUNIT_EXPECT_EQ(test, ktest_klog_count(&fx->log, "failed"), 0U);
		KUNIT_EXPECT_EQ(test, ktest_klog_count(&fx->log, "Failed"), 0U);
	}
	// The result tells whether a notifier took the event: 1 when the driver follows the shared
	// panel, 0 when it follows none or its probe failed.
	KUNIT_EXPECT_EQ(test, crown_fixture_panel_event(PANEL_EVENT_NOTIFICATION_POWER_ON, false),
			c->panel ? 1 : 0);
	// After a failed probe crown_fixture_data returns NULL, so there is nothing more to look at.
	if (c->probe_result)
		return;
	data = crown_fixture_data(fx);
	KUNIT_EXPECT_PTR_EQ(test, data->panel, c->panel ? &fx->env->panel : NULL);
	KUNIT_EXPECT_EQ(test, crown_input_recorder_has(EV_KEY, KEY_ENTER), c->press_key);
	KUNIT_EXPECT_EQ(test, data->press_enabled, c->press_key);
	KUNIT_EXPECT_EQ(test, data->inverse_x, c->inverse);
	KUNIT_EXPECT_EQ(test, data->inverse_y, c->inverse);
}

/* Motion */

struct crown_motion_case {
	const char *name;
	const char *variant;
	// What the chip shows before the interrupt: the status byte, the low byte of X, and a byte
	// with the upper four bits of X in its high half.
	u8 status, dx, high;
	bool reported;
	int wheel;
};

// X is a 12-bit two's complement number: 0xFF with 0xF0 gives 0xFFF, or -1; 0xFF with 0x70 gives
// 0x7FF, or 2047; 0x00 with 0x80 gives 0x800, or -2048. Inverting that last one gives 2048, which
// no longer fits in 12 bits, so it has to be widened first. The low half of the high byte is not
// part of X, so 0x0F reports nothing. Neither does a status without bit 7, such as 0x7F, nor a
// movement of zero.
static const struct crown_motion_case crown_motion_cases[] = {
	{ "-1", "i2c-default", 0x80, 0xFF, 0xF0, true, -1 },
	{ "+1 inverse", "i2c-inverse", 0x80, 0xFF, 0xF0, true, 1 },
	{ "2047", "i2c-default", 0x80, 0xFF, 0x70, true, 2047 },
	{ "-2048", "i2c-default", 0x80, 0x00, 0x80, true, -2048 },
	{ "-2048 inverse", "i2c-inverse", 0x80, 0x00, 0x80, true, 2048 },
	{ "Y only", "i2c-default", 0x80, 0x00, 0x0F, false, 0 },
	{ "not ready", "i2c-default", 0x7F, 0xFF, 0xF0, false, 0 },
	{ "zero", "i2c-default", 0x80, 0x00, 0x00, false, 0 },
};

static void crown_motion_desc(const struct crown_motion_case *c, char *desc)
{
	strscpy(desc, c->name, KUNIT_PARAM_DESC_SIZE);
}
KUNIT_ARRAY_PARAM(crown_motion, crown_motion_cases, crown_motion_desc);

static void crown_motion_test(struct kunit *test)
{
	const struct crown_motion_case *c = test->param_value;
	struct crown_fixture *fx = crown_bound_open(test, c->variant);
	struct crown_input_event all[CROWN_INPUT_EVENTS];
	unsigned int n;

	// The low byte of Y is 0x55 in every case, so a Y value that leaked into the report would be
	// noticed.
	crown_fake_chip_set_motion(&fx->chip, c->status, c->dx, 0x55, c->high);
	crown_fixture_motion(fx);
	n = crown_input_recorder_events(all, CROWN_INPUT_EVENTS);
	if (!c->reported) {
		KUNIT_EXPECT_EQ(test, n, 0U);
	} else {
		// Ends the test on a wrong count, since the checks below read both entries: the wheel
		// event and the sync that closes the report.
		KUNIT_ASSERT_EQ(test, n, 2U);
		KUNIT_EXPECT_EQ(test, all[0].type, EV_REL);
		KUNIT_EXPECT_EQ(test, all[0].code, REL_WHEEL);
		KUNIT_EXPECT_EQ(test, all[0].value, c->wheel);
		KUNIT_EXPECT_EQ(test, all[1].type, EV_SYN);
	}
	/* The line is enabled again on every path. */
	KUNIT_EXPECT_EQ(test, irq_to_desc(fx->client->irq)->depth, 0U);
}

// Movements fed to the sensor and the wheel values expected for them, matched by index. A 0 move
// produces no event and its report entry stays 0.
struct crown_slop_case {
	const char *name;
	s8 moves[4];
	int reports[4];
};

// The first move after a low-sensitivity sleep comes out as the slop of 13 with its sign kept, so
// 5 gives 13 and -5 gives -13. The next one is passed on unchanged as 5. Another sleep arms the
// slop again, which is why the last case reports 13 twice.
static const struct crown_slop_case crown_slop_cases[] = {
	{ "5 then 5", { 5, 5 }, { 13, 5 } },
	{ "-5 first", { -5, 5 }, { -13, 5 } },
	{ "after another sleep", { 5, 0, 5 }, { 13, 0, 13 } },
};

static void crown_slop_desc(const struct crown_slop_case *c, char *desc)
{
	strscpy(desc, c->name, KUNIT_PARAM_DESC_SIZE);
}
KUNIT_ARRAY_PARAM(crown_slop, crown_slop_cases, crown_slop_desc);

/* A 0 move means: blank, open and close again (a new low-sensitivity sleep). */
static void crown_slop_test(struct kunit *test)
{
	const struct crown_slop_case *c = test->param_value;
	struct crown_fixture *fx = crown_new(test);
	struct crown_input_event wheel[8];
	unsigned int i, n, expected = 0;

	KUNIT_ASSERT_EQ(test, crown_fixture_bind(fx, test, "i2c-default"), 0);
	// The display goes off while the input is closed, so the open that follows puts the sensor
	// straight into its low-sensitivity sleep. The check for sensitivity 1 confirms that before
	// any movement is sent.
	crown_fixture_panel_event(PANEL_EVENT_NOTIFICATION_POWER_OFF, true);
	KUNIT_ASSERT_EQ(test, crown_input_recorder_open(), 0);
	KUNIT_EXPECT_EQ(test, crown_fixture_data(fx)->current_sensitivity, 1);
	for (i = 0; i < ARRAY_SIZE(c->moves) && (c->moves[i] || c->reports[i + 1]); i++) {
		if (!c->moves[i]) {
			crown_input_recorder_close();
			KUNIT_ASSERT_EQ(test, crown_input_recorder_open(), 0);
			continue;
		}
		// The high byte carries the sign extension: -5 is sent as 0xFB with 0xF0, making 0xFFB,
		// while 5 is 0x05 with 0x00.
		crown_fake_chip_set_motion(&fx->chip, 0x80, (u8)c->moves[i],
					   0, c->moves[i] < 0 ? 0xF0 : 0x00);
		crown_fixture_motion(fx);
		expected++;
	}
	n = crown_wheel_events(wheel, ARRAY_SIZE(wheel));
	KUNIT_ASSERT_EQ(test, n, expected);
	// Moves and recorded events need separate indexes, as a 0 move leaves no event. For 5, 0, 5
	// the second event (n = 1) is compared with reports[2].
	for (i = 0, n = 0; i < ARRAY_SIZE(c->moves) && n < expected; i++) {
		if (!c->moves[i])
			continue;
		KUNIT_EXPECT_EQ_MSG(test, wheel[n].value, c->reports[i], "move %u", i);
		n++;
	}
}

/* Late suspend holds every sensor access until early resume. */
static void crown_system_suspend_test(struct kunit *test)
{
	struct crown_fixture *fx = crown_bound_open(test, "i2c-default");
	// Calling the driver's callbacks directly tests them without suspending the whole system.
	const struct dev_pm_ops *pm = fx->client->dev.driver->pm;
	struct crown_input_event wheel[2];

	crown_fake_chip_set_motion(&fx->chip, 0x80, 0x02, 0, 0);
	KUNIT_ASSERT_EQ(test, pm->suspend_late(&fx->client->dev), 0);
	crown_irq_line_fire(&fx->env->irq_line, CROWN_HWIRQ);
	synchronize_irq(fx->client->irq);
	// Gives motion work that is not held back enough time to reach the chip. An empty transfer log
	// afterwards shows that the interrupt caused no access.
	msleep(100);
	KUNIT_EXPECT_EQ(test, fx->chip.log_len, 0U);
	KUNIT_EXPECT_EQ(test, crown_wheel_events(wheel, 2), 0U);

	KUNIT_ASSERT_EQ(test, pm->resume_early(&fx->client->dev), 0);
	// The motion fired during suspend must not be lost: once resumed, the work reads the movement
	// of 2 that is still waiting in the chip and reports it once.
	flush_delayed_work(&crown_fixture_data(fx)->motion_work);
	KUNIT_EXPECT_GT(test, fx->chip.log_len, 0U);
	KUNIT_ASSERT_EQ(test, crown_wheel_events(wheel, 2), 1U);
	KUNIT_EXPECT_EQ(test, wheel[0].value, 2);
}

/* Display state */

enum crown_step {
	// Zero, so that the unused tail of a steps array ends the sequence by itself.
	END = 0,
	OPEN,
	CLOSE,
	BLANK_EARLY,
	BLANK_LATE,
	LP_EARLY,
	UNBLANK_EARLY,
	UNBLANK_LATE,
	RESUME_WORK,		/* let the queued resume work run */
	QUEUE_RESUME,		/* queue the resume work by hand */
	MARK,			/* only what follows is checked */
};

#define CROWN_MAX_WRITES 16

// A sequence of steps and the state expected after the last one. The writes and the log line cover
// only what follows MARK, while state, display_on, wake_depth and vdd_load are the final values
// whatever came before it.
struct crown_display_case {
	const char *name;
	enum crown_step steps[8];
	u8 writes[CROWN_MAX_WRITES][2];
	unsigned int nwrites;
	// In the rows below this is 0 after a blank, 1 when active and 2 while an unblank still waits
	// for its resume work.
	u32 state;
	u32 display_on;
	unsigned int wake_depth;
	// In microamps: 20000 normally, 200 after an open device was blanked. Opening while the
	// display is already off leaves it at 20000.
	int vdd_load;
	const char *log_line;
};

// Lowers the sensitivity to 1, then makes the same five writes as WRITES_DISABLE, six in all. In
// each of these lists the writes to 0x09, first 0x5A and then 0x00, enclose the others, so their
// order matters.
#define WRITES_SLEEP { 0x0D, 0x01 }, { 0x09, 0x5A }, { 0x7C, 0x80 }, { 0x0B, 0xF0 }, \
		     { 0x05, 0xBC }, { 0x09, 0x00 }
#define WRITES_ENABLE { 0x09, 0x5A }, { 0x7C, 0x82 }, { 0x05, 0xA0 }, { 0x09, 0x00 }
#define WRITES_DISABLE { 0x09, 0x5A }, { 0x7C, 0x80 }, { 0x0B, 0xF0 }, { 0x05, 0xBC }, \
		       { 0x09, 0x00 }

// Blanking acts on the early event and unblanking on the late one; the opposite phases change
// nothing. A late unblank of an open device only restores the sensitivity (one write, state 2,
// load still 200), and the resume work does the rest (four writes, state 1, load 20000). A blank
// in between cancels that without any write. With the input closed, display changes are only noted
// and the next open catches up: after blank and unblank it makes 1 + 4 = 5 writes.
static const struct crown_display_case crown_display_cases[] = {
	{ "open, blank early", { OPEN, MARK, BLANK_EARLY },
	  { WRITES_SLEEP }, 6, 0, 0, 1, 200, "[VRK7731] set sensitivity: 1" },
	{ "open, low-power blank early", { OPEN, MARK, LP_EARLY },
	  { WRITES_SLEEP }, 6, 0, 0, 1, 200, NULL },
	{ "open, blank late", { OPEN, MARK, BLANK_LATE }, { }, 0, 1, 1, 0, 20000, NULL },
	{ "open, unblank while active", { OPEN, MARK, UNBLANK_LATE }, { }, 0, 1, 1, 0, 20000,
	  "[VRK7731] vrk7731_display_resume: Redundant call to resume" },
	{ "open, blank twice", { OPEN, BLANK_EARLY, MARK, BLANK_EARLY }, { }, 0, 0, 0, 1, 200,
	  "[VRK7731] vrk7731_display_suspend: Redundant call to suspend" },
	{ "open, blank, unblank early", { OPEN, BLANK_EARLY, MARK, UNBLANK_EARLY }, { }, 0, 0, 0,
	  1, 200, NULL },
	{ "open, blank, unblank late", { OPEN, BLANK_EARLY, MARK, UNBLANK_LATE },
	  { { 0x0D, 0xFF } }, 1, 2, 1, 0, 200, "[VRK7731] set sensitivity: 255" },
	{ "open, blank, unblank, resume", { OPEN, BLANK_EARLY, UNBLANK_LATE, MARK, RESUME_WORK },
	  { WRITES_ENABLE }, 4, 1, 1, 0, 20000, NULL },
	{ "blank during resume", { OPEN, BLANK_EARLY, UNBLANK_LATE, MARK, BLANK_EARLY },
	  { }, 0, 0, 0, 0, 200, "[VRK7731] vrk7731_display_suspend: Aborting resume" },
	{ "resume work after abort", { OPEN, BLANK_EARLY, UNBLANK_LATE, BLANK_EARLY, MARK,
				       RESUME_WORK },
	  { }, 0, 0, 0, 0, 200, "[VRK7731] vrk7731_complete_resume: Resume aborted" },
	{ "resume work while active", { OPEN, MARK, QUEUE_RESUME }, { }, 0, 1, 1, 0, 20000,
	  "[VRK7731] vrk7731_complete_resume: Already resumed" },
	{ "closed, blank", { MARK, BLANK_EARLY }, { }, 0, 0, 0, 0, 20000, NULL },
	{ "closed, blank, unblank", { BLANK_EARLY, MARK, UNBLANK_LATE }, { }, 0, 0, 1, 0, 20000,
	  NULL },
	{ "closed, blank, unblank, open", { BLANK_EARLY, UNBLANK_LATE, MARK, OPEN },
	  { { 0x0D, 0xFF }, WRITES_ENABLE }, 5, 1, 1, 0, 20000, NULL },
	{ "closed, blank, unblank, open, blank", { BLANK_EARLY, UNBLANK_LATE, OPEN, MARK,
						   BLANK_EARLY },
	  { WRITES_SLEEP }, 6, 0, 0, 1, 200, NULL },
	{ "closed, blank, open", { BLANK_EARLY, MARK, OPEN }, { WRITES_SLEEP }, 6, 0, 0, 1, 20000,
	  NULL },
	{ "open while off, close", { BLANK_EARLY, OPEN, MARK, CLOSE }, { }, 0, 0, 0, 0, 20000,
	  "[VRK7731]: disabling wake on irq" },
	{ "open, close", { OPEN, MARK, CLOSE }, { WRITES_DISABLE }, 5, 1, 1, 0, 20000, NULL },
	{ "open, blank, close", { OPEN, BLANK_EARLY, MARK, CLOSE }, { WRITES_DISABLE }, 5, 0, 0, 0,
	  200, NULL },
};

static void crown_display_desc(const struct crown_display_case *c, char *desc)
{
	strscpy(desc, c->name, KUNIT_PARAM_DESC_SIZE);
}
KUNIT_ARRAY_PARAM(crown_display, crown_display_cases, crown_display_desc);

static void crown_display_step(struct kunit *test, struct crown_fixture *fx,
			       enum crown_step step)
{
	struct vrk7731_data *data = crown_fixture_data(fx);

	switch (step) {
	case OPEN:
		KUNIT_ASSERT_EQ(test, crown_input_recorder_open(), 0);
		break;
	case CLOSE:
		crown_input_recorder_close();
		break;
	case BLANK_EARLY:
	case BLANK_LATE:
		// One event type serves two steps; the flag tells the early phase from the late one.
		crown_fixture_panel_event(PANEL_EVENT_NOTIFICATION_POWER_OFF, step == BLANK_EARLY);
		break;
	case LP_EARLY:
		crown_fixture_panel_event(PANEL_EVENT_NOTIFICATION_LP, true);
		break;
	case UNBLANK_EARLY:
	case UNBLANK_LATE:
		crown_fixture_panel_event(PANEL_EVENT_NOTIFICATION_POWER_ON,
					  step == UNBLANK_EARLY);
		break;
	case RESUME_WORK:
		/* Virtual time: the work's 3 jiffies pass at once when all is idle. */
		msleep(20);
		// The work may still be running after the sleep, so wait until it is done before anything
		// is checked.
		flush_delayed_work(&data->resume_work);
		break;
	case QUEUE_RESUME:
		// Runs the work in a state where the driver would not have queued it, to see that it
		// notices and leaves the chip alone.
		queue_delayed_work(system_wq, &data->resume_work, 0);
		flush_delayed_work(&data->resume_work);
		break;
	case MARK:
		// Both logs restart here, which lets the test expect an exact number of writes and exactly
		// one matching message.
		crown_fake_chip_clear_log(&fx->chip);
		ktest_klog_mark(&fx->log);
		break;
	case END:
		break;
	}
}

static void crown_display_state_test(struct kunit *test)
{
	const struct crown_display_case *c = test->param_value;
	struct crown_fixture *fx = crown_new(test);
	struct vrk7731_data *data;
	unsigned int i;

	KUNIT_ASSERT_EQ(test, crown_fixture_bind(fx, test, "i2c-default"), 0);
	data = crown_fixture_data(fx);
	// Stops at END or after the eighth step, so a full array needs no END.
	for (i = 0; i < ARRAY_SIZE(c->steps) && c->steps[i] != END; i++)
		crown_display_step(test, fx, c->steps[i]);
	/* A resume still queued must not run into what is checked. */
	if (data->display_state == VRK7731_DISPLAY_RESUMING)
		KUNIT_EXPECT_TRUE(test, delayed_work_pending(&data->resume_work));

	crown_expect_writes(test, fx, c->writes, c->nwrites, c->name);
	KUNIT_EXPECT_EQ(test, data->display_state, c->state);
	KUNIT_EXPECT_EQ(test, data->display_on, c->display_on);
	// Shows whether wake calls are balanced: 1 while the blanked device may wake the system, 0
	// once it is closed or active again.
	KUNIT_EXPECT_EQ(test, crown_irq_line_wake_depth(&fx->env->irq_line, CROWN_HWIRQ),
			c->wake_depth);
	KUNIT_EXPECT_EQ(test, crown_fake_supply_load(&fx->env->vdd), c->vdd_load);
	if (c->log_line)
		KUNIT_EXPECT_EQ(test, ktest_klog_count(&fx->log, c->log_line), 1U);
}

/* sysfs */

static ssize_t crown_sysfs(struct crown_fixture *fx, const char *name, const char *in,
			   char *out, umode_t *mode)
{
	struct device *dev = &fx->client->dev;
	struct device_attribute *attr = ktest_device_attr(dev, name, mode);

	if (!attr)
		return -ENOENT;
	// Calls the attribute's function directly, so file permissions play no part; the caller checks
	// the mode instead. A NULL @in means a read. A missing callback gives -EACCES, which is how
	// the write-only sleep_level answers a read.
	if (in)
		return attr->store ? attr->store(dev, attr, in, strlen(in)) : -EACCES;
	return attr->show ? attr->show(dev, attr, out) : -EACCES;
}

struct crown_sysfs_case {
	const char *name;
	// Loaded straight into the fake chip, so a row can start from register contents the driver
	// would not have set itself.
	u8 reg05, reg06;	/* register contents before */
	const char *attr;
	umode_t mode;
	const char *write;	/* NULL: a read */
	// A successful write returns the length of its text, so "0x20" gives 4. For reads it is the
	// length of the output, as in the 10 characters of "0x31 0x 2" with its newline.
	ssize_t result;		/* of the write; reads give their length */
	const char *read;	/* text of a read */
	s16 reg;		/* register checked after, -1 none */
	u8 reg_value;
	unsigned int transfers;	/* of a write, -1 any */
};

// In register 0x05 bits 4 and 3 hold the maximum sleep level: 0x10 reads as 1, 0x18 as 2, anything
// less as 0. Writing 2 turns 0xA1 into 0xB9, and an unknown level such as 7 acts like 0. The low
// three bits select the sleep level as 1, 2 or 4, so level 2 turns 0xB9 into 0xBC; a level above
// the maximum leaves the register unchanged. pd is bit 3 of register 0x06, 0x40 against 0x48. Text
// that does not parse causes no transfer.
static const struct crown_sysfs_case crown_sysfs_cases[] = {
	{ "sensitivity read", 0xA0, 0, "crown_sensitivity", 0664, NULL, 5, "0xff\n", -1 },
	{ "sensitivity hex", 0xA0, 0, "crown_sensitivity", 0664, "0x20", 4, NULL, 0x0D, 0x20, 1 },
	{ "sensitivity small", 0xA0, 0, "crown_sensitivity", 0664, "7", 1, NULL, 0x0D, 0x07, 1 },
	{ "sensitivity garbage", 0xA0, 0, "crown_sensitivity", 0664, "x", -EINVAL, NULL, 0x0D,
	  0xFF, 0 },
	{ "id", 0xA0, 0, "id", 0444, NULL, 10, "0x31 0x 2\n", -1 },
	{ "max sleep read none", 0xA0, 0, "max_sleep_level", 0664, NULL, 2, "0\n", -1 },
	{ "max sleep read 01", 0x08, 0, "max_sleep_level", 0664, NULL, 2, "0\n", -1 },
	{ "max sleep read 10", 0x10, 0, "max_sleep_level", 0664, NULL, 2, "1\n", -1 },
	{ "max sleep read 11", 0x18, 0, "max_sleep_level", 0664, NULL, 2, "2\n", -1 },
	{ "max sleep write 2", 0xA1, 0, "max_sleep_level", 0664, "2", 1, NULL, 0x05, 0xB9, 2 },
	{ "max sleep write 1", 0xB9, 0, "max_sleep_level", 0664, "1", 1, NULL, 0x05, 0xB1, 2 },
	{ "max sleep write 0", 0xB9, 0, "max_sleep_level", 0664, "0", 1, NULL, 0x05, 0xA1, 2 },
	{ "max sleep write 7", 0xB9, 0, "max_sleep_level", 0664, "7", 1, NULL, 0x05, 0xA1, 2 },
	{ "sleep 0", 0xB4, 0, "sleep_level", 0220, "0", 1, NULL, 0x05, 0xB1, 2 },
	{ "sleep 1, max none", 0xA4, 0, "sleep_level", 0220, "1", 1, NULL, 0x05, 0xA4, 2 },
	{ "sleep 1, max 1", 0xB1, 0, "sleep_level", 0220, "1", 1, NULL, 0x05, 0xB2, 2 },
	{ "sleep 2, max 1", 0xB1, 0, "sleep_level", 0220, "2", 1, NULL, 0x05, 0xB1, 2 },
	{ "sleep 2, max 2", 0xB9, 0, "sleep_level", 0220, "2", 1, NULL, 0x05, 0xBC, 2 },
	{ "sleep read", 0xB9, 0, "sleep_level", 0220, NULL, -EACCES, NULL, -1 },
	{ "pd read 0", 0xA0, 0x00, "pd", 0664, NULL, 4, "0x0\n", -1 },
	{ "pd read 1", 0xA0, 0x48, "pd", 0664, NULL, 4, "0x1\n", -1 },
	{ "pd on", 0xA0, 0x40, "pd", 0664, "1", 1, NULL, 0x06, 0x48, 2 },
	{ "pd off", 0xA0, 0x48, "pd", 0664, "0", 1, NULL, 0x06, 0x40, 2 },
	{ "pd garbage", 0xA0, 0x48, "pd", 0664, "x", -EINVAL, NULL, 0x06, 0x48, 0 },
	{ "slop read", 0xA0, 0, "slop", 0664, NULL, 5, "0x d\n", -1 },
	{ "slop write", 0xA0, 0, "slop", 0664, "0x20", 4, NULL, -1, 0, 0 },
	{ "slop garbage", 0xA0, 0, "slop", 0664, "zz", -EINVAL, NULL, -1, 0, 0 },
};

static void crown_sysfs_desc(const struct crown_sysfs_case *c, char *desc)
{
	strscpy(desc, c->name, KUNIT_PARAM_DESC_SIZE);
}
KUNIT_ARRAY_PARAM(crown_sysfs, crown_sysfs_cases, crown_sysfs_desc);

static void crown_sysfs_test(struct kunit *test)
{
	const struct crown_sysfs_case *c = test->param_value;
	struct crown_fixture *fx = crown_new(test);
	// A whole page, the buffer size that sysfs show functions may count on.
	char *buf = kunit_kzalloc(test, PAGE_SIZE, GFP_KERNEL);
	struct vrk7731_data *data;
	umode_t mode = 0;
	ssize_t ret;

	KUNIT_ASSERT_NOT_NULL(test, buf);
	KUNIT_ASSERT_EQ(test, crown_fixture_bind(fx, test, "i2c-default"), 0);
	data = crown_fixture_data(fx);
	// Set up before the logs are cleared, so that only the attribute's own transfers are counted.
	crown_fake_chip_set_reg(&fx->chip, 0x05, c->reg05);
	crown_fake_chip_set_reg(&fx->chip, 0x06, c->reg06);
	crown_fake_chip_clear_log(&fx->chip);
	ktest_klog_mark(&fx->log);

	ret = crown_sysfs(fx, c->attr, c->write, buf, &mode);
	KUNIT_EXPECT_EQ(test, mode, c->mode);
	KUNIT_EXPECT_EQ(test, ret, c->result);
	if (c->read)
		KUNIT_EXPECT_STREQ(test, buf, c->read);
	if (c->reg >= 0)
		KUNIT_EXPECT_EQ(test, crown_fake_chip_reg(&fx->chip, c->reg), c->reg_value);
	if (c->write)
		KUNIT_EXPECT_EQ(test, fx->chip.log_len, c->transfers);

	// A successful write has to reach the stored and the current sensitivity alike, and be logged
	// once.
	if (!strcmp(c->attr, "crown_sensitivity") && c->result > 0 && c->write) {
		KUNIT_EXPECT_EQ(test, data->sensitivity, c->reg_value);
		KUNIT_EXPECT_EQ(test, data->current_sensitivity, c->reg_value);
		KUNIT_EXPECT_EQ(test, ktest_klog_count(&fx->log, "[VRK7731] set sensitivity: "), 1U);
	}
	// The slop exists only in the driver's data, hence no register and no transfer in its rows. A
	// value that does not parse leaves the default of 0x0D.
	if (!strcmp(c->attr, "slop") && c->write)
		KUNIT_EXPECT_EQ(test, data->slop, c->result > 0 ? 0x20 : 0x0D);
	// Power-down also lowers the load asked of vdd to 200 uA, and leaving it restores 20000.
	if (!strcmp(c->name, "pd on"))
		KUNIT_EXPECT_EQ(test, crown_fake_supply_load(&fx->env->vdd), 200);
	if (!strcmp(c->name, "pd off"))
		KUNIT_EXPECT_EQ(test, crown_fake_supply_load(&fx->env->vdd), 20000);
	if (!strcmp(c->name, "pd garbage")) {
		KUNIT_EXPECT_EQ(test, ktest_klog_count(&fx->log, "failed to parse sysfs arg: 'x"), 1U);
		// The load is still the one from probe although the register already held 0x48, so the bad
		// value was refused before the supply was touched.
		KUNIT_EXPECT_EQ(test, crown_fake_supply_load(&fx->env->vdd), 20000);
	}
}

/* Teardown */

/* Unbinding with the input open: the close still talks to a powered chip. */
static void crown_remove_open_test(struct kunit *test)
{
	struct crown_fixture *fx = crown_bound_open(test, "i2c-default");
	struct crown_xfer *log = kunit_kcalloc(test, CROWN_CHIP_LOG_SIZE, sizeof(*log), GFP_KERNEL);
	unsigned int i, n;

	KUNIT_ASSERT_NOT_NULL(test, log);
	// Releases only the driver. The fake chip and its log stay, so the transfers made during
	// removal can still be read.
	crown_fixture_release(fx);
	n = crown_fake_chip_copy_log(&fx->chip, log, CROWN_CHIP_LOG_SIZE);
	KUNIT_EXPECT_GT(test, n, 0U);
	for (i = 0; i < n; i++)
		KUNIT_EXPECT_EQ_MSG(test, log[i].err, 0, "transfer %u", i);
	// The value that WRITES_DISABLE puts into 0x05, which shows that the close ran to that point
	// before power went away.
	KUNIT_EXPECT_EQ(test, crown_fake_chip_reg(&fx->chip, 0x05), 0xBC);
	KUNIT_EXPECT_FALSE(test, crown_fake_supply_enabled(&fx->env->vld));
	KUNIT_EXPECT_EQ(test, crown_fixture_panel_event(PANEL_EVENT_NOTIFICATION_POWER_OFF, true), 0);
	KUNIT_EXPECT_EQ(test, ktest_klog_count(&fx->log, "Failed"), 0U);
}

/* Unbinding with a resume queued and motion pending leaves nothing behind. */
static void crown_remove_pending_test(struct kunit *test)
{
	struct crown_fixture *fx = crown_bound_open(test, "i2c-default");

	// An early blank followed by a late unblank leaves the resume work queued, and the interrupt
	// then adds motion work on top. The check on resume_work makes sure the release really meets a
	// pending resume.
	crown_fixture_panel_event(PANEL_EVENT_NOTIFICATION_POWER_OFF, true);
	crown_fixture_panel_event(PANEL_EVENT_NOTIFICATION_POWER_ON, false);
	crown_fake_chip_set_motion(&fx->chip, 0x80, 0x01, 0, 0);
	crown_irq_line_fire(&fx->env->irq_line, CROWN_HWIRQ);
	synchronize_irq(fx->client->irq);
	KUNIT_EXPECT_TRUE(test, delayed_work_pending(&crown_fixture_data(fx)->resume_work));
	crown_fixture_release(fx);
	ktest_klog_mark(&fx->log);
	// Time for any work that survived the release to run and give itself away in the log, whose
	// mark was set just before.
	msleep(50);
	KUNIT_EXPECT_EQ(test, ktest_klog_count(&fx->log, "resume"), 0U);
	KUNIT_EXPECT_EQ(test, crown_irq_line_wake_depth(&fx->env->irq_line, CROWN_HWIRQ), 0U);
	KUNIT_EXPECT_FALSE(test, crown_fake_supply_enabled(&fx->env->vdd));
}

// Shared between the test and its thread. It lives on the test's stack, so the test must not
// return before done is completed.
struct crown_storm {
	struct crown_fixture *fx;
	struct completion done;
	bool stop;
};

// Fires the interrupt and sends one of five panel events about every millisecond until told to
// stop, so that releases and probes in the test meet both at arbitrary moments.
static int crown_storm_thread(void *arg)
{
	static const struct { enum panel_event_notification_type type; bool early; } events[] = {
		{ PANEL_EVENT_NOTIFICATION_POWER_OFF, true },
		{ PANEL_EVENT_NOTIFICATION_POWER_OFF, false },
		{ PANEL_EVENT_NOTIFICATION_POWER_ON, true },
		{ PANEL_EVENT_NOTIFICATION_POWER_ON, false },
		{ PANEL_EVENT_NOTIFICATION_LP, true },
	};
	struct crown_storm *storm = arg;
	unsigned int i = 0;

	// Pairs with the WRITE_ONCE in the test: the flag is polled without a lock and must be read
	// afresh in each round.
	while (!READ_ONCE(storm->stop)) {
		crown_irq_line_fire(&storm->fx->env->irq_line, CROWN_HWIRQ);
		crown_fixture_panel_event(events[i % ARRAY_SIZE(events)].type,
					  events[i % ARRAY_SIZE(events)].early);
		i++;
		usleep_range(500, 1500);
	}
	// The last use of storm, after which the test is free to return.
	complete(&storm->done);
	return 0;
}

static void crown_bind_cycles_test(struct kunit *test)
{
	struct crown_fixture *fx = crown_new(test);
	struct crown_storm storm = { .fx = fx };
	struct task_struct *task;
	unsigned int cycle;

	KUNIT_ASSERT_EQ(test, crown_fixture_bind(fx, test, "i2c-default"), 0);
	// Gives each interrupt of the storm a real movement to read, so the motion work has something
	// to do.
	crown_fake_chip_set_motion(&fx->chip, 0x80, 0x03, 0, 0);
	init_completion(&storm.done);
	task = kthread_run(crown_storm_thread, &storm, "crown-storm");
	KUNIT_ASSERT_FALSE(test, IS_ERR(task));

	for (cycle = 0; cycle < 100; cycle++) {
		// Only odd cycles open the input, so releases are tried with it open and closed. The
		// recorder forgets the open state when the device goes away, so each probe starts closed.
		if (cycle % 2)
			crown_input_recorder_open();
		usleep_range(1000, 3000);
		crown_fixture_release(fx);
		KUNIT_ASSERT_EQ_MSG(test, crown_fixture_rebind(fx), 0, "cycle %u", cycle);
	}
	WRITE_ONCE(storm.stop, true);
	// The thread uses the fixture and the structure on this stack, so it has to be finished before
	// the final release and checks.
	wait_for_completion(&storm.done);

	crown_input_recorder_close();
	crown_fixture_release(fx);
	KUNIT_EXPECT_EQ(test, crown_irq_line_wake_depth(&fx->env->irq_line, CROWN_HWIRQ), 0U);
	KUNIT_EXPECT_FALSE(test, crown_fake_supply_enabled(&fx->env->vld));
	KUNIT_EXPECT_FALSE(test, crown_fake_supply_enabled(&fx->env->vdd));
	// One switch-on for the first bind and one for each of the 100 rebinds. More would mean that
	// something else had turned the supply on during the storm.
	KUNIT_EXPECT_EQ(test, crown_fake_supply_enables(&fx->env->vdd), 101U);
}

// The gen_params functions come from the KUNIT_ARRAY_PARAM lines above and run a test once per
// table row. The empty entry ends the list.
static struct kunit_case crown_probe_cases[] = {
	KUNIT_CASE(crown_probe_sequence_test),
	KUNIT_CASE_PARAM(crown_verified_write_test, crown_chip_fault_gen_params),
	KUNIT_CASE(crown_pid_mismatch_test),
	KUNIT_CASE(crown_irq_request_failure_test),
	KUNIT_CASE(crown_notifier_failure_test),
	KUNIT_CASE_PARAM(crown_device_tree_test, crown_dt_gen_params),
	{ }
};

static struct kunit_case crown_motion_cases_list[] = {
	KUNIT_CASE_PARAM(crown_motion_test, crown_motion_gen_params),
	KUNIT_CASE_PARAM(crown_slop_test, crown_slop_gen_params),
	KUNIT_CASE(crown_system_suspend_test),
	{ }
};

static struct kunit_case crown_display_cases_list[] = {
	KUNIT_CASE_PARAM(crown_display_state_test, crown_display_gen_params),
	{ }
};

static struct kunit_case crown_sysfs_cases_list[] = {
	KUNIT_CASE_PARAM(crown_sysfs_test, crown_sysfs_gen_params),
	{ }
};

static struct kunit_case crown_lifecycle_cases[] = {
	KUNIT_CASE(crown_remove_open_test),
	KUNIT_CASE(crown_remove_pending_test),
	KUNIT_CASE(crown_bind_cycles_test),
	{ }
};

// The suites have no init function: tests call crown_new themselves, as most need to prepare the
// chip before binding. The shared exit does the cleanup.
static struct kunit_suite crown_probe_suite = {
	.name = "vrk7731_probe",
	.exit = crown_exit,
	.test_cases = crown_probe_cases,
};

static struct kunit_suite crown_motion_suite = {
	.name = "vrk7731_motion",
	.exit = crown_exit,
	.test_cases = crown_motion_cases_list,
};

static struct kunit_suite crown_display_suite = {
	.name = "vrk7731_display",
	.exit = crown_exit,
	.test_cases = crown_display_cases_list,
};

static struct kunit_suite crown_sysfs_suite = {
	.name = "vrk7731_sysfs",
	.exit = crown_exit,
	.test_cases = crown_sysfs_cases_list,
};

static struct kunit_suite crown_lifecycle_suite = {
	.name = "vrk7731_lifecycle",
	.exit = crown_exit,
	.test_cases = crown_lifecycle_cases,
};

kunit_test_suites(&crown_probe_suite, &crown_motion_suite, &crown_display_suite,
		  &crown_sysfs_suite, &crown_lifecycle_suite);

MODULE_LICENSE("GPL");
