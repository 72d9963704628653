/* SPDX-License-Identifier: GPL-2.0 */
/* Fake regulators that record the voltage, load and enables asked of them. */
#ifndef CROWN_FAKE_SUPPLY_H
#define CROWN_FAKE_SUPPLY_H

#include <linux/regulator/driver.h>
#include <linux/regulator/machine.h>
#include <linux/spinlock.h>

struct crown_fake_supply {
	struct regulator_desc desc;
	struct regulator_init_data init;
	struct regulator_dev *rdev;
	spinlock_t lock;
	bool enabled;
	int uV;
	int load_uA;		/* the load of the enabled consumers */
	unsigned int enables;	/* off-to-on switches */
};

/* Registers a supply found through the device-tree node @np. */
int crown_fake_supply_register(struct crown_fake_supply *supply, struct device *parent,
			       struct device_node *np, const char *name);

void crown_fake_supply_reset_counts(struct crown_fake_supply *supply);
bool crown_fake_supply_enabled(struct crown_fake_supply *supply);
int crown_fake_supply_uV(struct crown_fake_supply *supply);
int crown_fake_supply_load(struct crown_fake_supply *supply);
unsigned int crown_fake_supply_enables(struct crown_fake_supply *supply);

#endif /* CROWN_FAKE_SUPPLY_H */
