/* SPDX-License-Identifier: GPL-2.0 */
/* Controller data of the HVDCP (high-voltage charging port) controller. */
#ifndef VANTOR_VEXCHARGE_HVDCP_H
#define VANTOR_VEXCHARGE_HVDCP_H

#include <linux/alarmtimer.h>
#include <linux/mutex.h>
#include <linux/notifier.h>
#include <linux/types.h>
#include <linux/workqueue.h>

struct device;
struct power_supply;
struct vexcharge_chip;
struct vtally_election;

enum hvdcp_state {
	HVDCP_OFF,
	HVDCP_READY,
	HVDCP_USBIN_ACTIVE_WAIT,
	HVDCP_USBIN_SUSPEND_WAIT,
	HVDCP_ENTER_IDLE_WAIT,
	HVDCP_NEGOTIATION,
	HVDCP_SETTLE_MONITOR,
	HVDCP_ABANDON_RECOVERY_USBIN_PREP,
	HVDCP_USBIN_RESUME_WAIT,
	HVDCP_DONE,
	HVDCP_ABANDON_VIA_5V,
	HVDCP_ABANDONED,
	HVDCP_STATES,
};

enum hvdcp_cmd {
	HVDCP_CMD_IDLE,
	HVDCP_CMD_FORCE_5V,
	HVDCP_CMD_INCREMENT,
	HVDCP_CMD_DECREMENT,
	HVDCP_CMDS,
};

#define HVDCP_VOTER		"VANTOR_HVDCP_VOTER"
#define HVDCP_NO_DELAY		(-1)	/* do not run again */
#define HVDCP_READINGS		15
#define HVDCP_READING_OFFSET_UV	30000
#define HVDCP_RECOVERY_ICL_UA	100000

struct hvdcp_controller {
	struct mutex lock;
	struct workqueue_struct *wq;
	struct work_struct work;
	struct alarm alarm;
	struct notifier_block plugin_nb;
	struct notifier_block hvdcp_nb;
	struct notifier_block boost_nb;

	u32 state;
	u32 time_in_state;		/* ms */
	ktime_t last_accounting;	/* boot time */
	u32 last_delay;			/* ms */
	ktime_t last_step;		/* of a step that kept the state; 0 after a change */

	u8 boost_seen;
	u8 retry_later;
	u8 settle_retry;
	u8 abandon;

	u32 time_per_state[HVDCP_STATES];	/* ms, over one negotiation */
	u32 baseline_uV;
	u8 enabled;
	bool stopping;			/* removal: nothing is scheduled any more */

	u16 cmd_delay[HVDCP_CMDS][2];	/* ms: normal, after a settle retry */
	u16 settle_retry_delay;
	u16 cmd_fail_delay;
	u16 settle_time;
	u32 target_uV;
	u32 negotiation_limit_ms;
	u32 total_limit_ms;

	struct device *dev;
	struct power_supply *shim_psy;
	struct vexcharge_chip *chip;
	struct vtally_election *usb_icl;
	struct vtally_election *fake_oln;
};

#endif /* VANTOR_VEXCHARGE_HVDCP_H */
