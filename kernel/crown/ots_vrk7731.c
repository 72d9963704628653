// SPDX-License-Identifier: GPL-2.0
/*
 * Optical rotary sensor behind the watch crown: motion counts become
 * REL_WHEEL events. While the panel is blank the sensor sleeps at minimum
 * sensitivity and may wake the system; on unblank the configured
 * sensitivity and full reporting come back.
 */
#include <linux/delay.h>
#include <linux/device.h>
#include <linux/i2c.h>
#include <linux/input.h>
#include <linux/interrupt.h>
#include <linux/kernel.h>
#include <linux/ktime.h>
#include <linux/module.h>
#include <linux/mutex.h>
#include <linux/of.h>
#include <linux/pinctrl/consumer.h>
#include <linux/pm.h>
#include <linux/regulator/consumer.h>
#include <linux/sysfs.h>
#include <linux/workqueue.h>
#include <drm/drm_panel.h>

#include "ots_vrk7731.h"
#include "panel_event_notifier.h"

#define VRK7731_NAME "orvatic_vrk7731"

// Indexed by supply number. The same strings serve as regulator names in probe and as the prefix
// of the device tree properties in vrk7731_parse_dt.
static const char *const vrk7731_supply_names[VRK7731_SUPPLY_COUNT] = {
	[VRK7731_SUPPLY_VLD] = "orvatic,vld",
	[VRK7731_SUPPLY_VDD] = "orvatic,vdd",
};

/* Register access: a read is {register} then one byte back; a write {register, value}. */

static int vrk7731_read(struct i2c_client *client, u8 reg)
{
	u8 val;
	struct i2c_msg msgs[] = {
		{ .addr = client->addr, .flags = 0, .len = 1, .buf = &reg },
		{ .addr = client->addr, .flags = I2C_M_RD, .len = 1, .buf = &val },
	};
	// Both messages go in one transfer, so no other transfer on the adapter can come between
	// choosing the register and reading it.
	int ret = i2c_transfer(client->adapter, msgs, ARRAY_SIZE(msgs));

	if (ret != ARRAY_SIZE(msgs)) {
		dev_err(&client->dev, "%s Failed: reading reg 0x%x\n", __func__, reg);
		// A transfer that completed just one of the two messages returns 1, which is no error
		// code, so it is turned into -EIO. Callers get 0 to 255 or a negative errno.
		return ret < 0 ? ret : -EIO;
	}
	return val;
}

static int vrk7731_write(struct i2c_client *client, u8 reg, u8 val)
{
	u8 buf[2] = { reg, val };
	struct i2c_msg msg = { .addr = client->addr, .flags = 0, .len = 2, .buf = buf };
	int ret = i2c_transfer(client->adapter, &msg, 1);

	if (ret != 1) {
		dev_err(&client->dev, "%s Failed: writing to reg 0x%x\n", __func__, reg);
		return ret < 0 ? ret : -EIO;
	}
	return 0;
}

// Writes, reads back and repeats until the value sticks, pausing about 1 ms between attempts. Only
// a mismatch is retried: a failed transfer ends the loop at once. It suits registers that read
// back exactly what was written; for others it would use up its attempts and return -EIO.
static int vrk7731_write_verified(struct i2c_client *client, u8 reg, u8 val)
{
	int attempt, ret;

	for (attempt = 0; attempt < VRK7731_WRITE_ATTEMPTS; attempt++) {
		if (attempt)
			usleep_range(1000, 1001);
		ret = vrk7731_write(client, reg, val);
		if (ret)
			return ret;
		ret = vrk7731_read(client, reg);
		if (ret < 0)
			return -EIO;
		if (ret == val)
			return 0;
	}
	return -EIO;
}

// Run before motion is switched on or off, so that no register is changed when the chip does not
// answer with the expected id.
static int vrk7731_check_product_id(struct i2c_client *client)
{
	int id = vrk7731_read(client, VRK7731_REG_PRODUCT_ID);

	if (id < 0)
		return id;
	return id == VRK7731_PRODUCT_ID ? 0 : -ENODEV;
}

// Write protection has to be lifted first. vrk7731_sensor_init does that through its register
// table, other callers through vrk7731_write_protected.
static int vrk7731_enable_motion(struct vrk7731_data *data)
{
	static const u8 pending[] = { VRK7731_REG_7C, VRK7731_REG_MOTION, VRK7731_REG_DELTA_X,
				      VRK7731_REG_DELTA_Y, VRK7731_REG_DELTA_XY_HIGH };
	struct i2c_client *client = data->client;
	int i, ret;

	ret = vrk7731_check_product_id(client);
	if (ret)
		return ret;
	ret = vrk7731_write_verified(client, VRK7731_REG_7C, 0x82);
	if (ret)
		return ret;
	/* Reading the motion registers drops what is pending. */
	for (i = 0; i < ARRAY_SIZE(pending); i++) {
		ret = vrk7731_read(client, pending[i]);
		if (ret < 0)
			return ret;
	}
	usleep_range(1000, 1001);
	ret = vrk7731_write_verified(client, VRK7731_REG_OPERATION_MODE,
				     VRK7731_OPERATION_ENABLED);
	if (ret)
		return ret;
	// The value was verified by the write above, so just a bus error counts here.
	ret = vrk7731_read(client, VRK7731_REG_OPERATION_MODE);
	return ret < 0 ? ret : 0;
}

// Like its counterpart, it expects write protection to be lifted already. The operation mode is
// written last, once the other registers have been verified.
static int vrk7731_disable_motion(struct vrk7731_data *data, u8 value)
{
	struct i2c_client *client = data->client;
	int ret;

	ret = vrk7731_check_product_id(client);
	if (ret)
		return ret;
	ret = vrk7731_write_verified(client, VRK7731_REG_7C, 0x80);
	if (ret)
		return ret;
	ret = vrk7731_read(client, VRK7731_REG_7C);
	if (ret < 0)
		return ret;
	ret = vrk7731_write_verified(client, VRK7731_REG_0B, value);
	if (ret)
		return ret;
	return vrk7731_write(client, VRK7731_REG_OPERATION_MODE, VRK7731_OPERATION_DISABLED);
}

/* Runs @op between unlocking and locking the write protection; locks on every path. */
static int vrk7731_write_protected(struct vrk7731_data *data,
				   int (*op)(struct vrk7731_data *data))
{
	struct i2c_client *client = data->client;
	int ret, lock_ret;

	// If unlocking fails, op is skipped but locking is still attempted, since the chip may have
	// taken the unlock without confirming it. An error from unlocking or op takes precedence over
	// one from locking.
	ret = vrk7731_write_verified(client, VRK7731_REG_WRITE_PROTECT, VRK7731_UNLOCK);
	if (!ret)
		ret = op(data);
	lock_ret = vrk7731_write_verified(client, VRK7731_REG_WRITE_PROTECT, VRK7731_LOCK);
	return ret ? ret : lock_ret;
}

// Fixes the value argument, because vrk7731_write_protected accepts an op that takes the driver
// data alone.
static int vrk7731_disable_motion_off(struct vrk7731_data *data)
{
	return vrk7731_disable_motion(data, VRK7731_MOTION_OFF_VALUE);
}

static int vrk7731_enable_mot_write_protected(struct vrk7731_data *data)
{
	int ret = vrk7731_write_protected(data, vrk7731_enable_motion);

	if (ret)
		dev_err(&data->client->dev, "[VRK7731] %s: failed to enable sensor", __func__);
	return ret;
}

static int vrk7731_disable_mot_write_protected(struct vrk7731_data *data)
{
	int ret = vrk7731_write_protected(data, vrk7731_disable_motion_off);

	if (ret)
		dev_err(&data->client->dev, "[VRK7731] %s: failed to disable sensor", __func__);
	return ret;
}

// Brings the chip from reset to reporting motion, with the write protection locked again at the
// end. Probe calls it with the lock held, after the supplies are up.
static int vrk7731_sensor_init(struct vrk7731_data *data)
{
	// Order matters: the first entry lifts the write protection for the writes that follow, both
	// in this table and in the optional one.
	static const struct { u8 reg, val; } required[] = {
		{ VRK7731_REG_WRITE_PROTECT, VRK7731_UNLOCK },
		{ VRK7731_REG_SENSITIVITY, 0xFF },
		{ VRK7731_REG_0E, 0x00 },
		{ VRK7731_REG_19, 0x04 },
		{ VRK7731_REG_4B, 0x04 },
	}, optional[] = {
		{ VRK7731_REG_7C, 0x82 },
		{ VRK7731_REG_2B, 0x6D },
		{ VRK7731_REG_2D, 0x00 },
	};
	struct i2c_client *client = data->client;
	int i, id, ret;

	id = vrk7731_read(client, VRK7731_REG_PRODUCT_ID);
	if (id < 0)
		return id;
	if (id != VRK7731_PRODUCT_ID) {
		dev_err(&client->dev, "[VRK7731]: PID mismatch (id = 0x%x)", id);
		return -ENODEV;
	}

	ret = vrk7731_write(client, VRK7731_REG_BANK_SELECT, 0x00);
	if (!ret)
		ret = vrk7731_write(client, VRK7731_REG_CONFIG, VRK7731_CONFIG_RESET);
	if (ret)
		return ret;
	// Gives the chip about 1 ms after the reset before the next register access.
	usleep_range(1000, 1001);

	for (i = 0; i < ARRAY_SIZE(required); i++) {
		ret = vrk7731_write_verified(client, required[i].reg, required[i].val);
		if (ret)
			return ret;
	}
	// Results are dropped, so a register that does not take its value does not fail the probe.
	for (i = 0; i < ARRAY_SIZE(optional); i++)
		vrk7731_write_verified(client, optional[i].reg, optional[i].val);

	ret = vrk7731_enable_motion(data);
	if (ret)
		dev_err(&client->dev, "[VRK7731]: Enable Motion FAIL.");
	// Locks even when enabling motion failed, and keeps that earlier error as the return value.
	vrk7731_write_verified(client, VRK7731_REG_WRITE_PROTECT, VRK7731_LOCK);
	return ret;
}

/* Interrupt wake through one flag, so enables and disables stay balanced. */
static void vrk7731_set_irq_wake(struct vrk7731_data *data, bool on)
{
	int irq = data->client->irq;

	if (data->irq_wake == on || irq <= 0)
		return;
	// Both calls return 0 on success. The flag changes only then, so after a failure the next
	// request for the same state tries again.
	if (on ? enable_irq_wake(irq) : disable_irq_wake(irq))
		return;
	data->irq_wake = on;
}

// Tells the regulators how much current, in microamps, the sensor will draw. It stops at the first
// failure, and supplies handled before that keep their new load.
static int vrk7731_set_loads(struct vrk7731_data *data, bool active)
{
	int i, ret;

	for (i = 0; i < VRK7731_SUPPLY_COUNT; i++) {
		const struct vrk7731_supply_config *cfg = &data->supply_config[i];

		ret = regulator_set_load(data->supplies[i].consumer,
					 active ? cfg->active_load : cfg->sleep_load);
		if (ret) {
			dev_err(&data->client->dev, "[VRK7731]: Failed to set regulator load");
			return ret;
		}
	}
	return 0;
}

// Undoes one regulator_bulk_enable from vrk7731_power_on. Regulator enables are counted, so it
// must run once for one successful power-on.
static void vrk7731_disable_supplies(struct vrk7731_data *data)
{
	if (regulator_disable(data->supplies[VRK7731_SUPPLY_VLD].consumer))
		dev_err(&data->client->dev, "[VRK7731]: Failed to disable vld regulator");
	regulator_disable(data->supplies[VRK7731_SUPPLY_VDD].consumer);
}

// Leaves data->sensitivity, the configured value, alone. The minimum written for sleep therefore
// does not overwrite what the next unblank has to restore. current_sensitivity holds the last
// value sent, and vrk7731_report_motion uses it to choose the slop path.
static void vrk7731_set_sensitivity(struct vrk7731_data *data, u8 sensitivity)
{
	dev_info(&data->client->dev, "[VRK7731] set sensitivity: %d", sensitivity);
	vrk7731_write(data->client, VRK7731_REG_SENSITIVITY, sensitivity);
	data->current_sensitivity = sensitivity;
}

/* Minimum sensitivity, wake-capable, motion off: the sensor while the display is off. */
static void vrk7731_low_sensitivity_sleep(struct vrk7731_data *data)
{
	// The 1 has to match the value vrk7731_report_motion tests for. Clearing slop_used then grants
	// one slop-sized report for this sleep.
	vrk7731_set_sensitivity(data, 1);
	data->slop_used = 0;
	vrk7731_set_irq_wake(data, true);
	vrk7731_disable_mot_write_protected(data);
}

/* Called with the lock held. */
static void vrk7731_complete_resume_locked(struct vrk7731_data *data)
{
	struct device *dev = &data->client->dev;

	if (data->display_state == VRK7731_DISPLAY_ACTIVE) {
		dev_info(dev, "[VRK7731] %s: Already resumed", "vrk7731_complete_resume");
		return;
	}
	// A blank during the delay sets SUSPENDED without cancelling the work, so a late run has to
	// stop here or it would switch motion on behind a dark display.
	if (data->display_state == VRK7731_DISPLAY_SUSPENDED) {
		dev_info(dev, "[VRK7731] %s: Resume aborted", "vrk7731_complete_resume");
		return;
	}
	// Raises the permitted load before the chip is told to run at full reporting.
	if (vrk7731_set_loads(data, true))
		return;
	vrk7731_enable_mot_write_protected(data);
	data->display_state = VRK7731_DISPLAY_ACTIVE;
}

static void vrk7731_complete_resume(struct work_struct *work)
{
	struct vrk7731_data *data = container_of(to_delayed_work(work), struct vrk7731_data,
						 resume_work);

	mutex_lock(&data->lock);
	vrk7731_complete_resume_locked(data);
	mutex_unlock(&data->lock);
}

// Runs under the lock taken by the panel callback. With the input closed just the state is
// recorded, and the next open consults display_on to decide how to start the sensor. With it open,
// the loads drop after the sleep writes have gone out.
static void vrk7731_display_suspend(struct vrk7731_data *data)
{
	struct device *dev = &data->client->dev;

	if (data->display_state == VRK7731_DISPLAY_RESUMING) {
		dev_info(dev, "[VRK7731] %s: Aborting resume", __func__);
	} else if (data->display_state == VRK7731_DISPLAY_SUSPENDED) {
		dev_info(dev, "[VRK7731] %s: Redundant call to suspend", __func__);
	} else if (data->input_open) {
		vrk7731_low_sensitivity_sleep(data);
		vrk7731_set_loads(data, false);
	}
	data->display_state = VRK7731_DISPLAY_SUSPENDED;
	data->display_on = 0;
}

// Unblanking has two stages: sensitivity and wake are restored now, while the loads and motion
// follow from resume_work after a delay. With the input closed the state stays SUSPENDED although
// display_on becomes 1, which orvatic_input_open sorts out.
static void vrk7731_display_resume(struct vrk7731_data *data)
{
	struct device *dev = &data->client->dev;

	if (data->display_state != VRK7731_DISPLAY_SUSPENDED) {
		dev_info(dev, "[VRK7731] %s: Redundant call to resume", __func__);
	} else if (data->input_open) {
		vrk7731_set_sensitivity(data, data->sensitivity);
		vrk7731_set_irq_wake(data, false);
		// Set before queueing, because the work acts on RESUMING alone. Until it has run,
		// vrk7731_motion_work leaves the chip alone too.
		data->display_state = VRK7731_DISPLAY_RESUMING;
		// Queueing returns false when the work is still pending, as after unblank, blank and
		// unblank within the delay. The resume is then completed here, and the pending run later
		// finds ACTIVE and returns.
		if (!queue_delayed_work(system_wq, &data->resume_work, VRK7731_WORK_DELAY)) {
			dev_err(dev, "[VRK7731] %s: Failed to schedule delayed resume", __func__);
			vrk7731_complete_resume_locked(data);
		}
	}
	data->display_on = 1;
}

static void vrk7731_drm_panel_notifier_callback(enum panel_event_notifier_tag tag,
						struct panel_event_notification *notification,
						void *client_data)
{
	struct vrk7731_data *data = client_data;

	if (!notification || !data)
		return;

	// Serialises panel events with the works, sysfs, and input open and close, which share the
	// display state and the bus sequences.
	mutex_lock(&data->lock);
	switch (notification->type) {
	case PANEL_EVENT_NOTIFICATION_POWER_OFF:
	case PANEL_EVENT_NOTIFICATION_LP:
		// Blanking acts on the early notice and unblanking on the one that is not early, so a
		// transition announced in both phases is handled once.
		if (notification->early)
			vrk7731_display_suspend(data);
		break;
	case PANEL_EVENT_NOTIFICATION_POWER_ON:
		if (!notification->early)
			vrk7731_display_resume(data);
		break;
	default:
		break;
	}
	mutex_unlock(&data->lock);
}

// The input core calls this for the first user and the close handler after the last, so input_open
// can be a plain flag instead of a count.
static int orvatic_input_open(struct input_dev *input)
{
	struct vrk7731_data *data = input_get_drvdata(input);

	mutex_lock(&data->lock);
	data->input_open = true;
	if (data->display_on) {
		vrk7731_set_sensitivity(data, data->sensitivity);
		vrk7731_enable_mot_write_protected(data);
		data->motion_enabled = 1;
		/* An unblank while closed left the state suspended; the display is on. */
		if (data->display_state == VRK7731_DISPLAY_SUSPENDED)
			data->display_state = VRK7731_DISPLAY_ACTIVE;
	} else {
		// Opened behind a dark display, the sensor goes straight to its sleep setup, and a later
		// unblank brings it to full reporting.
		vrk7731_low_sensitivity_sleep(data);
		data->motion_enabled = 0;
	}
	mutex_unlock(&data->lock);
	return 0;
}

static void orvatic_input_close(struct input_dev *input)
{
	struct vrk7731_data *data = input_get_drvdata(input);

	dev_info(&data->client->dev, "[VRK7731]: disabling wake on irq %d", data->client->irq);
	mutex_lock(&data->lock);
	if (data->motion_enabled) {
		vrk7731_disable_mot_write_protected(data);
		data->motion_enabled = 0;
	}
	vrk7731_set_irq_wake(data, false);
	// From here on panel events change just the recorded state and send nothing to the chip.
	data->input_open = false;
	mutex_unlock(&data->lock);
}

/* Sign-extends the 12-bit delta whose bits 11-8 are @high and 7-0 @low. */
static s16 vrk7731_delta(u8 high, u8 low)
{
	// For example high 0x0F and low 0xFE form 0xFFE, which is -2, while 0x07 and 0xFF form 2047.
	// The range is -2048 to 2047, so the result fits s16 and can be negated without overflow.
	return sign_extend32(((u32)(high & 0x0F) << 8) | low, 11);
}

/* Returns the distance moved along X (0 when no motion is ready), or a negative errno. */
static int vrk7731_read_motion(struct vrk7731_data *data, s16 *distance)
{
	struct i2c_client *client = data->client;
	int status, dx, dy, high;
	s16 x;

	*distance = 0;
	status = vrk7731_read(client, VRK7731_REG_MOTION);
	if (status < 0)
		return status;
	// Returning 0 with a zero distance means there is nothing to report, so callers have to look
	// at both the result and the distance.
	if (!(status & VRK7731_MOTION_READY))
		return 0;
	dx = vrk7731_read(client, VRK7731_REG_DELTA_X);
	if (dx < 0)
		return dx;
	dy = vrk7731_read(client, VRK7731_REG_DELTA_Y);
	if (dy < 0)
		return dy;
	high = vrk7731_read(client, VRK7731_REG_DELTA_XY_HIGH);
	if (high < 0)
		return high;
	// One register holds the top bits of both axes, X in bits 7-4 and Y in bits 3-0. A value of
	// 0xF0 with dx 0xFE gives -2 for X, or 2 when inverse_x is set.
	x = vrk7731_delta(high >> 4, dx);
	/* Y is decoded by the chip's layout but the crown only turns about X. */
	(void)vrk7731_delta(high, dy);
	*distance = data->inverse_x ? -x : x;
	return 0;
}

static void vrk7731_report_motion(struct vrk7731_data *data, s16 distance)
{
	int value = distance;

	// The first report at minimum sensitivity is replaced by the slop, keeping its direction. With
	// the default slop of 13, a distance of -3 is reported as -13 and the next -3 as -3. The
	// caller filters out zero, so the direction is defined.
	if (data->current_sensitivity == 1 && !data->slop_used) {
		value = distance < 0 ? -(int)data->slop : data->slop;
		data->slop_used = 1;
	}
	input_set_timestamp(data->input, ktime_get());
	input_report_rel(data->input, REL_WHEEL, value);
	dev_dbg(&data->client->dev, "[VRK7731] WHEEL distance : %d", value);
	input_sync(data->input);
}

static void vrk7731_motion_work(struct work_struct *work)
{
	struct vrk7731_data *data = container_of(to_delayed_work(work), struct vrk7731_data,
						 motion_work);
	s16 distance;

	mutex_lock(&data->lock);
	// Motion is not read while a resume is in progress. The interrupt is level-triggered, so if
	// the chip still holds the line low it fires again once the line is re-enabled below.
	if (data->display_state == VRK7731_DISPLAY_RESUMING) {
		dev_info(&data->client->dev,
			 "[VRK7731] %s: work handler run before resume complete", __func__);
	} else if (!vrk7731_read_motion(data, &distance) && distance) {
		vrk7731_report_motion(data, distance);
	}
	mutex_unlock(&data->lock);
	/* Every path re-enables the line the interrupt thread disabled. */
	enable_irq(data->client->irq);
}

static irqreturn_t vrk7731_irq(int irq, void *dev_id)
{
	struct vrk7731_data *data = dev_id;

	// The nosync form is required, because disable_irq would wait for this very handler to finish.
	// The line stays off until the work has read the motion; otherwise the low level would keep
	// interrupting.
	disable_irq_nosync(irq);
	// Disables nest, so a path that queues nothing must undo its own. Exactly one is then left for
	// the work to release.
	if (delayed_work_pending(&data->motion_work)) {
		dev_info(&data->client->dev, "%s:queue_work pending.", __func__);
		enable_irq(irq);	/* the pending work re-enables it once */
	} else if (!queue_delayed_work(system_wq, &data->motion_work, VRK7731_WORK_DELAY)) {
		dev_err(&data->client->dev, "%s:queue_work fail.", __func__);
		enable_irq(irq);
	}
	return IRQ_HANDLED;
}

/* sysfs */

static struct vrk7731_data *vrk7731_from_dev(struct device *dev)
{
	return i2c_get_clientdata(to_i2c_client(dev));
}

/* Max sleep level from register 0x05: 1 for 10, 2 for 11, else 0 (none). */
static int vrk7731_max_sleep_level(int mode)
{
	switch (mode & VRK7731_MAX_SLEEP_MASK) {
	case VRK7731_MAX_SLEEP_1:
		return 1;
	case VRK7731_MAX_SLEEP_2:
		return 2;
	default:
		return 0;
	}
}

/* Reads one register under the lock. */
static int vrk7731_locked_read(struct vrk7731_data *data, u8 reg)
{
	int ret;

	mutex_lock(&data->lock);
	ret = vrk7731_read(data->client, reg);
	mutex_unlock(&data->lock);
	return ret;
}

static ssize_t crown_sensitivity_show(struct device *dev, struct device_attribute *attr,
				      char *buf)
{
	// Reads the chip, not the stored setting, so during display-off sleep this shows the minimum
	// and not the configured value.
	int val = vrk7731_locked_read(vrk7731_from_dev(dev), VRK7731_REG_SENSITIVITY);

	return val < 0 ? val : sysfs_emit(buf, "0x%2x\n", val);
}

static ssize_t crown_sensitivity_store(struct device *dev, struct device_attribute *attr,
				       const char *buf, size_t count)
{
	struct vrk7731_data *data = vrk7731_from_dev(dev);
	u8 val;
	// Base 0 accepts decimal, 0x hex and leading-zero octal, so 32 and 0x20 are the same. 256 does
	// not fit a u8 and is refused with -ERANGE.
	int ret = kstrtou8(buf, 0, &val);

	if (ret)
		return ret;
	mutex_lock(&data->lock);
	// Stored as well as sent, so that the next open or unblank with the input open restores this
	// value.
	data->sensitivity = val;
	vrk7731_set_sensitivity(data, val);
	mutex_unlock(&data->lock);
	return count;
}

static ssize_t id_show(struct device *dev, struct device_attribute *attr, char *buf)
{
	struct vrk7731_data *data = vrk7731_from_dev(dev);
	int id, id2;

	mutex_lock(&data->lock);
	id = vrk7731_read(data->client, VRK7731_REG_PRODUCT_ID);
	// If the first read fails its error is carried into id2, so the single check below covers both
	// reads.
	id2 = id < 0 ? id : vrk7731_read(data->client, VRK7731_REG_ID2);
	mutex_unlock(&data->lock);
	if (id2 < 0)
		return id2;
	return sysfs_emit(buf, "0x%2x 0x%2x\n", id, id2);
}

static ssize_t max_sleep_level_show(struct device *dev, struct device_attribute *attr,
				    char *buf)
{
	int mode = vrk7731_locked_read(vrk7731_from_dev(dev), VRK7731_REG_OPERATION_MODE);

	return mode < 0 ? mode : sysfs_emit(buf, "%d\n", vrk7731_max_sleep_level(mode));
}

static ssize_t max_sleep_level_store(struct device *dev, struct device_attribute *attr,
				     const char *buf, size_t count)
{
	struct vrk7731_data *data = vrk7731_from_dev(dev);
	u8 level;
	int mode, ret = kstrtou8(buf, 0, &level);

	if (ret)
		return ret;
	mutex_lock(&data->lock);
	mode = vrk7731_read(data->client, VRK7731_REG_OPERATION_MODE);
	if (mode >= 0) {
		// Changes the two-level limit and writes the other bits back as read, which is why the
		// read and the write share one lock hold. A level other than 1 or 2 leaves the field
		// cleared, meaning none.
		mode &= ~VRK7731_MAX_SLEEP_MASK;
		if (level == 2)
			mode |= VRK7731_MAX_SLEEP_2;
		else if (level == 1)
			mode |= VRK7731_MAX_SLEEP_1;
		// From here mode holds the write's result, 0 or a negative errno, so one test at the end
		// covers both transfers.
		mode = vrk7731_write(data->client, VRK7731_REG_OPERATION_MODE, mode);
	}
	mutex_unlock(&data->lock);
	return mode < 0 ? mode : count;
}

static ssize_t sleep_level_store(struct device *dev, struct device_attribute *attr,
				 const char *buf, size_t count)
{
	struct vrk7731_data *data = vrk7731_from_dev(dev);
	u8 level;
	int mode, max, ret = kstrtou8(buf, 0, &level);

	if (ret)
		return ret;
	mutex_lock(&data->lock);
	mode = vrk7731_read(data->client, VRK7731_REG_OPERATION_MODE);
	if (mode >= 0) {
		// The limit set through max_sleep_level decides which levels are taken. With a limit of 1,
		// a request for 2 matches no branch: the register is written back unchanged and the store
		// still returns count. Level 0 needs no limit.
		max = vrk7731_max_sleep_level(mode);
		if (level == 0)
			mode = (mode & ~VRK7731_SLEEP_LEVEL_MASK) | VRK7731_SLEEP_RUN;
		else if (level == 1 && max != 0)
			mode = (mode & ~VRK7731_SLEEP_LEVEL_MASK) | VRK7731_SLEEP_1;
		else if (level == 2 && max == 2)
			mode = (mode & ~VRK7731_SLEEP_LEVEL_MASK) | VRK7731_SLEEP_2;
		mode = vrk7731_write(data->client, VRK7731_REG_OPERATION_MODE, mode);
	}
	mutex_unlock(&data->lock);
	return mode < 0 ? mode : count;
}

static ssize_t pd_show(struct device *dev, struct device_attribute *attr, char *buf)
{
	int cfg = vrk7731_locked_read(vrk7731_from_dev(dev), VRK7731_REG_CONFIG);

	return cfg < 0 ? cfg : sysfs_emit(buf, "0x%x\n", !!(cfg & VRK7731_CONFIG_POWER_DOWN));
}

static ssize_t pd_store(struct device *dev, struct device_attribute *attr, const char *buf,
			size_t count)
{
	struct vrk7731_data *data = vrk7731_from_dev(dev);
	u8 down;
	int cfg, ret = kstrtou8(buf, 0, &down);

	if (ret) {
		dev_warn(dev, "failed to parse sysfs arg: '%s'\n", buf);
		return ret;
	}
	mutex_lock(&data->lock);
	// The load goes up before the chip is powered up and comes down only after the power-down
	// write succeeded, so the chip does not run on the sleep load in between.
	if (!down)
		vrk7731_set_loads(data, true);
	cfg = vrk7731_read(data->client, VRK7731_REG_CONFIG);
	if (cfg >= 0) {
		if (down)
			cfg |= VRK7731_CONFIG_POWER_DOWN;
		else
			cfg &= ~VRK7731_CONFIG_POWER_DOWN;
		cfg = vrk7731_write(data->client, VRK7731_REG_CONFIG, cfg);
	}
	if (down && cfg >= 0)
		vrk7731_set_loads(data, false);
	mutex_unlock(&data->lock);
	return cfg < 0 ? cfg : count;
}

static ssize_t slop_show(struct device *dev, struct device_attribute *attr, char *buf)
{
	struct vrk7731_data *data = vrk7731_from_dev(dev);
	u8 slop;

	mutex_lock(&data->lock);
	slop = data->slop;
	mutex_unlock(&data->lock);
	return sysfs_emit(buf, "0x%2x\n", slop);
}

static ssize_t slop_store(struct device *dev, struct device_attribute *attr, const char *buf,
			  size_t count)
{
	struct vrk7731_data *data = vrk7731_from_dev(dev);
	u8 slop;
	int ret = kstrtou8(buf, 0, &slop);

	if (ret)
		return ret;
	mutex_lock(&data->lock);
	// Used by the next slop-sized report; one that has already gone out is not repeated. A slop of
	// 0 makes that report carry 0.
	data->slop = slop;
	mutex_unlock(&data->lock);
	return count;
}

static DEVICE_ATTR(crown_sensitivity, 0664, crown_sensitivity_show, crown_sensitivity_store);
static DEVICE_ATTR_RO(id);
static DEVICE_ATTR(max_sleep_level, 0664, max_sleep_level_show, max_sleep_level_store);
// Write-only: there is no show function, and the mode grants no read permission.
static DEVICE_ATTR(sleep_level, 0220, NULL, sleep_level_store);
static DEVICE_ATTR(pd, 0664, pd_show, pd_store);
static DEVICE_ATTR(slop, 0664, slop_show, slop_store);

// An attribute appears in sysfs only if it is listed here, and the NULL entry has to stay last.
static struct attribute *vrk7731_attrs[] = {
	&dev_attr_crown_sensitivity.attr,
	&dev_attr_id.attr,
	&dev_attr_max_sleep_level.attr,
	&dev_attr_sleep_level.attr,
	&dev_attr_pd.attr,
	&dev_attr_slop.attr,
	NULL,
};

static const struct attribute_group vrk7731_attr_group = {
	.attrs = vrk7731_attrs,
};

/* Device tree */

static int vrk7731_parse_dt(struct device *dev, struct vrk7731_data *data)
{
	struct device_node *np = dev->of_node;
	char name[64];
	int i, ret;

	data->inverse_x = of_property_read_bool(np, "orvatic,inverse-x");
	data->inverse_y = of_property_read_bool(np, "orvatic,inverse-y");
	data->press_enabled = of_property_read_bool(np, "orvatic,press-enabled");
	// The key code is mandatory when presses are enabled and is not looked up otherwise.
	if (data->press_enabled) {
		ret = of_property_read_u32(np, "orvatic,press-keycode", &data->press_keycode);
		if (ret) {
			dev_err(dev, "Unable to parse press-keycode\n");
			return ret;
		}
	}

	for (i = 0; i < VRK7731_SUPPLY_COUNT; i++) {
		struct vrk7731_supply_config *cfg = &data->supply_config[i];
		// Paired by position with values below, so both arrays must keep the same order. Every
		// supply needs all three properties, and the first one missing fails the probe.
		static const char *const formats[] = {
			"%s-active-load", "%s-sleep-load", "%s-voltage"
		};
		u32 *values[] = { &cfg->active_load, &cfg->sleep_load, &cfg->voltage };
		int j;

		for (j = 0; j < ARRAY_SIZE(formats); j++) {
			snprintf(name, sizeof(name), formats[j], vrk7731_supply_names[i]);
			ret = of_property_read_u32(np, name, values[j]);
			if (ret) {
				dev_err(dev, "Unable to parse %s\n", name);
				return ret;
			}
		}
	}
	return 0;
}

/*
 * Finds the first of the "display-panels" that is a registered DRM panel and
 * registers for its events. No "display-panels" at all: no notifier.
 */
static int vrk7731_register_panel_notifier(struct vrk7731_data *data)
{
	struct device *dev = &data->client->dev;
	struct device_node *np = dev->of_node;
	// Starts as an error so that the check after the loop also works when no phandle could be
	// resolved.
	struct drm_panel *panel = ERR_PTR(-ENODEV);
	void *cookie;
	int i, count;

	count = of_count_phandle_with_args(np, "display-panels", NULL);
	// Without a panel the state set by probe stays in force: the display counts as on.
	if (count <= 0)
		return 0;

	for (i = 0; i < count; i++) {
		struct device_node *node = of_parse_phandle(np, "display-panels", i);

		if (!node)
			continue;
		panel = of_drm_find_panel(node);
		// The node is needed just for the lookup, so its reference is dropped whether or not a
		// panel was found.
		of_node_put(node);
		if (!IS_ERR(panel))
			break;
	}
	// Holds the error of the last lookup. -EPROBE_DEFER passes without a message, as the panel may
	// register later and probe is then retried.
	if (IS_ERR(panel)) {
		if (PTR_ERR(panel) != -EPROBE_DEFER)
			dev_err(dev, "failed to find active panel, rc=%ld", PTR_ERR(panel));
		return PTR_ERR(panel);
	}

	data->panel = panel;
	cookie = panel_event_notifier_register(PANEL_EVENT_NOTIFICATION_PRIMARY,
					       PANEL_EVENT_NOTIFIER_CLIENT_PRIMARY, panel,
					       vrk7731_drm_panel_notifier_callback, data);
	if (IS_ERR(cookie)) {
		dev_err(dev, "failed to register panel event notifier, rc=%ld", PTR_ERR(cookie));
		return PTR_ERR(cookie);
	}
	data->notifier_cookie = cookie;
	return 0;
}

static void vrk7731_unregister_panel_notifier(struct vrk7731_data *data)
{
	// The cookie is NULL when no panel was configured. Clearing it afterwards turns a second call
	// into a no-op.
	if (data->notifier_cookie)
		panel_event_notifier_unregister(data->notifier_cookie);
	data->notifier_cookie = NULL;
}

static int vrk7731_setup_input(struct vrk7731_data *data)
{
	struct device *dev = &data->client->dev;
	struct input_dev *input = devm_input_allocate_device(dev);
	int ret;

	if (!input) {
		dev_err(dev, "Failed to alloc input device\n");
		return -ENOMEM;
	}
	input->name = VRK7731_NAME;
	input->phys = "input/rotary";
	input->id.bustype = BUS_I2C;
	input->dev.parent = dev;
	input->open = orvatic_input_open;
	input->close = orvatic_input_close;
	input_set_capability(input, EV_REL, REL_WHEEL);
	if (data->press_enabled)
		input_set_capability(input, EV_KEY, data->press_keycode);
	// Has to be set before registration, since the device can be opened as soon as it is
	// registered and the open handler fetches the driver data from here.
	input_set_drvdata(input, data);
	data->input = input;

	ret = input_register_device(input);
	if (ret)
		dev_err(dev, "Failed to register input device\n");
	return ret;
}

// On failure the supplies are left disabled, because regulator_bulk_enable undoes its own partial
// work. Probe can therefore skip vrk7731_disable_supplies in that case.
static int vrk7731_power_on(struct vrk7731_data *data)
{
	struct device *dev = &data->client->dev;
	int ret;

	ret = pinctrl_select_default_state(dev);
	if (ret) {
		dev_err(dev, "Could not set pin to active state %d\n", ret);
		return ret;
	}
	ret = vrk7731_set_loads(data, true);
	if (ret)
		return ret;
	ret = regulator_bulk_enable(VRK7731_SUPPLY_COUNT, data->supplies);
	if (ret) {
		dev_err(dev, "[VRK7731]: Failed to enable regulators");
		return ret;
	}
	// Gives the chip about 20 ms after power-up before the first register access.
	usleep_range(20000, 20001);
	return 0;
}

static int vrk7731_i2c_probe(struct i2c_client *client)
{
	struct device *dev = &client->dev;
	struct vrk7731_data *data;
	int i, ret;

	data = devm_kzalloc(dev, sizeof(*data), GFP_KERNEL);
	if (!data)
		return -ENOMEM;
	data->client = client;
	mutex_init(&data->lock);
	// Probe assumes a lit display, so an open without any panel event goes straight to full
	// reporting. These fields, the lock and the works must be ready before the input device is
	// registered.
	data->display_state = VRK7731_DISPLAY_ACTIVE;
	data->display_on = 1;
	data->sensitivity = 0xFF;
	data->current_sensitivity = 0xFF;
	data->slop = 0x0D;
	INIT_DELAYED_WORK(&data->motion_work, vrk7731_motion_work);
	INIT_DELAYED_WORK(&data->resume_work, vrk7731_complete_resume);
	i2c_set_clientdata(client, data);

	ret = vrk7731_parse_dt(dev, data);
	if (ret) {
		dev_err(dev, "DT parsing failed, errno:%d\n", ret);
		return ret;
	}

	for (i = 0; i < VRK7731_SUPPLY_COUNT; i++)
		data->supplies[i].supply = vrk7731_supply_names[i];
	ret = devm_regulator_bulk_get(dev, VRK7731_SUPPLY_COUNT, data->supplies);
	if (ret) {
		dev_err(dev, "Failed to get supplies, ret=%d\n", ret);
		return ret;
	}
	for (i = 0; i < VRK7731_SUPPLY_COUNT; i++) {
		u32 uv = data->supply_config[i].voltage;

		// Minimum and maximum are the same, which asks for exactly this voltage in microvolts.
		ret = regulator_set_voltage(data->supplies[i].consumer, uv, uv);
		if (ret) {
			dev_err(dev, "Failed to set %s voltage, ret=%d\n",
				vrk7731_supply_names[i], ret);
			return ret;
		}
	}

	ret = vrk7731_setup_input(data);
	if (ret)
		return ret;

	ret = vrk7731_power_on(data);
	if (ret)
		goto err_input;

	// The input device is already registered, so an open may run at the same time. The lock keeps
	// its register writes out of the middle of the init sequence.
	mutex_lock(&data->lock);
	ret = vrk7731_sensor_init(data);
	mutex_unlock(&data->lock);
	if (ret) {
		dev_err(dev, "Failed to initialize sensor %d\n", -ENODEV);
		ret = -ENODEV;
		goto err_power;
	}

	ret = vrk7731_register_panel_notifier(data);
	if (ret) {
		if (ret != -EPROBE_DEFER)
			dev_err(dev, "register panel_notifier failed, errno:%d\n", ret);
		goto err_power;
	}

	dev_info(dev, "[VRK7731]: Probe Enable Irq. ");
	// Without a primary handler IRQF_ONESHOT is required: it keeps the low line masked until the
	// thread has run, and the thread's own disable then holds it off until the work is done.
	ret = devm_request_threaded_irq(dev, client->irq, NULL, vrk7731_irq,
					IRQF_TRIGGER_LOW | IRQF_ONESHOT, "orvatic_vrk7731_irq", data);
	if (ret) {
		dev_err(dev, "Req irq %d failed, errno:%d\n", client->irq, ret);
		goto err_notifier;
	}

	ret = sysfs_create_group(&dev->kobj, &vrk7731_attr_group);
	if (ret) {
		dev_err(dev, "Failed to create sysfs group, errno:%d\n", ret);
		// The managed interrupt is freed only after probe has returned, so it is turned off here.
		// Otherwise it could queue motion_work again after the cancel below.
		disable_irq(client->irq);
		goto err_notifier;
	}
	return 0;

// The labels undo the steps in stages, so a failure jumps to the one matching the last step that
// succeeded.
err_notifier:
	vrk7731_unregister_panel_notifier(data);
err_power:
	// Panel events or an interrupt may have queued either work before the failure, and both talk
	// to the chip, so they stop before its supplies go off.
	cancel_delayed_work_sync(&data->motion_work);
	cancel_delayed_work_sync(&data->resume_work);
	vrk7731_disable_supplies(data);
err_input:
	input_unregister_device(data->input);
	return ret;
}

/*
 * Teardown keeps the chip powered until the input device (whose close talks
 * to it) is gone, and stops the works only once nothing can queue them.
 */
static void vrk7731_i2c_remove(struct i2c_client *client)
{
	struct vrk7731_data *data = i2c_get_clientdata(client);

	sysfs_remove_group(&client->dev.kobj, &vrk7731_attr_group);
	vrk7731_unregister_panel_notifier(data);
	input_unregister_device(data->input);
	// Waits for a running interrupt thread, so no new motion_work is queued afterwards. A work
	// still running may call enable_irq, but that releases just the thread's own disable, and the
	// line stays off.
	disable_irq(client->irq);
	cancel_delayed_work_sync(&data->motion_work);
	cancel_delayed_work_sync(&data->resume_work);
	vrk7731_disable_supplies(data);
}

/* System suspend blocks every sensor access from late suspend to early resume. */
static int vrk7731_pm_suspend_late(struct device *dev)
{
	struct vrk7731_data *data = dev_get_drvdata(dev);

	// Returns with the mutex held. If an interrupt queues motion_work meanwhile, the work waits
	// for vrk7731_pm_resume_early, and its line stays disabled until the motion has been read.
	mutex_lock(&data->lock);
	return 0;
}

static int vrk7731_pm_resume_early(struct device *dev)
{
	struct vrk7731_data *data = dev_get_drvdata(dev);

	mutex_unlock(&data->lock);
	return 0;
}

// The two callbacks belong together: one without the other would leave the mutex held for good or
// unlock one that was not taken.
static const struct dev_pm_ops vrk7731_pm_ops = {
	.suspend_late = vrk7731_pm_suspend_late,
	.resume_early = vrk7731_pm_resume_early,
};

static const struct i2c_device_id vrk7731_i2c_ids[] = {
	{ VRK7731_NAME, 0 },
	{ }
};
MODULE_DEVICE_TABLE(i2c, vrk7731_i2c_ids);

static const struct of_device_id vrk7731_of_match[] = {
	{ .compatible = "orvatic,vrk7731" },
	{ }
};

static struct i2c_driver vrk7731_i2c_driver = {
	.driver = {
		.name = VRK7731_NAME,
		.of_match_table = vrk7731_of_match,
		.pm = &vrk7731_pm_ops,
	},
	.probe_new = vrk7731_i2c_probe,
	.remove = vrk7731_i2c_remove,
	.id_table = vrk7731_i2c_ids,
};
module_i2c_driver(vrk7731_i2c_driver);

MODULE_DESCRIPTION("orvatic vrk7731 driver");
MODULE_LICENSE("GPL");
