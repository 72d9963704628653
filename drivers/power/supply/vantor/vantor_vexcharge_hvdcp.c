// SPDX-License-Identifier: GPL-2.0
/*
 * HVDCP controller: once the charger reports a high-voltage dedicated port,
 * suspend the USB input, put the port into idle, step its voltage with D+
 * and D- pulses to just below the target, vote the settled voltage as the
 * input ceiling and resume the input; give up (back to 5 V) when that takes
 * too long or boost mode interferes.
 */
#include <linux/alarmtimer.h>
#include <linux/delay.h>
#include <linux/device.h>
#include <linux/kernel.h>
#include <linux/ktime.h>
#include <linux/math.h>
#include <linux/module.h>
#include <linux/mod_devicetable.h>
#include <linux/of.h>
#include <linux/platform_device.h>
#include <linux/pm.h>
#include <linux/power_supply.h>
#include <linux/slab.h>
#include <linux/sysfs.h>
#include <linux/workqueue.h>

#include "vantor_vexcharge_hvdcp.h"
#include "vexcharge.h"
#include "vtally.h"

// One work item drives everything: each pass checks that USB is present, lets hvdcp_step choose
// the next state and a delay, then runs again at once on 0, arms the alarm for a wait, or stops
// until something queues it again. The alarm and the notifiers do little more than queue that
// work, so the steps run one at a time. c->lock guards the state, flags and time counters, and is
// dropped between passes so that notifiers and sysfs can get in. Charger settings change through
// votes and vexcharge_lib calls, and an unplug withdraws the votes and returns the machine to OFF.
static const char *const hvdcp_state_names[HVDCP_STATES] = {
	[HVDCP_OFF] = "OFF",
	[HVDCP_READY] = "READY",
	[HVDCP_USBIN_ACTIVE_WAIT] = "USBIN_ACTIVE_WAIT",
	[HVDCP_USBIN_SUSPEND_WAIT] = "USBIN_SUSPEND_WAIT",
	[HVDCP_ENTER_IDLE_WAIT] = "ENTER_IDLE_WAIT",
	[HVDCP_NEGOTIATION] = "NEGOTIATION",
	[HVDCP_SETTLE_MONITOR] = "SETTLE_MONITOR",
	[HVDCP_ABANDON_RECOVERY_USBIN_PREP] = "ABANDON_RECOVERY_USBIN_PREP",
	[HVDCP_USBIN_RESUME_WAIT] = "USBIN_RESUME_WAIT",
	[HVDCP_DONE] = "DONE",
	[HVDCP_ABANDON_VIA_5V] = "ABANDON_VIA_5V",
	[HVDCP_ABANDONED] = "ABANDONED",
};

static const char *const hvdcp_cmd_names[HVDCP_CMDS] = {
	[HVDCP_CMD_IDLE] = "IDLE",
	[HVDCP_CMD_FORCE_5V] = "FORCE_5V",
	[HVDCP_CMD_INCREMENT] = "INCREMENT",
	[HVDCP_CMD_DECREMENT] = "DECREMENT",
};

// Delays in ms to wait after each command. The first column applies until the settle monitor has
// once sent the machine back to negotiation; from then on the second does, so an increment waits
// 150 ms at first and 2500 ms later.
static const u16 hvdcp_default_cmd_delay[HVDCP_CMDS][2] = {
	[HVDCP_CMD_IDLE] = { 100, 2500 },
	[HVDCP_CMD_FORCE_5V] = { 150, 2500 },
	[HVDCP_CMD_INCREMENT] = { 150, 2500 },
	[HVDCP_CMD_DECREMENT] = { 150, 2500 },
};

#define HVDCP_SHORT_WAIT_MS	50
#define HVDCP_BOOST_WAIT_MS	200
#define HVDCP_USBIN_IDLE_UA	10000
#define HVDCP_WINDOW_UV		200000
// Compared with "<", so a gap of up to 220000 uV still counts as settled. It is wider than the
// negotiation window so that a small sag after entry does not restart the pulses.
#define HVDCP_SETTLE_WINDOW_UV	220001
#define HVDCP_BASELINE_SLACK_UV	99999
#define HVDCP_VMAX_STEP_UV	100000

static const char *hvdcp_state_name(u32 state)
{
	return state < HVDCP_STATES ? hvdcp_state_names[state] : "UNKNOWN";
}

static u32 hvdcp_ms_since(ktime_t since)
{
	return ktime_to_ms(ktime_sub(ktime_get_boottime(), since));
}

static int hvdcp_vote(struct vtally_election *election, int value, bool enabled)
{
	return vtally_cast_vote(election, HVDCP_VOTER, value, enabled);
}

// The election is looked up on each call because probe does not wait for it to exist; while it is
// missing the vote is skipped.
static void hvdcp_vote_vmax(struct hvdcp_controller *c, int uV, bool enabled)
{
	struct vtally_election *vmax = vtally_election_get_handle("SHIM_VMAX");

	if (vmax)
		hvdcp_vote(vmax, uV, enabled);
}

/* Called with the lock held. */
static void hvdcp_account(struct hvdcp_controller *c)
{
	ktime_t now = ktime_get_boottime();
	u32 elapsed = ktime_to_ms(ktime_sub(now, c->last_accounting));

	// Charges the time since the last call to the current state, so this must run before c->state
	// changes. time_in_state covers the present visit, while time_per_state keeps adding up over
	// repeated visits. The boottime clock also counts time spent in system suspend.
	c->time_in_state += elapsed;
	c->time_per_state[c->state] += elapsed;
	c->last_accounting = now;
}

static void hvdcp_change_state(struct hvdcp_controller *c, u32 next)
{
	hvdcp_account(c);
	// Staying in the same state keeps last_step and last_delay, which hvdcp_step needs to hold
	// back an early run.
	if (next == c->state)
		return;
	dev_info(c->dev, "State change: %s -> %s", hvdcp_state_name(c->state),
		 hvdcp_state_name(next));
	c->state = next;
	c->time_in_state = 0;
	c->last_delay = 0;
	c->last_step = 0;
	c->last_accounting = ktime_get_boottime();
}

// Called with the lock held. Returns to OFF and withdraws this driver's votes, but leaves
// time_per_state alone; hvdcp_request_notify clears that when a new session starts.
static void hvdcp_reset(struct hvdcp_controller *c)
{
	hvdcp_change_state(c, HVDCP_OFF);
	// This can wait for a running alarm callback while the mutex is held, which works because the
	// callback does not take the lock.
	alarm_cancel(&c->alarm);
	hvdcp_vote(c->fake_oln, 0, false);
	hvdcp_vote(c->usb_icl, HVDCP_RECOVERY_ICL_UA, false);
	c->baseline_uV = 0;
	// Repeated here because hvdcp_change_state returns early, without clearing these, when the
	// state is already OFF.
	c->time_in_state = 0;
	c->boost_seen = 0;
	c->retry_later = 0;
	c->settle_retry = 0;
	c->abandon = 0;
	c->last_delay = 0;
	c->last_accounting = ktime_get_boottime();
	hvdcp_vote_vmax(c, 0, false);
}

/* Queues the controller work unless the device is going away. Lock held. */
static void hvdcp_queue(struct hvdcp_controller *c)
{
	if (!c->stopping)
		queue_work(c->wq, &c->work);
}

// Averages HVDCP_READINGS samples taken at least 1 ms apart and adds a fixed offset. One failed
// read drops the whole measurement: the result is 0 and the error is returned. The caller holds
// the lock throughout, sleeps included.
static int hvdcp_measure(struct hvdcp_controller *c, int *result)
{
	int i, ret, uV, min = INT_MAX, max = INT_MIN, avg;
	// 64 bits wide because samples of several million uV could overflow an int sum.
	s64 sum = 0;

	for (i = 0; i < HVDCP_READINGS; i++) {
		ret = vexcharge_lib_get_prop_usb_voltage_now(c->chip, &uV);
		if (ret) {
			*result = 0;
			dev_err(c->dev, "Voltage read error: %d", ret);
			return ret;
		}
		usleep_range(1000, 1111);
		sum += uV;
		min = min(min, uV);
		max = max(max, uV);
	}
	avg = div_s64(sum, HVDCP_READINGS);
	*result = avg + HVDCP_READING_OFFSET_UV;
	dev_info(c->dev, "Voltage: avg:%d min:%d max:%d returned (w/ %d meas err):%d (uV)", avg,
		 min, max, 0, *result);
	return 0;
}

/* Whether the USB input is suspended (@suspended) or active; a failed query answers false. */
static bool hvdcp_usbin_is(struct hvdcp_controller *c, bool suspended)
{
	int icl, current_uA, ret;
	bool answer;

	ret = vexcharge_lib_get_charge_param(c->chip, VEXCHARGE_PARAM_USB_ICL, &icl);
	if (ret) {
		dev_err(c->dev, "Could not read PMIC ICL (%d)", ret);
		return false;
	}
	ret = vexcharge_lib_get_prop_usbin_current(c->chip, &current_uA);
	if (ret) {
		dev_err(c->dev, "Could not get USB current (%d)", ret);
		return false;
	}
	// The two questions are not opposites. With a limit of 0 but 50000 uA still flowing, or a
	// nonzero limit and 5000 uA, both answers are false. Callers therefore ask for the condition
	// they want to wait out, and a failed query ends that wait.
	if (suspended)
		answer = icl == 0 && current_uA <= HVDCP_USBIN_IDLE_UA;
	else
		answer = icl != 0 && current_uA > HVDCP_USBIN_IDLE_UA;
	dev_dbg(c->dev, "icl:%d current:%d query:%s", icl, current_uA,
		suspended ? "suspend" : "active");
	return answer;
}

// Looks for boost mode on both sides of the command, since it may start while the command is being
// issued. In that case the command's own result is dropped and -EAGAIN returned, even though the
// command was sent. *delay_out is set before any exit.
static int run_cmd(struct hvdcp_controller *c, enum hvdcp_cmd cmd, int *delay_out)
{
	int ret;

	*delay_out = c->cmd_delay[cmd][c->settle_retry ? 1 : 0];
	dev_info(c->dev, "Running cmd %s", hvdcp_cmd_names[cmd]);
	if (vexcharge_lib_is_boost_en(c->chip)) {
		dev_err(c->dev, "Boost mode en (pre-cmd)\n");
		return -EAGAIN;
	}
	switch (cmd) {
	case HVDCP_CMD_IDLE:
		ret = vexcharge_lib_force_vbus_voltage(c->chip, VEXCHARGE_VBUS_IDLE);
		break;
	case HVDCP_CMD_FORCE_5V:
		ret = vexcharge_lib_force_vbus_voltage(c->chip, VEXCHARGE_VBUS_5V);
		break;
	case HVDCP_CMD_INCREMENT:
		ret = vexcharge_lib_dp_pulse(c->chip);
		break;
	case HVDCP_CMD_DECREMENT:
		ret = vexcharge_lib_dm_pulse(c->chip);
		break;
	default:
		return -EINVAL;
	}
	if (vexcharge_lib_is_boost_en(c->chip)) {
		dev_err(c->dev, "Boost mode en (post-cmd)\n");
		return -EAGAIN;
	}
	return ret;
}

/*
 * Runs @cmd; returns the delay that follows: the command's own on success,
 * 0 after boost mode (seen), else the failure delay in the same state.
 */
static int hvdcp_command(struct hvdcp_controller *c, enum hvdcp_cmd cmd, bool *ok)
{
	int delay, ret = run_cmd(c, cmd, &delay);

	*ok = !ret;
	if (!ret)
		return delay;
	if (ret == -EAGAIN) {
		c->boost_seen = 1;
		// The 0 does not cause a busy loop: the states that issue commands are in
		// hvdcp_boost_diverted_states, so hvdcp_work moves to recovery in the same pass.
		return 0;
	}
	return c->cmd_fail_delay;
}

// Adds up the time spent in the given states over all visits since the counters were last cleared,
// so retries after boost mode use up the same limits.
static u32 hvdcp_time_over(struct hvdcp_controller *c, const u8 *states, int n)
{
	u32 total = 0;
	int i;

	for (i = 0; i < n; i++)
		total += c->time_per_state[states[i]];
	return total;
}

static bool hvdcp_state_in(u32 state, const u8 *states, int n)
{
	int i;

	for (i = 0; i < n; i++)
		if (states[i] == state)
			return true;
	return false;
}

// These states count towards total_limit_ms. Unlike the list below, this one includes
// ABANDON_VIA_5V, so the way back to 5 V is bounded too: with the defaults, leaving negotiation
// just past 60000 ms leaves about 6000 ms for it.
static const u8 hvdcp_forced_states[] = {
	HVDCP_USBIN_SUSPEND_WAIT, HVDCP_ENTER_IDLE_WAIT, HVDCP_NEGOTIATION, HVDCP_SETTLE_MONITOR,
	HVDCP_ABANDON_VIA_5V,
};
static const u8 hvdcp_abandon_states[] = {
	HVDCP_USBIN_SUSPEND_WAIT, HVDCP_ENTER_IDLE_WAIT, HVDCP_NEGOTIATION, HVDCP_SETTLE_MONITOR,
};
// SETTLE_MONITOR is absent, so boost mode does not interrupt settling by itself; a return from
// there to NEGOTIATION with boost_seen set is diverted.
static const u8 hvdcp_boost_diverted_states[] = {
	HVDCP_USBIN_SUSPEND_WAIT, HVDCP_ENTER_IDLE_WAIT, HVDCP_NEGOTIATION, HVDCP_ABANDON_VIA_5V,
};

/* Rounds to the nearest 100000 uV, halves away from zero. */
static int hvdcp_round_vmax(int uV)
{
	int half = HVDCP_VMAX_STEP_UV / 2;

	return (uV >= 0 ? (uV + half) : (uV - half)) / HVDCP_VMAX_STEP_UV * HVDCP_VMAX_STEP_UV;
}

/* One step of the state machine: returns the delay (ms, or HVDCP_NO_DELAY), sets *next. */
static int hvdcp_step(struct hvdcp_controller *c, u32 *next)
{
	u32 total, since;
	int uV, delay, diff;
	bool ok;

	*next = c->state;

	total = hvdcp_time_over(c, hvdcp_forced_states, ARRAY_SIZE(hvdcp_forced_states));
	dev_dbg(c->dev, "Accumulated time (forced abandon): %u", total);
	// Tested before the shorter limit, so a total already past 66000 ms skips the 5 V stage and
	// goes straight to recovery. The state test matters because the counters stay high after these
	// states have been left.
	if (total > c->total_limit_ms &&
	    hvdcp_state_in(c->state, hvdcp_forced_states, ARRAY_SIZE(hvdcp_forced_states))) {
		dev_err(c->dev, "Force abandon!\n");
		c->abandon = 1;
		*next = HVDCP_ABANDON_RECOVERY_USBIN_PREP;
		return 0;
	}
	total = hvdcp_time_over(c, hvdcp_abandon_states, ARRAY_SIZE(hvdcp_abandon_states));
	dev_dbg(c->dev, "Accumulated time (abandon via 5V): %u", total);
	if (total > c->negotiation_limit_ms &&
	    hvdcp_state_in(c->state, hvdcp_abandon_states, ARRAY_SIZE(hvdcp_abandon_states))) {
		dev_err(c->dev, "Abandon via 5V\n");
		c->abandon = 1;
		*next = HVDCP_ABANDON_VIA_5V;
		return 0;
	}

	if (vexcharge_lib_is_boost_en(c->chip))
		c->boost_seen = 1;
	// last_step is set only when a pass ends in the state it began in. If a notifier queues the
	// work early, this returns the rest of the wait: 1000 ms into a 2500 ms delay gives 1500.
	// Repeating the step at once would send pulses too close together.
	if (c->last_step) {
		since = hvdcp_ms_since(c->last_step);
		if (since < c->last_delay) {
			dev_dbg(c->dev, "Need to wait %u ms before handling %s", c->last_delay - since,
				hvdcp_state_name(c->state));
			return c->last_delay - since;
		}
	}

	switch (c->state) {
	case HVDCP_OFF:
		*next = HVDCP_READY;
		return 0;
	case HVDCP_READY:
		// With no delay the machine parks here until enabled_store or a notifier queues the work.
		if (!c->enabled)
			return HVDCP_NO_DELAY;
		hvdcp_vote(c->fake_oln, 0, true);
		*next = HVDCP_USBIN_ACTIVE_WAIT;
		return 0;
	case HVDCP_USBIN_ACTIVE_WAIT:
		// Boost mode must be off and the input not already suspended before this driver suspends
		// it. Old boost flags are cleared below only after that, so each attempt starts fresh.
		if (vexcharge_lib_is_boost_en(c->chip) || hvdcp_usbin_is(c, true))
			return HVDCP_BOOST_WAIT_MS;
		c->boost_seen = 0;
		c->retry_later = 0;
		// A vote of 0 uA suspends the input. If the vote fails the state stays and is tried again
		// after 50 ms.
		if (!hvdcp_vote(c->usb_icl, 0, true))
			*next = HVDCP_USBIN_SUSPEND_WAIT;
		return HVDCP_SHORT_WAIT_MS;
	case HVDCP_USBIN_SUSPEND_WAIT:
		if (hvdcp_usbin_is(c, false))
			return HVDCP_SHORT_WAIT_MS;
		// The baseline is measured before the first idle command and kept over boost retries, so
		// later measurements of a raised voltage cannot replace it. 0 means not measured yet.
		if (!c->baseline_uV) {
			if (hvdcp_measure(c, &uV))
				return HVDCP_SHORT_WAIT_MS;
			c->baseline_uV = uV;
		}
		*next = HVDCP_ENTER_IDLE_WAIT;
		return 0;
	case HVDCP_ENTER_IDLE_WAIT:
		delay = hvdcp_command(c, HVDCP_CMD_IDLE, &ok);
		if (ok)
			*next = HVDCP_NEGOTIATION;
		return delay;
	case HVDCP_NEGOTIATION:
		if (hvdcp_measure(c, &uV))
			return HVDCP_SHORT_WAIT_MS;
		diff = c->target_uV - uV;
		// With the default target of 5500000 uV this accepts 5300001 to 5500000. A reading of
		// 5300000 gets another increment and 5500001 a decrement. After a pulse the state stays
		// the same, so the next pass measures again once the delay is over.
		if (diff >= 0 && diff < HVDCP_WINDOW_UV) {
			*next = HVDCP_SETTLE_MONITOR;
			return HVDCP_SHORT_WAIT_MS;
		}
		return hvdcp_command(c, uV >= c->target_uV ? HVDCP_CMD_DECREMENT : HVDCP_CMD_INCREMENT,
				     &ok);
	case HVDCP_SETTLE_MONITOR:
		if (hvdcp_measure(c, &uV))
			return HVDCP_SHORT_WAIT_MS;
		diff = c->target_uV - uV;
		if (diff >= 0 && diff < HVDCP_SETTLE_WINDOW_UV) {
			int vmax;

			// The voltage must stay inside the window for the whole settle_time, polled every 50
			// ms. Falling out changes state, which zeroes time_in_state, so the 6000 ms start over
			// on the next visit.
			if (c->time_in_state < c->settle_time)
				return HVDCP_SHORT_WAIT_MS;
			vmax = hvdcp_round_vmax(uV);
			hvdcp_vote_vmax(c, vmax, vmax != 0);
			*next = HVDCP_USBIN_RESUME_WAIT;
			return 0;
		}
		if (diff > 0)
			dev_dbg(c->dev, "Delta %d uV larger than pulse!", diff);
		else
			dev_dbg(c->dev, "%u uV over %u uV ceiling!", uV, c->target_uV);
		// Stays set until the next reset and selects the slower command delays from then on.
		c->settle_retry = 1;
		*next = HVDCP_NEGOTIATION;
		return c->settle_retry_delay;
	case HVDCP_ABANDON_RECOVERY_USBIN_PREP:
		if (vexcharge_lib_is_boost_en(c->chip))
			return HVDCP_BOOST_WAIT_MS;
		*next = HVDCP_USBIN_RESUME_WAIT;
		// A failed measurement is treated like a voltage above the target, because resuming the
		// input at an unknown voltage is to be avoided. Rerunning APSD brings the charger's
		// voltage back down.
		if (hvdcp_measure(c, &uV) || uV > c->target_uV) {
			dev_warn(c->dev, "Charger voltage reset via APSD\n");
			vexcharge_lib_rerun_apsd(c->chip);
			// When not abandoning, the work stops with the state already at USBIN_RESUME_WAIT, and
			// a later hvdcp request or boost notification carries it on. When abandoning, the
			// alarm continues after 200 ms.
			return c->abandon ? HVDCP_BOOST_WAIT_MS : HVDCP_NO_DELAY;
		}
		return 0;
	case HVDCP_USBIN_RESUME_WAIT:
		// Replaces the 0 uA vote that suspended the input. For a retry the vote stays enabled at
		// HVDCP_RECOVERY_ICL_UA; when done or abandoned it is withdrawn. Abandon wins if both
		// flags are set.
		if (hvdcp_vote(c->usb_icl, HVDCP_RECOVERY_ICL_UA, !c->abandon && c->retry_later))
			return HVDCP_SHORT_WAIT_MS;
		if (c->abandon) {
			*next = HVDCP_ABANDONED;
		} else if (c->retry_later) {
			*next = HVDCP_USBIN_ACTIVE_WAIT;
			// Returns before the fake_oln vote is dropped, so that vote is held across retries.
			return 0;
		} else {
			*next = HVDCP_DONE;
		}
		hvdcp_vote(c->fake_oln, 0, false);
		return 0;
	case HVDCP_ABANDON_VIA_5V:
		if (hvdcp_measure(c, &uV))
			return HVDCP_SHORT_WAIT_MS;
		// With a baseline of 5000000 uV, a reading of 5100000 sends the 5 V command again and
		// 5099999 counts as back at the baseline. The total limit ends this loop if the voltage
		// does not fall.
		if (uV > c->baseline_uV + HVDCP_BASELINE_SLACK_UV)
			return hvdcp_command(c, HVDCP_CMD_FORCE_5V, &ok);
		*next = HVDCP_USBIN_RESUME_WAIT;
		return 0;
	case HVDCP_DONE:
	case HVDCP_ABANDONED:
	default:
		return HVDCP_NO_DELAY;
	}
}

static void hvdcp_work(struct work_struct *work)
{
	struct hvdcp_controller *c = container_of(work, struct hvdcp_controller, work);
	int delay, present;
	u32 next;

	do {
		dev_dbg(c->dev, "entry");
		dev_dbg(c->dev, "Boost en: %u", vexcharge_lib_is_boost_en(c->chip));
		mutex_lock(&c->lock);
		hvdcp_account(c);
		// A failed presence query is handled as an unplug.
		if (vexcharge_lib_get_prop_usb_present(c->chip, &present) || !present) {
			hvdcp_reset(c);
			mutex_unlock(&c->lock);
			return;
		}

		delay = hvdcp_step(c, &next);
		// Checked after the step, even when the step only returned the rest of a wait, so boost
		// mode cuts such waits short. It tests the chosen state, not the current one, which also
		// stops a move into a diverted state.
		if (c->boost_seen &&
		    hvdcp_state_in(next, hvdcp_boost_diverted_states,
				   ARRAY_SIZE(hvdcp_boost_diverted_states))) {
			c->retry_later = 1;
			next = HVDCP_ABANDON_RECOVERY_USBIN_PREP;
			delay = 0;
		}

		// Must come before hvdcp_change_state, which clears last_step on a real change. last_delay
		// is stored after it for the same reason.
		if (next == c->state)
			c->last_step = ktime_get_boottime();
		hvdcp_change_state(c, next);
		if (delay != HVDCP_NO_DELAY) {
			dev_dbg(c->dev, "Next controller run in %d ms", delay);
			c->last_delay = delay;
			alarm_cancel(&c->alarm);
			// stopping is read under the lock under which hvdcp_remove sets it, so no alarm is
			// armed once removal has released the lock.
			if (delay && !c->stopping)
				alarm_start_relative(&c->alarm, ms_to_ktime(delay));
		}
		mutex_unlock(&c->lock);
	} while (delay == 0 && !READ_ONCE(c->stopping));
}

// Runs in atomic context, where the mutex cannot be taken, so it hands over to the workqueue.
static enum alarmtimer_restart hvdcp_alarm_expired(struct alarm *alarm, ktime_t now)
{
	struct hvdcp_controller *c = container_of(alarm, struct hvdcp_controller, alarm);

	dev_dbg(c->dev, "entry");
	/* Removal sets stopping before it cancels this alarm and then the work. */
	if (!READ_ONCE(c->stopping))
		queue_work(c->wq, &c->work);
	return ALARMTIMER_NORESTART;
}

static int hvdcp_plugin_notify(struct notifier_block *nb, unsigned long event, void *data)
{
	struct hvdcp_controller *c = container_of(nb, struct hvdcp_controller, plugin_nb);

	dev_dbg(c->dev, "%s: %u", "plugin_notify", (unsigned int)event);
	if (event == 0) {
		mutex_lock(&c->lock);
		hvdcp_reset(c);
		mutex_unlock(&c->lock);
	}
	return NOTIFY_OK;
}

static int hvdcp_request_notify(struct notifier_block *nb, unsigned long event, void *data)
{
	struct hvdcp_controller *c = container_of(nb, struct hvdcp_controller, hvdcp_nb);

	dev_dbg(c->dev, "entry");
	mutex_lock(&c->lock);
	// A request in OFF starts a new session with fresh time limits. In a running session it merely
	// queues the work, and finished sessions ignore it until a reset.
	if (c->state == HVDCP_OFF) {
		memset(c->time_per_state, 0, sizeof(c->time_per_state));
		hvdcp_reset(c);
	}
	if (c->state != HVDCP_DONE && c->state != HVDCP_ABANDONED)
		hvdcp_queue(c);
	mutex_unlock(&c->lock);
	return NOTIFY_OK;
}

static int hvdcp_boost_notify(struct notifier_block *nb, unsigned long event, void *data)
{
	struct hvdcp_controller *c = container_of(nb, struct hvdcp_controller, boost_nb);

	dev_dbg(c->dev, "boost: %u", (unsigned int)event);
	mutex_lock(&c->lock);
	if (c->state != HVDCP_OFF && c->state != HVDCP_DONE && c->state != HVDCP_ABANDONED) {
		// Other events do not clear the flag; USBIN_ACTIVE_WAIT does that once boost mode is seen
		// to be off.
		if (event == 1)
			c->boost_seen = 1;
		hvdcp_queue(c);
	}
	mutex_unlock(&c->lock);
	return NOTIFY_OK;
}

static ssize_t enabled_show(struct device *dev, struct device_attribute *attr, char *buf)
{
	struct hvdcp_controller *c = dev_get_drvdata(dev);
	u8 enabled;

	mutex_lock(&c->lock);
	enabled = c->enabled;
	mutex_unlock(&c->lock);
	return sysfs_emit(buf, "%u\n", enabled);
}

static ssize_t enabled_store(struct device *dev, struct device_attribute *attr, const char *buf,
			     size_t count)
{
	struct hvdcp_controller *c = dev_get_drvdata(dev);
	bool enabled;
	int ret = kstrtobool(buf, &enabled);

	if (ret)
		return ret;
	mutex_lock(&c->lock);
	c->enabled = enabled;
	// Only READY waits on this flag. Writing 0 later does not stop a session that has moved on.
	if (c->state == HVDCP_READY)
		hvdcp_queue(c);
	mutex_unlock(&c->lock);
	return count;
}

static ssize_t state_show(struct device *dev, struct device_attribute *attr, char *buf)
{
	struct hvdcp_controller *c = dev_get_drvdata(dev);
	u32 state;

	mutex_lock(&c->lock);
	state = c->state;
	mutex_unlock(&c->lock);
	return sysfs_emit(buf, "%s\n", hvdcp_state_name(state));
}

static DEVICE_ATTR_RW(enabled);
static DEVICE_ATTR_RO(state);

// Returns a supply with a reference the caller must drop with power_supply_put, or NULL if the
// property is missing or no such supply is registered yet.
static struct power_supply *hvdcp_find_supply(struct device *dev, const char *property)
{
	const char *name;

	if (of_property_read_string(dev->of_node, property, &name))
		return NULL;
	return power_supply_get_by_name(name);
}

// Times are in ms. enabled is not set here, so it keeps the 0 from the zeroed allocation and the
// controller waits in READY until sysfs turns it on.
static void hvdcp_set_defaults(struct hvdcp_controller *c)
{
	memcpy(c->cmd_delay, hvdcp_default_cmd_delay, sizeof(c->cmd_delay));
	c->settle_retry_delay = 2500;
	c->cmd_fail_delay = 2500;
	c->settle_time = 6000;
	c->target_uV = 5500000;
	c->negotiation_limit_ms = 60000;
	c->total_limit_ms = 66000;
}

// Stores the block's offset rather than a pointer, so one constant table can serve any controller
// instance.
struct hvdcp_chain {
	int (*reg)(struct vexcharge_chip *chip, struct notifier_block *nb);
	int (*unreg)(struct vexcharge_chip *chip, struct notifier_block *nb);
	size_t nb_offset;
	const char *failure;
};

static const struct hvdcp_chain hvdcp_chains[] = {
	{ vexcharge_shim_plugin_register_notifier, vexcharge_shim_plugin_unregister_notifier,
	  offsetof(struct hvdcp_controller, plugin_nb), "Couldn't register plugin notifier (%d)" },
	{ vexcharge_shim_hvdcp_req_register_notifier, vexcharge_shim_hvdcp_req_unregister_notifier,
	  offsetof(struct hvdcp_controller, hvdcp_nb), "Couldn't register hvdcp notifier (%d)" },
	{ vexcharge_shim_boost_register_notifier, vexcharge_shim_boost_unregister_notifier,
	  offsetof(struct hvdcp_controller, boost_nb), "Couldn't register boost notifier (%d)" },
};

static struct notifier_block *hvdcp_chain_nb(struct hvdcp_controller *c, int i)
{
	return (struct notifier_block *)((char *)c + hvdcp_chains[i].nb_offset);
}

// Unregisters the first count chains in reverse order. Probe passes the index that failed, which
// leaves out the chain that was not registered.
static void hvdcp_unregister_chains(struct hvdcp_controller *c, int count)
{
	while (count-- > 0)
		hvdcp_chains[count].unreg(c->chip, hvdcp_chain_nb(c, count));
}

static int hvdcp_probe(struct platform_device *pdev)
{
	struct device *dev = &pdev->dev;
	struct vtally_election *usb_icl, *fake_oln;
	struct power_supply *pelk, *shim;
	struct hvdcp_controller *c;
	int i, ret;

	usb_icl = vtally_election_get_handle("USB_ICL");
	fake_oln = vtally_election_get_handle("SHIM_FAKE_OLN");
	if (!usb_icl || !fake_oln)
		return -EPROBE_DEFER;

	pelk = hvdcp_find_supply(dev, "vantor,pelk-psy");
	if (!pelk) {
		dev_err(dev, "Could not find pelk's psy\n");
		return -EPROBE_DEFER;
	}
	power_supply_put(pelk);	/* only checked */
	shim = hvdcp_find_supply(dev, "vantor,shim-psy");
	if (!shim) {
		dev_err(dev, "Could not find shim psy\n");
		return -EPROBE_DEFER;
	}

	c = devm_kzalloc(dev, sizeof(*c), GFP_KERNEL);
	if (!c) {
		ret = -ENOMEM;
		goto err_shim;
	}
	c->dev = dev;
	c->shim_psy = shim;
	// The chip belongs to the shim supply, so the reference to shim is held until removal or a
	// failed probe.
	c->chip = power_supply_get_drvdata(shim);
	c->usb_icl = usb_icl;
	c->fake_oln = fake_oln;
	c->wq = alloc_ordered_workqueue("vntr-hvdcp-ctrl", 0);
	if (!c->wq) {
		dev_err(dev, "Could not alloc wq!\n");
		ret = -ENOMEM;
		goto err_shim;
	}
	hvdcp_set_defaults(c);
	mutex_init(&c->lock);
	INIT_WORK(&c->work, hvdcp_work);
	alarm_init(&c->alarm, ALARM_BOOTTIME, hvdcp_alarm_expired);
	c->last_accounting = ktime_get_boottime();
	c->plugin_nb.notifier_call = hvdcp_plugin_notify;
	c->hvdcp_nb.notifier_call = hvdcp_request_notify;
	c->boost_nb.notifier_call = hvdcp_boost_notify;
	platform_set_drvdata(pdev, c);

	mutex_lock(&c->lock);
	hvdcp_reset(c);
	mutex_unlock(&c->lock);

	// Callbacks can arrive as soon as a chain is registered, so the lock, work, alarm and
	// workqueue must be ready before this loop.
	for (i = 0; i < ARRAY_SIZE(hvdcp_chains); i++) {
		ret = hvdcp_chains[i].reg(c->chip, hvdcp_chain_nb(c, i));
		if (ret) {
			dev_err(dev, hvdcp_chains[i].failure, ret);
			hvdcp_unregister_chains(c, i);
			goto err_wq;
		}
	}

	// A failure to create either file is logged but does not fail the probe.
	ret = device_create_file(dev, &dev_attr_enabled);
	if (ret)
		dev_err(dev, "Failed to create %s: %d", "enabled", ret);
	ret = device_create_file(dev, &dev_attr_state);
	if (ret)
		dev_err(dev, "Failed to create %s: %d", "state", ret);
	return 0;

err_wq:
	destroy_workqueue(c->wq);
err_shim:
	power_supply_put(shim);
	return ret;
}

/*
 * Nothing may schedule the work once it is cancelled: files and notifiers go
 * first, then the stopping flag keeps the work from arming the alarm and the
 * alarm from queueing; the shim is released after the last step that uses it.
 */
static int hvdcp_remove(struct platform_device *pdev)
{
	struct hvdcp_controller *c = platform_get_drvdata(pdev);

	device_remove_file(&pdev->dev, &dev_attr_enabled);
	device_remove_file(&pdev->dev, &dev_attr_state);
	hvdcp_unregister_chains(c, ARRAY_SIZE(hvdcp_chains));
	mutex_lock(&c->lock);
	WRITE_ONCE(c->stopping, true);
	mutex_unlock(&c->lock);
	alarm_cancel(&c->alarm);
	cancel_work_sync(&c->work);
	destroy_workqueue(c->wq);
	power_supply_put(c->shim_psy);
	return 0;
}

static int hvdcp_suspend(struct device *dev)
{
	struct hvdcp_controller *c = dev_get_drvdata(dev);

	dev_dbg(dev, "entry");
	// Lets a pass already queued or running finish before the system sleeps. An armed alarm is
	// left in place; being an alarmtimer, it can wake the system when the wait ends, so resume has
	// nothing to restart.
	flush_workqueue(c->wq);
	return 0;
}

static int hvdcp_resume(struct device *dev)
{
	dev_dbg(dev, "entry");
	return 0;
}

static const struct dev_pm_ops hvdcp_pm_ops = {
	.suspend = hvdcp_suspend,
	.resume = hvdcp_resume,
};

static const struct of_device_id hvdcp_of_match[] = {
	{ .compatible = "vantor,vexcharge-hvdcp" },
	{ }
};
MODULE_DEVICE_TABLE(of, hvdcp_of_match);

static struct platform_driver hvdcp_driver = {
	.driver = {
		.name = "vantor-vexcharge-hvdcp",
		.of_match_table = hvdcp_of_match,
		.pm = &hvdcp_pm_ops,
	},
	.probe = hvdcp_probe,
	.remove = hvdcp_remove,
};
module_platform_driver(hvdcp_driver);

MODULE_DESCRIPTION("QZ 3.0 (HVDCP) controller");
MODULE_LICENSE("GPL v2");
