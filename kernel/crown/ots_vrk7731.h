/* SPDX-License-Identifier: GPL-2.0 */
/* Driver data and register map of the vrk7731 crown sensor driver. */
#ifndef OTS_VRK7731_H
#define OTS_VRK7731_H

#include <linux/i2c.h>
#include <linux/input.h>
#include <linux/mutex.h>
#include <linux/regulator/consumer.h>
#include <linux/types.h>
#include <linux/workqueue.h>

/* Names the sensor's register addresses and the values and masks written to or tested in them,
   then the state kept for one device. The supply enum both sizes and indexes the two arrays that
   close the structure. */
#define VRK7731_REG_PRODUCT_ID		0x00
#define VRK7731_REG_ID2			0x01
#define VRK7731_REG_MOTION		0x02
#define VRK7731_REG_DELTA_X		0x03
#define VRK7731_REG_DELTA_Y		0x04
#define VRK7731_REG_OPERATION_MODE	0x05
#define VRK7731_REG_CONFIG		0x06
#define VRK7731_REG_WRITE_PROTECT	0x09
#define VRK7731_REG_0B			0x0B
#define VRK7731_REG_SENSITIVITY		0x0D
#define VRK7731_REG_0E			0x0E
#define VRK7731_REG_DELTA_XY_HIGH	0x12
#define VRK7731_REG_19			0x19
#define VRK7731_REG_2B			0x2B
#define VRK7731_REG_2D			0x2D
#define VRK7731_REG_4B			0x4B
#define VRK7731_REG_7C			0x7C
#define VRK7731_REG_BANK_SELECT		0x7F

#define VRK7731_PRODUCT_ID		0x31
#define VRK7731_MOTION_READY		BIT(7)
/* The three run and sleep levels below are one bit each inside this 0x07 field, so mask before
   comparing: 0xA2 & 0x07 gives 0x02, the first sleep level. */
#define VRK7731_SLEEP_LEVEL_MASK	GENMASK(2, 0)
#define VRK7731_SLEEP_RUN		0x01
#define VRK7731_SLEEP_1			0x02
#define VRK7731_SLEEP_2			0x04
/* The second level (0x18) contains the bit of the first (0x10), so compare the whole masked field;
   testing BIT(4) alone matches both. */
#define VRK7731_MAX_SLEEP_MASK		GENMASK(4, 3)
#define VRK7731_MAX_SLEEP_1		BIT(4)
#define VRK7731_MAX_SLEEP_2		(BIT(4) | BIT(3))
#define VRK7731_OPERATION_ENABLED	0xA0
#define VRK7731_OPERATION_DISABLED	0xBC
#define VRK7731_CONFIG_RESET		0x97
#define VRK7731_CONFIG_POWER_DOWN	BIT(3)
#define VRK7731_UNLOCK			0x5A
#define VRK7731_LOCK			0x00
#define VRK7731_MOTION_OFF_VALUE	0xF0

#define VRK7731_WRITE_ATTEMPTS		4
/* Real time depends on HZ: 12 ms at 250, 30 ms at 100. */
#define VRK7731_WORK_DELAY		3	/* jiffies */

enum vrk7731_display_state {
	VRK7731_DISPLAY_SUSPENDED = 0,
	VRK7731_DISPLAY_ACTIVE = 1,
	VRK7731_DISPLAY_RESUMING = 2,
};

enum vrk7731_supply_id {
	VRK7731_SUPPLY_VLD,
	VRK7731_SUPPLY_VDD,
	VRK7731_SUPPLY_COUNT,
};

struct vrk7731_supply_config {
	u32 active_load;
	u32 sleep_load;
	u32 voltage;
};

struct vrk7731_data {
	struct i2c_client *client;
	struct input_dev *input;

	u32 press_keycode;
	u8 press_enabled;
	u8 inverse_x;
	u8 inverse_y;

	u32 display_state;
	u32 display_on;

	u8 sensitivity;
	u8 current_sensitivity;
	u8 slop;
	u8 slop_used;

	/* Both work items are embedded here, so they must be cancelled and finished before the
	   structure is freed. */
	struct delayed_work motion_work;
	struct delayed_work resume_work;

	struct drm_panel *panel;
	void *notifier_cookie;

	u8 motion_enabled;
	bool input_open;
	bool irq_wake;		/* interrupt wake enabled by this driver */

	struct mutex lock;

	struct regulator_bulk_data supplies[VRK7731_SUPPLY_COUNT];
	struct vrk7731_supply_config supply_config[VRK7731_SUPPLY_COUNT];
};

#endif /* OTS_VRK7731_H */
