/* SPDX-License-Identifier: GPL-2.0 */
/*
 * Charger block of the PMIC (module zpmx-vexcharge-main): the library calls
 * its client drivers make with the chip handle (the driver data of the
 * charger's power supplies), its notifier chains, and the charger model
 * behind them with the knobs tests turn.
 */
#ifndef VEXCHARGE_H
#define VEXCHARGE_H

#include <linux/mutex.h>
#include <linux/notifier.h>
#include <linux/types.h>

struct device;
struct power_supply;
struct vtally_election;

enum vexcharge_param {
	VEXCHARGE_PARAM_USB_ICL = 0,	/* input current limit, uA */
};

enum vexcharge_vbus {
	VEXCHARGE_VBUS_IDLE = 1,
	VEXCHARGE_VBUS_5V = 2,
};

struct vexcharge_chip;

bool vexcharge_lib_is_boost_en(struct vexcharge_chip *chip);
int vexcharge_lib_get_prop_usb_present(struct vexcharge_chip *chip, int *present);
int vexcharge_lib_get_charge_param(struct vexcharge_chip *chip, enum vexcharge_param param,
				   int *value);
int vexcharge_lib_get_prop_usbin_current(struct vexcharge_chip *chip, int *uA);
int vexcharge_lib_get_prop_usb_voltage_now(struct vexcharge_chip *chip, int *uV);
int vexcharge_lib_force_vbus_voltage(struct vexcharge_chip *chip, u8 mode);
int vexcharge_lib_dp_pulse(struct vexcharge_chip *chip);
int vexcharge_lib_dm_pulse(struct vexcharge_chip *chip);
int vexcharge_lib_rerun_apsd(struct vexcharge_chip *chip);

/* Blocking chains: plug-in (event 0 unplugged, 1 plugged), HVDCP request, boost (0/1). */
int vexcharge_shim_plugin_register_notifier(struct vexcharge_chip *chip, struct notifier_block *nb);
int vexcharge_shim_plugin_unregister_notifier(struct vexcharge_chip *chip,
					      struct notifier_block *nb);
int vexcharge_shim_hvdcp_req_register_notifier(struct vexcharge_chip *chip,
					       struct notifier_block *nb);
int vexcharge_shim_hvdcp_req_unregister_notifier(struct vexcharge_chip *chip,
						 struct notifier_block *nb);
int vexcharge_shim_boost_register_notifier(struct vexcharge_chip *chip, struct notifier_block *nb);
int vexcharge_shim_boost_unregister_notifier(struct vexcharge_chip *chip,
					     struct notifier_block *nb);

/* The charger model. */

enum vexcharge_chain {
	VEXCHARGE_CHAIN_PLUGIN,
	VEXCHARGE_CHAIN_HVDCP_REQ,
	VEXCHARGE_CHAIN_BOOST,
	VEXCHARGE_CHAINS,
};

#define VEXCHARGE_SCRIPT_LEN 32
#define VEXCHARGE_SUSPENDED_UA 5000	/* input current with a limit of 0 */
#define VEXCHARGE_ACTIVE_UA 500000	/* input current otherwise */
#define VEXCHARGE_DEFAULT_ICL_UA 1500000	/* limit while nobody votes */

struct vexcharge_model {
	bool usb_present;
	int present_error;	/* the USB-present query fails with this */
	int icl_error;		/* reading the input current limit fails */
	int idle_uV;		/* after idle, 5 V and APSD */
	int step_uV;		/* per D+ (up) and D- (down) pulse */
	int uV;			/* the port's voltage now */
	bool force_5v_ignored;	/* forcing 5 V changes nothing */
	int script[VEXCHARGE_SCRIPT_LEN];	/* readings given instead of uV, in order */
	unsigned int script_len;
	unsigned int readings;	/* voltage readings so far */
	unsigned int fail_reading;	/* that reading (1-based) fails with read_error */
	int read_error;
	bool boost;
	unsigned int boost_after_cmd;	/* the boost comes on after that command (1-based) */
	unsigned int commands;	/* idle, 5 V and pulse commands so far */
	int cmd_error;		/* commands fail with this */
	int register_error[VEXCHARGE_CHAINS];
	unsigned int apsd_runs;
};

/* A chip that follows the @usb_icl election, behind two power supplies (NULL name: none). */
struct vexcharge_chip *vexcharge_chip_create(struct device *parent, struct vtally_election *usb_icl,
					     const char *pelk_name, const char *shim_name);
void vexcharge_chip_destroy(struct vexcharge_chip *chip);
struct power_supply *vexcharge_chip_supply(struct vexcharge_chip *chip, bool shim);

/* The model's knobs and figures, changed between these two calls. */
struct vexcharge_model *vexcharge_model_lock(struct vexcharge_chip *chip);
void vexcharge_model_unlock(struct vexcharge_chip *chip);

/* Runs a notifier chain as the charger does; returns its result. */
int vexcharge_notify(struct vexcharge_chip *chip, enum vexcharge_chain chain, unsigned long event);

#endif /* VEXCHARGE_H */
