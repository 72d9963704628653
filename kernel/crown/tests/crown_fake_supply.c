// SPDX-License-Identifier: GPL-2.0
#include <linux/bug.h>
#include <linux/err.h>
#include <linux/hardirq.h>
#include <linux/irqflags.h>
#include <linux/module.h>
#include <linux/of.h>

#include "crown_fake_supply.h"

/* Regulator operations sleep: never from interrupt context. */
static struct crown_fake_supply *to_supply(struct regulator_dev *rdev)
{
	WARN_ON(in_interrupt() || irqs_disabled());
	// This pointer is the driver_data given at registration, so every operation below works on the
	// caller's own structure.
	return rdev_get_drvdata(rdev);
}

static int crown_fake_supply_enable(struct regulator_dev *rdev)
{
	struct crown_fake_supply *s = to_supply(rdev);

	spin_lock(&s->lock);
	// Counts off-to-on changes, not calls: enable, enable, disable, enable adds 2 when starting
	// from off.
	if (!s->enabled)
		s->enables++;
	s->enabled = true;
	spin_unlock(&s->lock);
	return 0;
}

static int crown_fake_supply_disable(struct regulator_dev *rdev)
{
	struct crown_fake_supply *s = to_supply(rdev);

	spin_lock(&s->lock);
	s->enabled = false;
	spin_unlock(&s->lock);
	return 0;
}

static int crown_fake_supply_is_enabled(struct regulator_dev *rdev)
{
	// The getter takes the lock itself, so it must not be held here.
	return crown_fake_supply_enabled(to_supply(rdev));
}

static int crown_fake_supply_set_voltage(struct regulator_dev *rdev, int min_uV, int max_uV,
					 unsigned int *selector)
{
	struct crown_fake_supply *s = to_supply(rdev);

	spin_lock(&s->lock);
	// The lower bound becomes the voltage: a request for 1800000 to 1900000 reads back as 1800000.
	// There is no voltage table, hence the fixed selector.
	s->uV = min_uV;
	spin_unlock(&s->lock);
	*selector = 0;
	return 0;
}

static int crown_fake_supply_get_voltage(struct regulator_dev *rdev)
{
	return crown_fake_supply_uV(to_supply(rdev));
}

static int crown_fake_supply_set_load(struct regulator_dev *rdev, int load_uA)
{
	struct crown_fake_supply *s = to_supply(rdev);

	spin_lock(&s->lock);
	s->load_uA = load_uA;
	spin_unlock(&s->lock);
	return 0;
}

static const struct regulator_ops crown_fake_supply_ops = {
	.enable = crown_fake_supply_enable,
	.disable = crown_fake_supply_disable,
	.is_enabled = crown_fake_supply_is_enabled,
	.set_voltage = crown_fake_supply_set_voltage,
	.get_voltage = crown_fake_supply_get_voltage,
	.set_load = crown_fake_supply_set_load,
};

int crown_fake_supply_register(struct crown_fake_supply *s, struct device *parent,
			       struct device_node *np, const char *name)
{
	struct regulator_config config = { };

	spin_lock_init(&s->lock);
	// Set before registering, since the regulator core may ask for the voltage during
	// registration. The value lies inside the 1.0 V to 3.6 V constraints below.
	s->uV = 1800000;
	// The core keeps a pointer to this descriptor, so the structure must outlive the registered
	// regulator.
	s->desc.name = name;
	s->desc.type = REGULATOR_VOLTAGE;
	s->desc.owner = THIS_MODULE;
	s->desc.ops = &crown_fake_supply_ops;
	s->init.constraints.name = name;
	s->init.constraints.min_uV = 1000000;
	s->init.constraints.max_uV = 3600000;
	// The core refuses or skips operations not permitted here; without the DRMS bit, load requests
	// would never reach set_load.
	s->init.constraints.valid_ops_mask = REGULATOR_CHANGE_VOLTAGE | REGULATOR_CHANGE_STATUS |
					     REGULATOR_CHANGE_DRMS;
	config.dev = parent;
	config.init_data = &s->init;
	config.driver_data = s;
	config.of_node = np;
	s->rdev = regulator_register(parent, &s->desc, &config);
	// On failure s->rdev holds an error pointer, not NULL, so it must not be unregistered.
	return PTR_ERR_OR_ZERO(s->rdev);
}

void crown_fake_supply_reset_counts(struct crown_fake_supply *s)
{
	// The on/off state is kept, so a supply that is already on adds nothing until it has been
	// switched off and on again.
	spin_lock(&s->lock);
	s->enables = 0;
	spin_unlock(&s->lock);
}

// Builds a getter named after its field that copies the value under the lock; the result is a
// snapshot that may be outdated on return.
#define CROWN_SUPPLY_GETTER(type, field)				\
type crown_fake_supply_##field(struct crown_fake_supply *s)		\
{									\
	type val;							\
									\
	spin_lock(&s->lock);						\
	val = s->field;							\
	spin_unlock(&s->lock);						\
	return val;							\
}

CROWN_SUPPLY_GETTER(bool, enabled)
CROWN_SUPPLY_GETTER(int, uV)
CROWN_SUPPLY_GETTER(unsigned int, enables)

int crown_fake_supply_load(struct crown_fake_supply *s)
{
	// Written out by hand because the macro would name the function after the field, load_uA.
	int val;

	spin_lock(&s->lock);
	val = s->load_uA;
	spin_unlock(&s->lock);
	return val;
}
