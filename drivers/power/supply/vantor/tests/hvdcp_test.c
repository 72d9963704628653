// SPDX-License-Identifier: GPL-2.0
/*
 * The HVDCP controller against the charger model, each case on a freshly
 * bound device, in virtual time.
 */
#include <kunit/test.h>
#include <linux/slab.h>
#include <linux/string.h>

#include "hvdcp_fixture.h"

// S(DONE) stands for HVDCP_DONE. Times in these tests are in milliseconds, MINUTE included.
#define S(name) HVDCP_##name
#define MINUTE 60000

// The fixture is zeroed, so pdev stays NULL until the device is created and the teardown can tell
// the difference.
static struct hvdcp_fixture *hvdcp_new(struct kunit *test, unsigned int parts)
{
	struct hvdcp_fixture *fx = kunit_kzalloc(test, sizeof(*fx), GFP_KERNEL);

	KUNIT_ASSERT_NOT_NULL(test, fx);
	// Set before the setup, so that hvdcp_exit() finds the fixture even when an assertion ends the
	// setup early.
	test->priv = fx;
	hvdcp_fixture_setup(fx, test, parts);
	return fx;
}

/* A bound controller, started: enabled and the HVDCP request sent. */
static struct hvdcp_fixture *hvdcp_started(struct kunit *test)
{
	struct hvdcp_fixture *fx = hvdcp_new(test, HVDCP_HAS_ALL);

	KUNIT_ASSERT_EQ(test, hvdcp_fixture_bind(fx), 0);
	// Votes and log lines of the probe are dropped here, so expected lists begin with what the
	// start causes.
	vtally_votes_clear();
	ktest_klog_mark(&fx->log);
	hvdcp_fixture_start(fx);
	return fx;
}

// KUnit calls this after a failed assertion too, so tests need no cleanup of their own. priv is
// NULL if the fixture could not be allocated.
static void hvdcp_exit(struct kunit *test)
{
	struct hvdcp_fixture *fx = test->priv;

	if (fx)
		hvdcp_fixture_teardown(fx);
}

/* The states entered since the log mark, from the "State change" lines. */
static unsigned int hvdcp_trace(struct hvdcp_fixture *fx, u32 *out, unsigned int max)
{
	// The index of a name is the number of its state, so the order must follow the state enum.
	// hvdcp_state_names_test() holds the same list; a new state has to go into both.
	static const char *const names[] = {
		"OFF", "READY", "USBIN_ACTIVE_WAIT", "USBIN_SUSPEND_WAIT", "ENTER_IDLE_WAIT",
		"NEGOTIATION", "SETTLE_MONITOR", "ABANDON_RECOVERY_USBIN_PREP", "USBIN_RESUME_WAIT",
		"DONE", "ABANDON_VIA_5V", "ABANDONED",
	};
	char **lines;
	unsigned int i, n, count = 0;

	// At most 512 matching log lines are looked at, whatever size the caller's array has.
	lines = kunit_kcalloc(fx->test, 512, sizeof(*lines), GFP_KERNEL);
	KUNIT_ASSERT_NOT_NULL(fx->test, lines);
	n = ktest_klog_lines(&fx->log, "State change: ", lines, 512);
	for (i = 0; i < n && count < max; i++) {
		const char *to = strstr(lines[i], " -> ");
		u32 s;

		if (!to)
			continue;
		// Skips the four characters of the arrow, leaving the name of the state that was entered.
		// A line that ends in "-> READY" gives 1.
		to += 4;
		// A name counts only if the text ends or a newline follows directly, so a longer name that
		// merely begins the same way is not taken. At most one name can match, so a line adds at
		// most one entry and count stays within max.
		for (s = 0; s < ARRAY_SIZE(names); s++)
			if (!strncmp(to, names[s], strlen(names[s])) &&
			    (to[strlen(names[s])] == '\0' || to[strlen(names[s])] == '\n'))
				out[count++] = s;
	}
	ktest_klog_free_lines(lines, n);
	return count;
}

// Compares the lengths first and then the common part, so a trace that is too short or too long
// still shows where it first differs.
static void hvdcp_expect_trace(struct kunit *test, struct hvdcp_fixture *fx, const u32 *want,
			       unsigned int n)
{
	// A trace of more than 64 changes is cut here; it still fails the length check, as the
	// expected lists are far shorter.
	u32 got[64];
	unsigned int i, len = hvdcp_trace(fx, got, ARRAY_SIZE(got));

	KUNIT_EXPECT_EQ(test, len, n);
	for (i = 0; i < min(len, n); i++)
		KUNIT_EXPECT_EQ_MSG(test, got[i], want[i], "state change %u", i);
}

// One expected vote. The voter is not part of it, because hvdcp_expect_votes() demands the same
// voter for every record.
struct hvdcp_vote_want {
	const char *election;
	int value;
	bool enabled;
};

// Checks all votes recorded since the last vtally_votes_clear(), in order. With n = 0 want may be
// NULL, as it is never read; the check then says that nobody voted at all.
static void hvdcp_expect_votes(struct kunit *test, const struct hvdcp_vote_want *want,
			       unsigned int n)
{
	struct vtally_vote_record *got = kunit_kcalloc(test, 256, sizeof(*got), GFP_KERNEL);
	unsigned int i, len;

	KUNIT_ASSERT_NOT_NULL(test, got);
	len = vtally_votes_recorded(got, 256);
	KUNIT_EXPECT_EQ(test, len, n);
	for (i = 0; i < min(len, n); i++) {
		KUNIT_EXPECT_STREQ_MSG(test, got[i].election, want[i].election, "vote %u", i);
		KUNIT_EXPECT_EQ_MSG(test, got[i].value, want[i].value, "vote %u", i);
		KUNIT_EXPECT_EQ_MSG(test, got[i].enabled, want[i].enabled, "vote %u", i);
		KUNIT_EXPECT_STREQ_MSG(test, got[i].voter, "VANTOR_HVDCP_VOTER", "vote %u", i);
	}
}

/* The value last voted in @election, or -1. */
static int hvdcp_last_vote(struct kunit *test, const char *election, bool *enabled)
{
	// Searches from the newest record back, so the first match is the last vote.
	struct vtally_vote_record *got = kunit_kcalloc(test, 256, sizeof(*got), GFP_KERNEL);
	unsigned int len;
	int value = -1;

	KUNIT_ASSERT_NOT_NULL(test, got);
	len = vtally_votes_recorded(got, 256);
	// The test sees len before the decrement and the body sees it after, so the indexes run from
	// len - 1 down to 0 and an empty record skips the loop.
	while (len--) {
		if (!strcmp(got[len].election, election)) {
			// enabled is written only on a match. Callers must initialise it, and the returned -1
			// tells them that there was no vote.
			value = got[len].value;
			*enabled = got[len].enabled;
			break;
		}
	}
	return value;
}

/* Probe */

struct hvdcp_probe_case {
	const char *name;
	// Parts that exist when the probe runs; a row removes one from HVDCP_HAS_ALL.
	unsigned int parts;
	// Error for registering on each chain, indexed by chain number; 0 lets the registration
	// succeed.
	int register_error[VEXCHARGE_CHAINS];
	int result;
	// Text that must appear in the log at least once; NULL checks nothing.
	const char *log_line;
};

// Only the SHIM_VMAX election is optional. Any other missing part defers the probe, so that it can
// succeed once the part appears, while a failed notifier registration passes its own error on. The
// numbers in the log texts are those errors, for example -22 for -EINVAL.
static const struct hvdcp_probe_case hvdcp_probe_cases[] = {
	{ "everything", HVDCP_HAS_ALL, { }, 0, NULL },
	{ "no SHIM_VMAX election", HVDCP_HAS_ALL & ~HVDCP_HAS_VMAX, { }, 0, NULL },
	{ "no USB_ICL election", HVDCP_HAS_ALL & ~HVDCP_HAS_USB_ICL, { }, -EPROBE_DEFER, NULL },
	{ "no SHIM_FAKE_OLN election", HVDCP_HAS_ALL & ~HVDCP_HAS_FAKE_OLN, { }, -EPROBE_DEFER,
	  NULL },
	{ "no pelk supply", HVDCP_HAS_ALL & ~HVDCP_HAS_PELK, { }, -EPROBE_DEFER,
	  "Could not find pelk's psy" },
	{ "no shim supply", HVDCP_HAS_ALL & ~HVDCP_HAS_SHIM, { }, -EPROBE_DEFER,
	  "Could not find shim psy" },
	{ "plugin notifier", HVDCP_HAS_ALL, { -ENOMEM, 0, 0 }, -ENOMEM,
	  "Couldn't register plugin notifier (-12)" },
	{ "hvdcp notifier", HVDCP_HAS_ALL, { 0, -EINVAL, 0 }, -EINVAL,
	  "Couldn't register hvdcp notifier (-22)" },
	{ "boost notifier", HVDCP_HAS_ALL, { 0, 0, -EBUSY }, -EBUSY,
	  "Couldn't register boost notifier (-16)" },
};

// Gives the row's name to KUnit as the name of the parameter; longer names are cut to the size of
// desc.
static void hvdcp_probe_desc(const struct hvdcp_probe_case *c, char *desc)
{
	strscpy(desc, c->name, KUNIT_PARAM_DESC_SIZE);
}
// Generates hvdcp_probe_gen_params(), which the case list at the end uses to run the test once per
// row.
KUNIT_ARRAY_PARAM(hvdcp_probe, hvdcp_probe_cases, hvdcp_probe_desc);

// Probes with one row's parts and errors, then checks three things: the result, whether the chains
// have a listener, and that both supplies end with the reference counts they had before.
static void hvdcp_probe_test(struct kunit *test)
{
	const struct hvdcp_probe_case *c = test->param_value;
	struct hvdcp_fixture *fx = hvdcp_new(test, c->parts);
	// Taken before the bind, as the values to return to.
	unsigned int pelk = hvdcp_psy_refs(fx, false), shim = hvdcp_psy_refs(fx, true);
	int i, chain_result;

	// The errors must be in the model before the bind, because the probe is what registers the
	// notifiers.
	HVDCP_MODEL(fx, memcpy(m->register_error, c->register_error, sizeof(m->register_error)));
	KUNIT_EXPECT_EQ(test, hvdcp_fixture_bind(fx), c->result);
	if (c->log_line)
		KUNIT_EXPECT_GE(test, ktest_klog_count(&fx->log, c->log_line), 1U);
	/* Registered chains answer "handled"; after a failure none is left. */
	for (i = 0; i < VEXCHARGE_CHAINS; i++) {
		// The plugin chain gets 1 because 0 on it reports an unplug. The other two get 0, and the
		// state must still be OFF afterwards.
		chain_result = hvdcp_fixture_notify(fx, i, i == VEXCHARGE_CHAIN_PLUGIN ? 1 : 0);
		KUNIT_EXPECT_EQ_MSG(test, chain_result, c->result ? NOTIFY_DONE : NOTIFY_OK,
				    "chain %d", i);
	}
	if (!c->result) {
		KUNIT_EXPECT_EQ(test, hvdcp_fixture_state(fx), (u32)S(OFF));
		// A successful probe may hold references until the driver is unbound, so it is released
		// before the counts are compared. A failed probe has to have returned them by itself.
		hvdcp_fixture_release(fx);
	}
	KUNIT_EXPECT_EQ(test, hvdcp_psy_refs(fx, false), pelk);
	KUNIT_EXPECT_EQ(test, hvdcp_psy_refs(fx, true), shim);
}

/* Whole negotiation */

static void hvdcp_negotiation_test(struct kunit *test)
{
	// OFF is missing because the controller is already in it when the log is marked; only entered
	// states are logged.
	static const u32 trace[] = {
		S(READY), S(USBIN_ACTIVE_WAIT), S(USBIN_SUSPEND_WAIT), S(ENTER_IDLE_WAIT),
		S(NEGOTIATION), S(SETTLE_MONITOR), S(USBIN_RESUME_WAIT), S(DONE),
	};
	// The votes must come in exactly this order. SHIM_VMAX is the measured voltage rounded to the
	// nearest 100000: 5430000 becomes 5400000.
	static const struct hvdcp_vote_want votes[] = {
		/* reset in OFF */
		{ "SHIM_FAKE_OLN", 0, false }, { "USB_ICL", 100000, false }, { "SHIM_VMAX", 0, false },
		{ "SHIM_FAKE_OLN", 0, true },		/* READY */
		{ "USB_ICL", 0, true },			/* suspend the input */
		{ "SHIM_VMAX", 5400000, true },		/* settled at 5430000 */
		{ "USB_ICL", 100000, false },		/* resume */
		{ "SHIM_FAKE_OLN", 0, false },		/* DONE */
	};
	struct hvdcp_fixture *fx = hvdcp_started(test);
	struct hvdcp_controller *c = hvdcp_fixture_controller(fx);
	unsigned int commands;

	// The state must hold for 6000 ms in SETTLE_MONITOR alone, so the limit is well above that.
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(DONE), 20000));
	hvdcp_expect_trace(test, fx, trace, ARRAY_SIZE(trace));
	hvdcp_expect_votes(test, votes, ARRAY_SIZE(votes));
	HVDCP_MODEL(fx, commands = m->commands);
	KUNIT_EXPECT_EQ(test, commands, 3U);	/* IDLE, INCREMENT, INCREMENT */
	// Readings of 5000000 plus the fixed 30000. The two pulses then add 200000 each: 5030000,
	// 5230000, 5430000.
	KUNIT_EXPECT_EQ(test, c->baseline_uV, 5030000U);
	KUNIT_EXPECT_GE(test, c->time_per_state[S(SETTLE_MONITOR)], 6000U);
	KUNIT_EXPECT_EQ(test, ktest_klog_count(&fx->log, "Running cmd INCREMENT"), 2U);

	/* A request once DONE changes nothing. */
	vtally_votes_clear();
	hvdcp_fixture_notify(fx, VEXCHARGE_CHAIN_HVDCP_REQ, 1);
	// Gives any work that the request might have queued time to run before the state and the votes
	// are checked.
	hvdcp_sleep(1000);
	KUNIT_EXPECT_EQ(test, hvdcp_fixture_state(fx), (u32)S(DONE));
	hvdcp_expect_votes(test, NULL, 0);
}

/* NEGOTIATION: the first measured voltage decides. */
struct hvdcp_voltage_case {
	const char *name;
	int measured;		/* what the controller computes: readings + 30000 */
	u32 next;		/* state after the first NEGOTIATION step */
	const char *cmd;	/* command sent, if any */
};

// Both sides of each decision. The upper limit 5500000 still settles and one more decrements.
// 5290000 gets another pulse although SETTLE_MONITOR would accept it (see hvdcp_settle_cases), so
// entering that state asks for more than staying in it.
static const struct hvdcp_voltage_case hvdcp_negotiation_cases[] = {
	{ "5350000 settles", 5350000, S(SETTLE_MONITOR), NULL },
	{ "5290000 increments", 5290000, S(NEGOTIATION), "Running cmd INCREMENT" },
	{ "5500000 settles", 5500000, S(SETTLE_MONITOR), NULL },
	{ "5500001 decrements", 5500001, S(NEGOTIATION), "Running cmd DECREMENT" },
};

static void hvdcp_voltage_desc(const struct hvdcp_voltage_case *c, char *desc)
{
	strscpy(desc, c->name, KUNIT_PARAM_DESC_SIZE);
}
KUNIT_ARRAY_PARAM(hvdcp_negotiation, hvdcp_negotiation_cases, hvdcp_voltage_desc);

// Lets the controller take exactly one decision in NEGOTIATION at a fixed voltage, then reads the
// outcome from the trace.
static void hvdcp_negotiation_step_test(struct kunit *test)
{
	const struct hvdcp_voltage_case *c = test->param_value;
	struct hvdcp_fixture *fx = hvdcp_new(test, HVDCP_HAS_ALL);
	u32 trace[16];
	unsigned int n;

	/* Idle sets the model to idle_uV; pulses of 0 keep it there. */
	HVDCP_MODEL(fx, m->idle_uV = c->measured - 30000; m->uV = m->idle_uV; m->step_uV = 0);
	KUNIT_ASSERT_EQ(test, hvdcp_fixture_bind(fx), 0);
	// Marked after the bind and before the start, so the trace begins with READY.
	ktest_klog_mark(&fx->log);
	hvdcp_fixture_start(fx);
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(NEGOTIATION), 1000));
	hvdcp_sleep(130);	/* the IDLE command's 100 ms, then one step (~17 ms) */
	n = hvdcp_trace(fx, trace, ARRAY_SIZE(trace));
	// Must stop the test when it fails, since trace[n - 1] below needs at least one entry.
	KUNIT_ASSERT_GE(test, n, 5U);
	// READY, USBIN_ACTIVE_WAIT, USBIN_SUSPEND_WAIT, ENTER_IDLE_WAIT and NEGOTIATION make five
	// entries; settling adds SETTLE_MONITOR as the sixth. A pulse stays in NEGOTIATION and adds
	// none.
	KUNIT_EXPECT_EQ(test, n, c->next == S(NEGOTIATION) ? 5U : 6U);
	KUNIT_EXPECT_EQ(test, trace[n - 1], c->next);
	if (c->cmd)
		KUNIT_EXPECT_EQ(test, ktest_klog_count(&fx->log, c->cmd), 1U);
}

/* A failed reading in NEGOTIATION waits 50 ms. */
static void hvdcp_negotiation_read_failure_test(struct kunit *test)
{
	struct hvdcp_fixture *fx = hvdcp_new(test, HVDCP_HAS_ALL);
	struct hvdcp_controller *c;
	unsigned int readings;

	// One measurement takes 15 readings, so the 16th is the first one of the measurement in
	// NEGOTIATION.
	HVDCP_MODEL(fx, m->fail_reading = 16; m->read_error = -EIO);	/* 15 for the baseline */
	KUNIT_ASSERT_EQ(test, hvdcp_fixture_bind(fx), 0);
	c = hvdcp_fixture_controller(fx);
	ktest_klog_mark(&fx->log);
	hvdcp_fixture_start(fx);
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(NEGOTIATION), 1000));
	// 100 ms pass after the IDLE command before the measurement starts; 10 ms more reach the
	// failed reading but not the end of the 50 ms wait that follows it.
	hvdcp_sleep(110);
	// The lock keeps a step from changing the state between the two checks. Only EXPECT is used
	// while it is held: a failed ASSERT would end the test with the mutex still locked.
	mutex_lock(&c->lock);
	KUNIT_EXPECT_EQ(test, c->state, (u32)S(NEGOTIATION));
	KUNIT_EXPECT_EQ(test, c->last_delay, 50U);
	mutex_unlock(&c->lock);
	HVDCP_MODEL(fx, readings = m->readings);
	// The failed reading ends the measurement at once; the other 14 are not taken.
	KUNIT_EXPECT_EQ(test, readings, 16U);
	KUNIT_EXPECT_EQ(test, ktest_klog_count(&fx->log, "Voltage read error: -5"), 1U);
	// Covers the rest of the 50 ms wait and one full measurement: 16 + 15 = 31 readings.
	hvdcp_sleep(60);
	HVDCP_MODEL(fx, readings = m->readings);
	KUNIT_EXPECT_EQ(test, readings, 31U);
}

/* SETTLE_MONITOR: the voltage the model shows once the controller settles. */
struct hvdcp_settle_case {
	const char *name;
	// As the controller computes it, so the model is set 30000 lower.
	int measured;
	bool accepted;
	// Expected SHIM_VMAX vote; not looked at in rows that are retried.
	int vmax;
};

// 5280000 to 5500000 is accepted, both ends included. The vote is rounded to the nearest 100000
// with halves going up, so 5449999 gives 5400000 and 5450000 gives 5500000.
static const struct hvdcp_settle_case hvdcp_settle_cases[] = {
	{ "5280000 accepted", 5280000, true, 5300000 },
	{ "5279999 retried", 5279999, false, 0 },
	{ "5449999 votes 5400000", 5449999, true, 5400000 },
	{ "5450000 votes 5500000", 5450000, true, 5500000 },
	{ "5500001 retried", 5500001, false, 0 },
};

static void hvdcp_settle_desc(const struct hvdcp_settle_case *c, char *desc)
{
	strscpy(desc, c->name, KUNIT_PARAM_DESC_SIZE);
}
KUNIT_ARRAY_PARAM(hvdcp_settle, hvdcp_settle_cases, hvdcp_settle_desc);

// Reaches SETTLE_MONITOR with the normal voltage and only then moves the voltage to the row's
// value, so the checks inside that state are what decide.
static void hvdcp_settle_test(struct kunit *test)
{
	const struct hvdcp_settle_case *c = test->param_value;
	struct hvdcp_fixture *fx = hvdcp_started(test);
	struct hvdcp_controller *hvdcp = hvdcp_fixture_controller(fx);
	bool enabled = false;
	u32 state;
	int i;

	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(SETTLE_MONITOR), 5000));
	// Pulses of 0 keep the voltage in place, also after a retry has gone back to NEGOTIATION.
	HVDCP_MODEL(fx, m->uV = c->measured - 30000; m->step_uV = 0);
	if (c->accepted) {
		/* Checked again every 50 ms until 6000 ms in the state. */
		hvdcp_sleep(5800);
		// 5800 ms is still short of the required 6000, so an accepted voltage must not have ended
		// the state yet.
		KUNIT_EXPECT_EQ(test, hvdcp_fixture_state(fx), (u32)S(SETTLE_MONITOR));
		KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(DONE), 1000));
		KUNIT_EXPECT_EQ(test, hvdcp_last_vote(test, "SHIM_VMAX", &enabled), c->vmax);
		KUNIT_EXPECT_TRUE(test, enabled);
		return;
	}
	// The checks come 50 ms apart and a measurement takes about 17 ms, so the rejection shows well
	// within 200 ms.
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(NEGOTIATION), 200));
	mutex_lock(&hvdcp->lock);
	KUNIT_EXPECT_EQ(test, hvdcp->settle_retry, 1);
	KUNIT_EXPECT_EQ(test, hvdcp->last_delay, 2500U);
	mutex_unlock(&hvdcp->lock);
	/* From then on every command waits 2500 ms. */
	for (i = 0; i < 3; i++) {
		hvdcp_sleep(2500);
		mutex_lock(&hvdcp->lock);
		state = hvdcp->state;
		// The delay is compared only while the controller is still negotiating, as other states
		// set their own.
		if (state == S(NEGOTIATION))
			KUNIT_EXPECT_EQ(test, hvdcp->last_delay, 2500U);
		mutex_unlock(&hvdcp->lock);
	}
}

/* Measurement */

static void hvdcp_measurement_test(struct kunit *test)
{
	struct hvdcp_fixture *fx = hvdcp_new(test, HVDCP_HAS_ALL);
	struct hvdcp_controller *c;

	HVDCP_MODEL(fx, m->uV = 5000000);
	KUNIT_ASSERT_EQ(test, hvdcp_fixture_bind(fx), 0);
	c = hvdcp_fixture_controller(fx);
	ktest_klog_mark(&fx->log);
	hvdcp_fixture_start(fx);
	// ENTER_IDLE_WAIT can pass between two polls. Any state with a higher number is accepted too,
	// because the baseline is taken before it.
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(ENTER_IDLE_WAIT), 1000) ||
			  hvdcp_fixture_state(fx) >= S(ENTER_IDLE_WAIT));
	KUNIT_EXPECT_EQ(test, c->baseline_uV, 5030000U);
	// avg, min and max are the raw readings; only the returned value includes the added 30000.
	KUNIT_EXPECT_GE(test, ktest_klog_count(&fx->log,
		"Voltage: avg:5000000 min:5000000 max:5000000 returned (w/ 0 meas err):5030000 (uV)"),
		1U);
}

static void hvdcp_measurement_failure_test(struct kunit *test)
{
	struct hvdcp_fixture *fx = hvdcp_new(test, HVDCP_HAS_ALL);
	struct hvdcp_controller *c;
	unsigned int readings;

	// The seventh of the 15 baseline readings fails, so the measurement breaks off in the middle.
	HVDCP_MODEL(fx, m->fail_reading = 7; m->read_error = -EIO);
	KUNIT_ASSERT_EQ(test, hvdcp_fixture_bind(fx), 0);
	c = hvdcp_fixture_controller(fx);
	ktest_klog_mark(&fx->log);
	hvdcp_fixture_start(fx);
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(USBIN_SUSPEND_WAIT), 1000));
	// The input gets 50 ms to suspend, then seven readings follow about 1 ms apart, so the failure
	// lies within these 60 ms.
	hvdcp_sleep(60);
	HVDCP_MODEL(fx, readings = m->readings);
	// At least 7, since the repeated measurement may already have begun.
	KUNIT_EXPECT_GE(test, readings, 7U);
	KUNIT_EXPECT_EQ(test, ktest_klog_count(&fx->log, "Voltage read error: -5"), 1U);
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(NEGOTIATION), 1000));
	/* The second measurement, 50 ms later, gave the baseline. */
	KUNIT_EXPECT_EQ(test, c->baseline_uV, 5030000U);
	KUNIT_EXPECT_EQ(test, c->time_per_state[S(USBIN_SUSPEND_WAIT)] >= 50, true);
}

/* Abandon */

static bool hvdcp_trace_has(struct hvdcp_fixture *fx, u32 state)
{
	// Sees only changes since the log mark, so a test has to mark the log before it starts the
	// controller.
	u32 *trace = kunit_kcalloc(fx->test, 1024, sizeof(u32), GFP_KERNEL);
	unsigned int i, n = trace ? hvdcp_trace(fx, trace, 1024) : 0;

	for (i = 0; i < n; i++)
		if (trace[i] == state)
			return true;
	return false;
}

/* 500 mV pulses jump over the window (5.03 V, 5.53 V, 5.03 V, ...) until 60 s are spent. */
static void hvdcp_abandon_window_missed_test(struct kunit *test)
{
	struct hvdcp_fixture *fx = hvdcp_new(test, HVDCP_HAS_ALL);
	struct hvdcp_controller *c;
	unsigned int apsd;

	// 5030000 is too low and gets an INCREMENT, 5530000 is too high and gets a DECREMENT, so no
	// measurement ever falls inside the window.
	HVDCP_MODEL(fx, m->step_uV = 500000);
	KUNIT_ASSERT_EQ(test, hvdcp_fixture_bind(fx), 0);
	c = hvdcp_fixture_controller(fx);
	ktest_klog_mark(&fx->log);
	hvdcp_fixture_start(fx);
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(ABANDONED), 2 * MINUTE));
	// The time limit counts these four states together, not NEGOTIATION alone.
	KUNIT_EXPECT_GT(test, c->time_per_state[S(USBIN_SUSPEND_WAIT)] +
			c->time_per_state[S(ENTER_IDLE_WAIT)] + c->time_per_state[S(NEGOTIATION)] +
			c->time_per_state[S(SETTLE_MONITOR)], 60000U);
	KUNIT_EXPECT_EQ(test, ktest_klog_count(&fx->log, "Abandon via 5V"), 1U);
	KUNIT_EXPECT_TRUE(test, hvdcp_trace_has(fx, S(ABANDON_VIA_5V)));
	KUNIT_EXPECT_FALSE(test, hvdcp_trace_has(fx, S(SETTLE_MONITOR)));
	// The voltage could be brought back to 5 V, so the charger needed no APSD run.
	HVDCP_MODEL(fx, apsd = m->apsd_runs);
	KUNIT_EXPECT_EQ(test, apsd, 0U);
}

/*
 * The port stuck high (pulses do nothing): after 60 s ABANDON_VIA_5V forces
 * 5 V until the voltage is back within 99999 uV of the baseline.
 */
static void hvdcp_abandon_via_5v_test(struct kunit *test)
{
	struct hvdcp_fixture *fx = hvdcp_new(test, HVDCP_HAS_ALL);

	KUNIT_ASSERT_EQ(test, hvdcp_fixture_bind(fx), 0);
	ktest_klog_mark(&fx->log);
	hvdcp_fixture_start(fx);
	// The baseline has to be measured at the normal voltage first. If the port were high from the
	// start, the return to the baseline would mean nothing.
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(NEGOTIATION), 1000));
	HVDCP_MODEL(fx, m->uV = 6000000; m->step_uV = 0);
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(ABANDONED), 2 * MINUTE));
	KUNIT_EXPECT_EQ(test, ktest_klog_count(&fx->log, "Running cmd FORCE_5V"), 1U);
	KUNIT_EXPECT_TRUE(test, hvdcp_trace_has(fx, S(ABANDON_VIA_5V)));
	// Getting back to 5 V ends the attempt directly, without the recovery path that
	// hvdcp_forced_abandon_test() takes.
	KUNIT_EXPECT_FALSE(test, hvdcp_trace_has(fx, S(ABANDON_RECOVERY_USBIN_PREP)));
}

/* A force to 5 V that does nothing: the 66000 ms limit abandons, APSD resets the charger. */
static void hvdcp_forced_abandon_test(struct kunit *test)
{
	// Only the end of the trace is compared.
	static const u32 tail[] = {
		S(ABANDON_VIA_5V), S(ABANDON_RECOVERY_USBIN_PREP), S(USBIN_RESUME_WAIT), S(ABANDONED),
	};
	struct hvdcp_fixture *fx = hvdcp_new(test, HVDCP_HAS_ALL);
	u32 *trace = kunit_kcalloc(test, 1024, sizeof(u32), GFP_KERNEL);
	unsigned int n, i, apsd;
	// Starts as the opposite of the expected value, so the check passes only if a vote was found
	// and cleared it.
	bool enabled = true;

	HVDCP_MODEL(fx, m->force_5v_ignored = true);
	KUNIT_ASSERT_EQ(test, hvdcp_fixture_bind(fx), 0);
	ktest_klog_mark(&fx->log);
	hvdcp_fixture_start(fx);
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(NEGOTIATION), 1000));
	HVDCP_MODEL(fx, m->uV = 6000000; m->step_uV = 0);
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(ABANDON_VIA_5V), 2 * MINUTE));
	// ABANDON_VIA_5V begins after 60 s and the limit is 66000 ms, so about 6 s are left and 10 s
	// are enough.
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(ABANDONED), 10000));
	KUNIT_EXPECT_EQ(test, ktest_klog_count(&fx->log, "Force abandon!"), 1U);
	KUNIT_EXPECT_EQ(test, ktest_klog_count(&fx->log, "Charger voltage reset via APSD"), 1U);
	HVDCP_MODEL(fx, apsd = m->apsd_runs);
	KUNIT_EXPECT_EQ(test, apsd, 1U);
	n = hvdcp_trace(fx, trace, 1024);
	// Fewer entries than the tail would make the unsigned index below wrap around.
	KUNIT_ASSERT_GE(test, n, (unsigned int)ARRAY_SIZE(tail));
	for (i = 0; i < ARRAY_SIZE(tail); i++)
		KUNIT_EXPECT_EQ(test, trace[n - ARRAY_SIZE(tail) + i], tail[i]);
	// The last votes withdraw both limits, so an abandoned controller no longer holds the input
	// down.
	KUNIT_EXPECT_EQ(test, hvdcp_last_vote(test, "USB_ICL", &enabled), 100000);
	KUNIT_EXPECT_FALSE(test, enabled);
	KUNIT_EXPECT_EQ(test, hvdcp_last_vote(test, "SHIM_FAKE_OLN", &enabled), 0);
	KUNIT_EXPECT_FALSE(test, enabled);
}

/* Boost */

enum hvdcp_boost_how { BOOST_AFTER_CMD, BOOST_BEFORE_CMD, BOOST_NOTIFIED };

struct hvdcp_boost_case {
	const char *name;
	// Who turns boost on: the model after a command, or the test, without or with a notification.
	enum hvdcp_boost_how how;
	// The state from which the recovery must be entered.
	u32 in_state;
	// Number of the command after which the model turns boost on; 0 in the rows where the test
	// does it.
	unsigned int after_cmd;
};

// Command 1 is IDLE, sent in ENTER_IDLE_WAIT, and command 2 is the first pulse in NEGOTIATION;
// that is why the first two rows expect different states.
static const struct hvdcp_boost_case hvdcp_boost_cases[] = {
	{ "after idle", BOOST_AFTER_CMD, S(ENTER_IDLE_WAIT), 1 },
	{ "after a pulse", BOOST_AFTER_CMD, S(NEGOTIATION), 2 },
	{ "before a pulse", BOOST_BEFORE_CMD, S(NEGOTIATION), 0 },
	{ "notified in negotiation", BOOST_NOTIFIED, S(NEGOTIATION), 0 },
};

static void hvdcp_boost_desc(const struct hvdcp_boost_case *c, char *desc)
{
	strscpy(desc, c->name, KUNIT_PARAM_DESC_SIZE);
}
KUNIT_ARRAY_PARAM(hvdcp_boost, hvdcp_boost_cases, hvdcp_boost_desc);

static void hvdcp_boost_test(struct kunit *test)
{
	// After the recovery the controller starts over at USBIN_ACTIVE_WAIT; it does not give up.
	static const u32 recovery[] = {
		S(ABANDON_RECOVERY_USBIN_PREP), S(USBIN_RESUME_WAIT), S(USBIN_ACTIVE_WAIT),
	};
	const struct hvdcp_boost_case *c = test->param_value;
	struct hvdcp_fixture *fx = hvdcp_new(test, HVDCP_HAS_ALL);
	u32 trace[64];
	unsigned int n, i, at = 0;
	bool enabled = false;

	HVDCP_MODEL(fx, m->boost_after_cmd = c->after_cmd);
	KUNIT_ASSERT_EQ(test, hvdcp_fixture_bind(fx), 0);
	ktest_klog_mark(&fx->log);
	hvdcp_fixture_start(fx);
	// In the row without a notification the controller has to find boost by itself at its next
	// step.
	if (c->how != BOOST_AFTER_CMD) {
		KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, c->in_state, 1000));
		HVDCP_MODEL(fx, m->boost = true);
		if (c->how == BOOST_NOTIFIED)
			hvdcp_fixture_notify(fx, VEXCHARGE_CHAIN_BOOST, 1);
	}
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(ABANDON_RECOVERY_USBIN_PREP),
							 1000));
	hvdcp_sleep(500);	/* held while boost stays on */
	KUNIT_EXPECT_EQ(test, hvdcp_fixture_state(fx), (u32)S(ABANDON_RECOVERY_USBIN_PREP));
	// The test sends no notification that boost is off; the controller must notice it while it
	// waits.
	HVDCP_MODEL(fx, m->boost = false);
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(DONE), 20000));

	n = hvdcp_trace(fx, trace, ARRAY_SIZE(trace));
	// Keeps the index of the last recovery. 0 means that there was none or that nothing precedes
	// it, and the assertion below rules out both before trace[at - 1] is read.
	for (i = 0; i < n; i++)
		if (trace[i] == S(ABANDON_RECOVERY_USBIN_PREP))
			at = i;
	KUNIT_ASSERT_GT(test, at, 0U);
	KUNIT_EXPECT_EQ(test, trace[at - 1], c->in_state);
	for (i = 0; i < ARRAY_SIZE(recovery) && at + i < n; i++)
		KUNIT_EXPECT_EQ(test, trace[at + i], recovery[i]);
	/* The recovery kept the 100 mA limit while the input came back. */
	KUNIT_EXPECT_EQ(test, hvdcp_last_vote(test, "USB_ICL", &enabled), 100000);
	KUNIT_EXPECT_FALSE(test, enabled);	/* the last one, once DONE */
	// Only boost found after a command has a log line of its own; for the other rows any state
	// change is enough.
	KUNIT_EXPECT_GE(test, ktest_klog_count(&fx->log, c->how == BOOST_AFTER_CMD ?
					       "Boost mode en (post-cmd)" : "State change"), 1U);
}

/* Boost during ABANDON_VIA_5V ends in ABANDONED. */
static void hvdcp_boost_abandoning_test(struct kunit *test)
{
	struct hvdcp_fixture *fx = hvdcp_new(test, HVDCP_HAS_ALL);

	// With the force ignored the voltage stays high, so the controller is still in ABANDON_VIA_5V
	// when boost comes on.
	HVDCP_MODEL(fx, m->force_5v_ignored = true);
	KUNIT_ASSERT_EQ(test, hvdcp_fixture_bind(fx), 0);
	hvdcp_fixture_start(fx);
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(NEGOTIATION), 1000));
	HVDCP_MODEL(fx, m->uV = 6000000; m->step_uV = 0);
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(ABANDON_VIA_5V), 2 * MINUTE));
	HVDCP_MODEL(fx, m->boost = true);
	hvdcp_fixture_notify(fx, VEXCHARGE_CHAIN_BOOST, 1);
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(ABANDON_RECOVERY_USBIN_PREP), 1000));
	// Both values change under one lock. If the controller saw boost off with the voltage still
	// high, it would run APSD as in hvdcp_recovery_apsd_test().
	HVDCP_MODEL(fx, m->boost = false; m->uV = 5000000);
	KUNIT_EXPECT_TRUE(test, hvdcp_fixture_wait_state(fx, S(ABANDONED), 2000));
}

/* A command failure other than boost waits 2500 ms in the same state. */
static void hvdcp_command_failure_test(struct kunit *test)
{
	struct hvdcp_fixture *fx = hvdcp_new(test, HVDCP_HAS_ALL);
	struct hvdcp_controller *c;

	// Set before the start, so the first command, IDLE, already fails and the controller is held
	// in ENTER_IDLE_WAIT.
	HVDCP_MODEL(fx, m->cmd_error = -EIO);
	KUNIT_ASSERT_EQ(test, hvdcp_fixture_bind(fx), 0);
	c = hvdcp_fixture_controller(fx);
	hvdcp_fixture_start(fx);
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(ENTER_IDLE_WAIT), 1000));
	hvdcp_sleep(10);
	mutex_lock(&c->lock);
	KUNIT_EXPECT_EQ(test, c->last_delay, 2500U);
	mutex_unlock(&c->lock);
	// About 2010 ms have passed since the failure, less than the 2500 ms wait, so no retry has
	// happened yet.
	hvdcp_sleep(2000);
	KUNIT_EXPECT_EQ(test, hvdcp_fixture_state(fx), (u32)S(ENTER_IDLE_WAIT));
	HVDCP_MODEL(fx, m->cmd_error = 0);
	// Some 490 ms of the wait remain, so the retry, now without an error, falls inside this
	// second.
	KUNIT_EXPECT_TRUE(test, hvdcp_fixture_wait_state(fx, S(NEGOTIATION), 1000));
}

/*
 * A boost recovery that finds the port above the target re-runs APSD and,
 * not abandoning, parks in USBIN_RESUME_WAIT with the input still suspended
 * until the charger reports the port again.
 */
static void hvdcp_recovery_apsd_test(struct kunit *test)
{
	struct hvdcp_fixture *fx = hvdcp_new(test, HVDCP_HAS_ALL);
	bool enabled = false;
	unsigned int apsd;

	// Boost comes on with the first pulse, the second command.
	HVDCP_MODEL(fx, m->boost_after_cmd = 2);
	KUNIT_ASSERT_EQ(test, hvdcp_fixture_bind(fx), 0);
	hvdcp_fixture_start(fx);
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(ABANDON_RECOVERY_USBIN_PREP), 1000));
	// Read as 5630000, above the upper limit of 5500000. Changed together with boost, so the
	// recovery finds the high voltage at its first look.
	HVDCP_MODEL(fx, m->uV = 5600000; m->boost = false);
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(USBIN_RESUME_WAIT), 1000));
	// Far longer than the controller's longest delay of 2500 ms, so it is really parked and not
	// just waiting for a timer.
	hvdcp_sleep(10000);
	KUNIT_EXPECT_EQ(test, hvdcp_fixture_state(fx), (u32)S(USBIN_RESUME_WAIT));
	HVDCP_MODEL(fx, apsd = m->apsd_runs);
	KUNIT_EXPECT_EQ(test, apsd, 1U);
	// An enabled vote of 0 means the input is still suspended.
	KUNIT_EXPECT_EQ(test, hvdcp_last_vote(test, "USB_ICL", &enabled), 0);
	KUNIT_EXPECT_TRUE(test, enabled);

	// The new request takes the parked controller through a complete negotiation.
	hvdcp_fixture_notify(fx, VEXCHARGE_CHAIN_HVDCP_REQ, 1);
	KUNIT_EXPECT_TRUE(test, hvdcp_fixture_wait_state(fx, S(DONE), 20000));
}

/* A failed USB-input query answers false in both waits: negotiation goes on. */
static void hvdcp_usbin_query_failure_test(struct kunit *test)
{
	struct hvdcp_fixture *fx = hvdcp_new(test, HVDCP_HAS_ALL);

	HVDCP_MODEL(fx, m->icl_error = -EIO);
	KUNIT_ASSERT_EQ(test, hvdcp_fixture_bind(fx), 0);
	ktest_klog_mark(&fx->log);
	hvdcp_fixture_start(fx);
	KUNIT_EXPECT_TRUE(test, hvdcp_fixture_wait_state(fx, S(NEGOTIATION), 1000));
	// At least one failed query for each of the two waits, USBIN_ACTIVE_WAIT and
	// USBIN_SUSPEND_WAIT.
	KUNIT_EXPECT_GE(test, ktest_klog_count(&fx->log, "Could not read PMIC ICL (-5)"), 2U);
}

/* Unbinding mid-negotiation: no step runs afterwards, though the alarm was armed. */
static void hvdcp_remove_armed_test(struct kunit *test)
{
	struct hvdcp_fixture *fx = hvdcp_started(test);
	unsigned int readings, later;

	// In SETTLE_MONITOR the next check is always at most 50 ms ahead, so the unbind meets an armed
	// alarm.
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(SETTLE_MONITOR), 2000));
	hvdcp_fixture_release(fx);
	// Read after the release, so a step that was still finishing is included. A surviving alarm
	// would add readings during the next second.
	HVDCP_MODEL(fx, readings = m->readings);
	ktest_klog_mark(&fx->log);
	hvdcp_sleep(1000);
	HVDCP_MODEL(fx, later = m->readings);
	KUNIT_EXPECT_EQ(test, later, readings);
	KUNIT_EXPECT_EQ(test, ktest_klog_count(&fx->log, "hvdcp"), 0U);
}

/* Unplug */

struct hvdcp_unplug_case {
	const char *name;
	// The state in which the cable is pulled or the query starts to fail.
	u32 state;
	bool query_fails;	/* the USB-present query fails instead */
	unsigned int boost_after_cmd;	/* boost held from that command on */
};

// Rows that leave out the last field get 0, so boost does not come on.
static const struct hvdcp_unplug_case hvdcp_unplug_cases[] = {
	{ "READY", S(READY), false },
	{ "NEGOTIATION", S(NEGOTIATION), false },
	{ "SETTLE_MONITOR", S(SETTLE_MONITOR), false },
	{ "DONE", S(DONE), false },
	{ "ABANDON_RECOVERY_USBIN_PREP", S(ABANDON_RECOVERY_USBIN_PREP), false, 2 },
	{ "NEGOTIATION, query fails", S(NEGOTIATION), true },
	{ "SETTLE_MONITOR, query fails", S(SETTLE_MONITOR), true },
};

static void hvdcp_unplug_desc(const struct hvdcp_unplug_case *c, char *desc)
{
	strscpy(desc, c->name, KUNIT_PARAM_DESC_SIZE);
}
KUNIT_ARRAY_PARAM(hvdcp_unplug, hvdcp_unplug_cases, hvdcp_unplug_desc);

static void hvdcp_unplug_test(struct kunit *test)
{
	// The same three votes as the reset in OFF: every limit the controller may have set is
	// withdrawn, whatever state it was in.
	static const struct hvdcp_vote_want released[] = {
		{ "SHIM_FAKE_OLN", 0, false }, { "USB_ICL", 100000, false }, { "SHIM_VMAX", 0, false },
	};
	const struct hvdcp_unplug_case *c = test->param_value;
	struct hvdcp_fixture *fx = hvdcp_new(test, HVDCP_HAS_ALL);
	struct hvdcp_controller *hvdcp;

	HVDCP_MODEL(fx, m->boost_after_cmd = c->boost_after_cmd);
	KUNIT_ASSERT_EQ(test, hvdcp_fixture_bind(fx), 0);
	hvdcp = hvdcp_fixture_controller(fx);
	// Without "enabled" a request gets no further than READY, so this row leaves out the enabling.
	if (c->state == S(READY))
		hvdcp_fixture_notify(fx, VEXCHARGE_CHAIN_HVDCP_REQ, 1);
	else
		hvdcp_fixture_start(fx);
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, c->state, 20000));
	vtally_votes_clear();
	if (c->query_fails) {
		// No notification is sent here: the controller's own next step has to meet the failed
		// query and treat it as an unplug.
		HVDCP_MODEL(fx, m->present_error = -EIO);
		KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(OFF), 500));
	} else {
		HVDCP_MODEL(fx, m->usb_present = false);
		hvdcp_fixture_notify(fx, VEXCHARGE_CHAIN_PLUGIN, 0);
		// Checked without waiting, because the unplug must be complete when the notification
		// returns.
		KUNIT_EXPECT_EQ(test, hvdcp_fixture_state(fx), (u32)S(OFF));
	}
	hvdcp_expect_votes(test, released, ARRAY_SIZE(released));
	// A result above 0 would mean that an armed alarm was cancelled just now, so the unplug had
	// left it running.
	KUNIT_EXPECT_FALSE(test, alarm_try_to_cancel(&hvdcp->alarm) > 0);
	/* Nothing runs any more. */
	vtally_votes_clear();
	// Longer than the 2500 ms delay and the 6000 ms of settling, so a forgotten step would have
	// run by then.
	hvdcp_sleep(10000);
	KUNIT_EXPECT_EQ(test, hvdcp_fixture_state(fx), (u32)S(OFF));
	hvdcp_expect_votes(test, NULL, 0);
}

/* sysfs */

static void hvdcp_enabled_test(struct kunit *test)
{
	struct hvdcp_fixture *fx = hvdcp_new(test, HVDCP_HAS_ALL);
	char *buf = kunit_kzalloc(test, PAGE_SIZE, GFP_KERNEL);
	unsigned int commands;

	KUNIT_ASSERT_NOT_NULL(test, buf);
	KUNIT_ASSERT_EQ(test, hvdcp_fixture_bind(fx), 0);
	// The digit and the newline make two bytes.
	KUNIT_EXPECT_EQ(test, hvdcp_fixture_show(fx, "enabled", buf), 2);
	KUNIT_EXPECT_STREQ(test, buf, "0\n");
	hvdcp_fixture_notify(fx, VEXCHARGE_CHAIN_HVDCP_REQ, 1);
	// The request is remembered in READY, but while disabled the controller must not send any
	// command.
	hvdcp_sleep(10000);
	KUNIT_EXPECT_EQ(test, hvdcp_fixture_state(fx), (u32)S(READY));
	HVDCP_MODEL(fx, commands = m->commands);
	KUNIT_EXPECT_EQ(test, commands, 0U);

	// Enabling alone continues from READY; the request is not sent again.
	KUNIT_EXPECT_EQ(test, hvdcp_fixture_store(fx, "enabled", "1"), 1);
	hvdcp_sleep(1);
	// States are compared by number: anything above READY shows that the controller has moved on.
	KUNIT_EXPECT_GT(test, hvdcp_fixture_state(fx), (u32)S(READY));
	KUNIT_EXPECT_EQ(test, hvdcp_fixture_show(fx, "enabled", buf), 2);
	KUNIT_EXPECT_STREQ(test, buf, "1\n");
	KUNIT_EXPECT_EQ(test, hvdcp_fixture_store(fx, "enabled", "maybe"), -EINVAL);
}

static void hvdcp_state_names_test(struct kunit *test)
{
	// Indexed by state number, in the same order as the list in hvdcp_trace(); the file adds the
	// newline.
	static const char *const names[] = {
		"OFF\n", "READY\n", "USBIN_ACTIVE_WAIT\n", "USBIN_SUSPEND_WAIT\n",
		"ENTER_IDLE_WAIT\n", "NEGOTIATION\n", "SETTLE_MONITOR\n",
		"ABANDON_RECOVERY_USBIN_PREP\n", "USBIN_RESUME_WAIT\n", "DONE\n", "ABANDON_VIA_5V\n",
		"ABANDONED\n",
	};
	struct hvdcp_fixture *fx = hvdcp_new(test, HVDCP_HAS_ALL);
	char *buf = kunit_kzalloc(test, PAGE_SIZE, GFP_KERNEL);
	struct hvdcp_controller *c;
	u32 s;

	KUNIT_ASSERT_NOT_NULL(test, buf);
	KUNIT_ASSERT_EQ(test, hvdcp_fixture_bind(fx), 0);
	c = hvdcp_fixture_controller(fx);
	for (s = 0; s < ARRAY_SIZE(names); s++) {
		// The state is set by hand, which works because this controller was never enabled or sent
		// a request, so no step runs and changes it.
		mutex_lock(&c->lock);
		c->state = s;
		mutex_unlock(&c->lock);
		KUNIT_EXPECT_EQ(test, hvdcp_fixture_show(fx, "state", buf), (ssize_t)strlen(names[s]));
		KUNIT_EXPECT_STREQ(test, buf, names[s]);
	}
	// Puts back the state the idle controller was really in before the teardown unbinds it.
	mutex_lock(&c->lock);
	c->state = S(OFF);
	mutex_unlock(&c->lock);
}

/* An HVDCP request in OFF clears the time per state. */
static void hvdcp_request_in_off_test(struct kunit *test)
{
	struct hvdcp_fixture *fx = hvdcp_started(test);
	struct hvdcp_controller *c = hvdcp_fixture_controller(fx);

	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, S(NEGOTIATION), 1000));
	HVDCP_MODEL(fx, m->usb_present = false);
	hvdcp_fixture_notify(fx, VEXCHARGE_CHAIN_PLUGIN, 0);
	// The unplug keeps the times, so the zeros below can only come from the new request.
	KUNIT_EXPECT_GT(test, c->time_per_state[S(USBIN_SUSPEND_WAIT)], 0U);
	HVDCP_MODEL(fx, m->usb_present = true);
	hvdcp_fixture_notify(fx, VEXCHARGE_CHAIN_HVDCP_REQ, 1);
	/* Cleared by the request itself, before the work runs. */
	KUNIT_EXPECT_EQ(test, c->time_per_state[S(USBIN_SUSPEND_WAIT)], 0U);
	KUNIT_EXPECT_EQ(test, c->time_per_state[S(NEGOTIATION)], 0U);
	KUNIT_EXPECT_TRUE(test, hvdcp_fixture_wait_state(fx, S(NEGOTIATION), 1000));
}

/* Bind cycles */

static void hvdcp_bind_cycles_test(struct kunit *test)
{
	// The USB_ICL election is missing at first, so the early probes are deferred.
	struct hvdcp_fixture *fx = hvdcp_new(test, HVDCP_HAS_ALL & ~HVDCP_HAS_USB_ICL);
	unsigned int pelk = hvdcp_psy_refs(fx, false), shim = hvdcp_psy_refs(fx, true);
	unsigned int cycle;

	/* Deferred probes while the election is missing. */
	KUNIT_ASSERT_EQ(test, hvdcp_fixture_bind(fx), -EPROBE_DEFER);
	// Repeated failures make a reference lost per probe add up and show in the counts below.
	for (cycle = 0; cycle < 9; cycle++)
		KUNIT_ASSERT_EQ(test, hvdcp_fixture_rebind(fx), -EPROBE_DEFER);
	KUNIT_EXPECT_EQ(test, hvdcp_psy_refs(fx, false), pelk);
	KUNIT_EXPECT_EQ(test, hvdcp_psy_refs(fx, true), shim);

	// Kept in the fixture, so the teardown destroys it like one made by the setup.
	fx->usb_icl = vtally_election_create("USB_ICL");
	KUNIT_ASSERT_FALSE(test, IS_ERR(fx->usb_icl));
	for (cycle = 0; cycle < 100; cycle++) {
		KUNIT_ASSERT_EQ_MSG(test, hvdcp_fixture_rebind(fx), 0, "cycle %u", cycle);
		hvdcp_fixture_start(fx);
		// Sleeps 0 to 240 ms in steps of 40, so the unbind meets different stages of the
		// negotiation; cycle 9 gives 2 * 40 = 80.
		hvdcp_sleep(cycle % 7 * 40);
		// Every third cycle also notifies right before the release, so the unbind can meet work
		// that was just queued. As 3 and 7 share no factor, 21 cycles combine this with every
		// sleep.
		if (cycle % 3 == 0)
			hvdcp_fixture_notify(fx, VEXCHARGE_CHAIN_BOOST, 0);
		hvdcp_fixture_release(fx);
	}
	// Outlasts the 2500 ms delay, so anything left over from the cycles would run before the
	// counts are compared.
	hvdcp_sleep(5000);
	KUNIT_EXPECT_EQ(test, hvdcp_psy_refs(fx, false), pelk);
	KUNIT_EXPECT_EQ(test, hvdcp_psy_refs(fx, true), shim);
}

// The empty entry ends the list. A new test runs only once it is entered in one of these lists.
static struct kunit_case hvdcp_probe_cases_list[] = {
	KUNIT_CASE_PARAM(hvdcp_probe_test, hvdcp_probe_gen_params),
	KUNIT_CASE(hvdcp_bind_cycles_test),
	KUNIT_CASE(hvdcp_remove_armed_test),
	{ }
};

static struct kunit_case hvdcp_negotiation_cases_list[] = {
	KUNIT_CASE(hvdcp_negotiation_test),
	KUNIT_CASE_PARAM(hvdcp_negotiation_step_test, hvdcp_negotiation_gen_params),
	KUNIT_CASE(hvdcp_negotiation_read_failure_test),
	KUNIT_CASE_PARAM(hvdcp_settle_test, hvdcp_settle_gen_params),
	KUNIT_CASE(hvdcp_measurement_test),
	KUNIT_CASE(hvdcp_measurement_failure_test),
	KUNIT_CASE(hvdcp_command_failure_test),
	KUNIT_CASE(hvdcp_usbin_query_failure_test),
	{ }
};

static struct kunit_case hvdcp_abandon_cases_list[] = {
	KUNIT_CASE(hvdcp_abandon_window_missed_test),
	KUNIT_CASE(hvdcp_abandon_via_5v_test),
	KUNIT_CASE(hvdcp_forced_abandon_test),
	KUNIT_CASE_PARAM(hvdcp_boost_test, hvdcp_boost_gen_params),
	KUNIT_CASE(hvdcp_boost_abandoning_test),
	KUNIT_CASE(hvdcp_recovery_apsd_test),
	KUNIT_CASE_PARAM(hvdcp_unplug_test, hvdcp_unplug_gen_params),
	{ }
};

static struct kunit_case hvdcp_files_cases_list[] = {
	KUNIT_CASE(hvdcp_enabled_test),
	KUNIT_CASE(hvdcp_state_names_test),
	KUNIT_CASE(hvdcp_request_in_off_test),
	{ }
};

// There is no init: each test creates its own fixture with the parts it needs. The exit hook is
// therefore required in every suite, or the device, chip and elections would outlive the test.
static struct kunit_suite hvdcp_probe_suite = {
	.name = "hvdcp_probe",
	.exit = hvdcp_exit,
	.test_cases = hvdcp_probe_cases_list,
};

static struct kunit_suite hvdcp_negotiation_suite = {
	.name = "hvdcp_negotiation",
	.exit = hvdcp_exit,
	.test_cases = hvdcp_negotiation_cases_list,
};

static struct kunit_suite hvdcp_abandon_suite = {
	.name = "hvdcp_abandon",
	.exit = hvdcp_exit,
	.test_cases = hvdcp_abandon_cases_list,
};

static struct kunit_suite hvdcp_files_suite = {
	.name = "hvdcp_files",
	.exit = hvdcp_exit,
	.test_cases = hvdcp_files_cases_list,
};

kunit_test_suites(&hvdcp_probe_suite, &hvdcp_negotiation_suite, &hvdcp_abandon_suite,
		  &hvdcp_files_suite);

MODULE_LICENSE("GPL");
