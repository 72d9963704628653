/* SPDX-License-Identifier: GPL-2.0 */
/*
 * Fake vrk7731 on a fake I2C adapter: a register file, a log of every
 * transfer, and faults per register.
 */
#ifndef CROWN_FAKE_CHIP_H
#define CROWN_FAKE_CHIP_H

#include <linux/i2c.h>
#include <linux/spinlock.h>
#include <linux/types.h>

#define CROWN_CHIP_LOG_SIZE 1024

enum crown_xfer_kind { CROWN_XFER_READ = 'R', CROWN_XFER_WRITE = 'W', CROWN_XFER_BAD = '?' };

struct crown_xfer {
	u8 kind;	/* enum crown_xfer_kind */
	u8 reg;
	u8 val;		/* written, or read back */
	int err;	/* 0, or what the transfer returned */
};

struct crown_fake_chip {
	struct i2c_adapter adapter;
	spinlock_t lock;
	u8 regs[256];
	u8 mismatch[256];	/* read-backs left that return a wrong value */
	int read_error[256];	/* a read of the register fails with this */
	int write_error[256];	/* a write of the register fails with this */
	u8 product_id;		/* register 0x00 after power-on and reset */
	bool (*powered)(void);	/* an unpowered chip does not answer */
	struct crown_xfer log[CROWN_CHIP_LOG_SIZE];
	unsigned int log_len;
	unsigned long transfers;
};

/* Adds the adapter for the device-tree node @np; its clients probe before this returns. */
int crown_fake_chip_add(struct crown_fake_chip *chip, struct device_node *np);
void crown_fake_chip_del(struct crown_fake_chip *chip);

void crown_fake_chip_clear_log(struct crown_fake_chip *chip);
/* Copies the log; returns its length. */
unsigned int crown_fake_chip_copy_log(struct crown_fake_chip *chip, struct crown_xfer *out,
				      unsigned int max);
u8 crown_fake_chip_reg(struct crown_fake_chip *chip, u8 reg);
void crown_fake_chip_set_reg(struct crown_fake_chip *chip, u8 reg, u8 val);
/* Motion pending: status 0x02, deltas 0x03 and 0x04, high nibbles 0x12. */
void crown_fake_chip_set_motion(struct crown_fake_chip *chip, u8 status, u8 dx, u8 dy, u8 high);

#endif /* CROWN_FAKE_CHIP_H */
