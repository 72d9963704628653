// SPDX-License-Identifier: GPL-2.0
/*
 * Charger block of the PMIC: library calls and notifier chains over a model
 * of the port. The input current follows the USB_ICL election (a limit of 0
 * suspends the input); the voltage idles at 5 V and moves by one step per
 * D+ or D- pulse. Calls sleep: none may come from interrupt context.
 */
#include <linux/bug.h>
#include <linux/err.h>
#include <linux/hardirq.h>
#include <linux/irqflags.h>
#include <linux/module.h>
#include <linux/power_supply.h>
#include <linux/slab.h>

#include "vexcharge.h"
#include "vtally.h"

struct vexcharge_chip {
	struct mutex lock;
	struct vexcharge_model model;
	struct vtally_election *usb_icl;
	struct blocking_notifier_head chains[VEXCHARGE_CHAINS];
	struct power_supply_desc desc[2];
	struct power_supply *supplies[2];
};

static void vexcharge_enter(struct vexcharge_chip *chip)
{
	WARN_ON(in_interrupt() || irqs_disabled());
	mutex_lock(&chip->lock);
}

bool vexcharge_lib_is_boost_en(struct vexcharge_chip *chip)
{
	bool boost;

	vexcharge_enter(chip);
	boost = chip->model.boost;
	mutex_unlock(&chip->lock);
	return boost;
}
EXPORT_SYMBOL_GPL(vexcharge_lib_is_boost_en);

int vexcharge_lib_get_prop_usb_present(struct vexcharge_chip *chip, int *present)
{
	int ret;

	vexcharge_enter(chip);
	ret = chip->model.present_error;
	if (!ret)
		*present = chip->model.usb_present;
	mutex_unlock(&chip->lock);
	return ret;
}
EXPORT_SYMBOL_GPL(vexcharge_lib_get_prop_usb_present);

static int vexcharge_icl(struct vexcharge_chip *chip)
{
	int icl;

	if (!chip->model.usb_present)
		return 0;
	if (!chip->usb_icl || vtally_election_result(chip->usb_icl, &icl))
		icl = VEXCHARGE_DEFAULT_ICL_UA;
	return icl;
}

int vexcharge_lib_get_charge_param(struct vexcharge_chip *chip, enum vexcharge_param param,
				   int *value)
{
	int ret = -EINVAL;

	vexcharge_enter(chip);
	if (param == VEXCHARGE_PARAM_USB_ICL) {
		ret = chip->model.icl_error;
		if (!ret)
			*value = vexcharge_icl(chip);
	}
	mutex_unlock(&chip->lock);
	return ret;
}
EXPORT_SYMBOL_GPL(vexcharge_lib_get_charge_param);

int vexcharge_lib_get_prop_usbin_current(struct vexcharge_chip *chip, int *uA)
{
	int icl;

	vexcharge_enter(chip);
	icl = vexcharge_icl(chip);
	*uA = !chip->model.usb_present ? 0 : icl ? VEXCHARGE_ACTIVE_UA : VEXCHARGE_SUSPENDED_UA;
	mutex_unlock(&chip->lock);
	return 0;
}
EXPORT_SYMBOL_GPL(vexcharge_lib_get_prop_usbin_current);

int vexcharge_lib_get_prop_usb_voltage_now(struct vexcharge_chip *chip, int *uV)
{
	struct vexcharge_model *m = &chip->model;
	unsigned int reading;
	int ret = 0;

	vexcharge_enter(chip);
	reading = ++m->readings;
	if (m->fail_reading && reading == m->fail_reading)
		ret = m->read_error ? m->read_error : -EIO;
	else if (reading <= m->script_len)
		*uV = m->script[reading - 1];
	else
		*uV = m->usb_present ? m->uV : 0;
	mutex_unlock(&chip->lock);
	return ret;
}
EXPORT_SYMBOL_GPL(vexcharge_lib_get_prop_usb_voltage_now);

/* One command: its effect on the port unless commands fail; the boost may follow it. */
static int vexcharge_command(struct vexcharge_chip *chip, int (*effect)(struct vexcharge_model *m))
{
	struct vexcharge_model *m = &chip->model;
	int ret;

	vexcharge_enter(chip);
	m->commands++;
	ret = m->cmd_error;
	if (!ret)
		ret = effect(m);
	if (m->boost_after_cmd && m->commands == m->boost_after_cmd)
		m->boost = true;
	mutex_unlock(&chip->lock);
	return ret;
}

static int vexcharge_effect_idle(struct vexcharge_model *m)
{
	m->uV = m->idle_uV;
	return 0;
}

static int vexcharge_effect_5v(struct vexcharge_model *m)
{
	if (!m->force_5v_ignored)
		m->uV = m->idle_uV;
	return 0;
}

static int vexcharge_effect_up(struct vexcharge_model *m)
{
	m->uV += m->step_uV;
	return 0;
}

static int vexcharge_effect_down(struct vexcharge_model *m)
{
	m->uV -= m->step_uV;
	return 0;
}

int vexcharge_lib_force_vbus_voltage(struct vexcharge_chip *chip, u8 mode)
{
	if (mode == VEXCHARGE_VBUS_IDLE)
		return vexcharge_command(chip, vexcharge_effect_idle);
	if (mode == VEXCHARGE_VBUS_5V)
		return vexcharge_command(chip, vexcharge_effect_5v);
	return -EINVAL;
}
EXPORT_SYMBOL_GPL(vexcharge_lib_force_vbus_voltage);

int vexcharge_lib_dp_pulse(struct vexcharge_chip *chip)
{
	return vexcharge_command(chip, vexcharge_effect_up);
}
EXPORT_SYMBOL_GPL(vexcharge_lib_dp_pulse);

int vexcharge_lib_dm_pulse(struct vexcharge_chip *chip)
{
	return vexcharge_command(chip, vexcharge_effect_down);
}
EXPORT_SYMBOL_GPL(vexcharge_lib_dm_pulse);

int vexcharge_lib_rerun_apsd(struct vexcharge_chip *chip)
{
	vexcharge_enter(chip);
	chip->model.apsd_runs++;
	chip->model.uV = chip->model.idle_uV;
	mutex_unlock(&chip->lock);
	return 0;
}
EXPORT_SYMBOL_GPL(vexcharge_lib_rerun_apsd);

static int vexcharge_register(struct vexcharge_chip *chip, enum vexcharge_chain chain,
			      struct notifier_block *nb)
{
	int ret;

	vexcharge_enter(chip);
	ret = chip->model.register_error[chain];
	mutex_unlock(&chip->lock);
	return ret ? ret : blocking_notifier_chain_register(&chip->chains[chain], nb);
}

static int vexcharge_unregister(struct vexcharge_chip *chip, enum vexcharge_chain chain,
				struct notifier_block *nb)
{
	return blocking_notifier_chain_unregister(&chip->chains[chain], nb);
}

#define VEXCHARGE_CHAIN_CALLS(name, chain)							\
int vexcharge_shim_##name##_register_notifier(struct vexcharge_chip *chip,			\
					      struct notifier_block *nb)			\
{												\
	return vexcharge_register(chip, chain, nb);						\
}												\
EXPORT_SYMBOL_GPL(vexcharge_shim_##name##_register_notifier);					\
int vexcharge_shim_##name##_unregister_notifier(struct vexcharge_chip *chip,			\
						struct notifier_block *nb)			\
{												\
	return vexcharge_unregister(chip, chain, nb);						\
}												\
EXPORT_SYMBOL_GPL(vexcharge_shim_##name##_unregister_notifier)

VEXCHARGE_CHAIN_CALLS(plugin, VEXCHARGE_CHAIN_PLUGIN);
VEXCHARGE_CHAIN_CALLS(hvdcp_req, VEXCHARGE_CHAIN_HVDCP_REQ);
VEXCHARGE_CHAIN_CALLS(boost, VEXCHARGE_CHAIN_BOOST);

int vexcharge_notify(struct vexcharge_chip *chip, enum vexcharge_chain chain, unsigned long event)
{
	return blocking_notifier_call_chain(&chip->chains[chain], event, NULL);
}
EXPORT_SYMBOL_GPL(vexcharge_notify);

static const enum power_supply_property vexcharge_properties[] = {
	POWER_SUPPLY_PROP_PRESENT,
};

static int vexcharge_get_property(struct power_supply *psy, enum power_supply_property psp,
				  union power_supply_propval *val)
{
	struct vexcharge_chip *chip = power_supply_get_drvdata(psy);
	int present = 0, ret;

	if (psp != POWER_SUPPLY_PROP_PRESENT)
		return -EINVAL;
	ret = vexcharge_lib_get_prop_usb_present(chip, &present);
	val->intval = present;
	return ret;
}

struct vexcharge_chip *vexcharge_chip_create(struct device *parent, struct vtally_election *usb_icl,
					     const char *pelk_name, const char *shim_name)
{
	const char *names[2] = { pelk_name, shim_name };
	struct vexcharge_chip *chip = kzalloc(sizeof(*chip), GFP_KERNEL);
	int i;

	if (!chip)
		return ERR_PTR(-ENOMEM);
	mutex_init(&chip->lock);
	for (i = 0; i < VEXCHARGE_CHAINS; i++)
		BLOCKING_INIT_NOTIFIER_HEAD(&chip->chains[i]);
	chip->usb_icl = usb_icl;
	chip->model.usb_present = true;
	chip->model.idle_uV = 5000000;
	chip->model.step_uV = 200000;
	chip->model.uV = 5000000;

	for (i = 0; i < 2; i++) {
		struct power_supply_config cfg = { .drv_data = chip };

		if (!names[i])
			continue;
		chip->desc[i].name = names[i];
		chip->desc[i].type = POWER_SUPPLY_TYPE_USB;
		chip->desc[i].properties = vexcharge_properties;
		chip->desc[i].num_properties = ARRAY_SIZE(vexcharge_properties);
		chip->desc[i].get_property = vexcharge_get_property;
		chip->supplies[i] = power_supply_register(parent, &chip->desc[i], &cfg);
		if (IS_ERR(chip->supplies[i])) {
			int ret = PTR_ERR(chip->supplies[i]);

			chip->supplies[i] = NULL;
			vexcharge_chip_destroy(chip);
			return ERR_PTR(ret);
		}
	}
	return chip;
}
EXPORT_SYMBOL_GPL(vexcharge_chip_create);

void vexcharge_chip_destroy(struct vexcharge_chip *chip)
{
	int i;

	if (IS_ERR_OR_NULL(chip))
		return;
	for (i = 0; i < 2; i++)
		if (chip->supplies[i])
			power_supply_unregister(chip->supplies[i]);
	kfree(chip);
}
EXPORT_SYMBOL_GPL(vexcharge_chip_destroy);

struct power_supply *vexcharge_chip_supply(struct vexcharge_chip *chip, bool shim)
{
	return chip->supplies[shim];
}
EXPORT_SYMBOL_GPL(vexcharge_chip_supply);

struct vexcharge_model *vexcharge_model_lock(struct vexcharge_chip *chip)
{
	vexcharge_enter(chip);
	return &chip->model;
}
EXPORT_SYMBOL_GPL(vexcharge_model_lock);

void vexcharge_model_unlock(struct vexcharge_chip *chip)
{
	mutex_unlock(&chip->lock);
}
EXPORT_SYMBOL_GPL(vexcharge_model_unlock);

MODULE_DESCRIPTION("PMIC charger block");
MODULE_LICENSE("GPL");
