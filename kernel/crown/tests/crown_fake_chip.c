// SPDX-License-Identifier: GPL-2.0
#include <linux/bug.h>
#include <linux/hardirq.h>
#include <linux/irqflags.h>
#include <linux/module.h>
#include <linux/of.h>
#include <linux/string.h>

#include "crown_fake_chip.h"

// Emulates the sensor as an I2C adapter whose transfer callback works on a 256-byte register
// array. Each transfer is checked against power and the per-register faults, applied to the array
// and logged. Test helpers reach the same array and log under the same spinlock, without going
// through the bus. crown_fake_chip_add has to run first, because it initialises that lock.
#define REG_PRODUCT_ID	0x00
#define REG_ID2		0x01
#define REG_CONFIG	0x06
#define CONFIG_RESET	0x97
#define ID2_VALUE	0x02

/* Power-on and software-reset contents. */
static void crown_fake_chip_reset(struct crown_fake_chip *chip)
{
	// Injected faults, the log and the counters survive a reset; only register contents go back.
	memset(chip->regs, 0, sizeof(chip->regs));
	chip->regs[REG_PRODUCT_ID] = chip->product_id;
	chip->regs[REG_ID2] = ID2_VALUE;
}

static void crown_fake_chip_record(struct crown_fake_chip *chip, u8 kind, u8 reg, u8 val, int err)
{
	// A full log keeps its oldest entries and drops new ones, while the transfer count goes on
	// rising.
	if (chip->log_len < CROWN_CHIP_LOG_SIZE)
		chip->log[chip->log_len++] = (struct crown_xfer){ kind, reg, val, err };
	chip->transfers++;
}

static int crown_fake_chip_xfer(struct i2c_adapter *adapter, struct i2c_msg *msgs, int num)
{
	struct crown_fake_chip *chip = i2c_get_adapdata(adapter);
	// Without a callback the chip counts as powered. The callback runs before the spinlock is
	// taken, so it may use locks of its own.
	bool powered = !chip->powered || chip->powered();
	int ret = num;
	u8 reg, val;

	/* Transfers sleep: never from interrupt context. */
	WARN_ON(in_interrupt() || irqs_disabled());

	spin_lock(&chip->lock);
	// A register write is one message of address and value. The reset command is not stored: after
	// 0x97 goes to 0x06, that register reads 0x00.
	if (num == 1 && !(msgs[0].flags & I2C_M_RD) && msgs[0].len == 2) {
		reg = msgs[0].buf[0];
		val = msgs[0].buf[1];
		if (!powered)
			ret = -ENXIO;
		else if (chip->write_error[reg])
			ret = chip->write_error[reg];
		else if (reg == REG_CONFIG && val == CONFIG_RESET)
			crown_fake_chip_reset(chip);
		else
			chip->regs[reg] = val;
		crown_fake_chip_record(chip, CROWN_XFER_WRITE, reg, val, ret < 0 ? ret : 0);
	} else if (num == 2 && !(msgs[0].flags & I2C_M_RD) && msgs[0].len == 1 &&
		   (msgs[1].flags & I2C_M_RD) && msgs[1].len == 1) {
		reg = msgs[0].buf[0];
		val = chip->regs[reg];
		if (!powered) {
			ret = -ENXIO;
		} else if (chip->read_error[reg]) {
			ret = chip->read_error[reg];
		} else if (chip->mismatch[reg]) {
			// Each successful read uses up one mismatch: with a count of 2, a stored 0xA0 reads as
			// 0x5F twice, then correctly.
			chip->mismatch[reg]--;
			val = ~val;
		}
		if (ret >= 0)
			msgs[1].buf[0] = val;
		// For a failed read the log holds the stored value, though the client's buffer was left
		// untouched.
		crown_fake_chip_record(chip, CROWN_XFER_READ, reg, val, ret < 0 ? ret : 0);
	} else {
		ret = -EOPNOTSUPP;
		crown_fake_chip_record(chip, CROWN_XFER_BAD, 0, 0, ret);
	}
	spin_unlock(&chip->lock);
	return ret;
}

static u32 crown_fake_chip_functionality(struct i2c_adapter *adapter)
{
	return I2C_FUNC_I2C;
}

static const struct i2c_algorithm crown_fake_chip_algorithm = {
	.master_xfer = crown_fake_chip_xfer,
	.functionality = crown_fake_chip_functionality,
};

int crown_fake_chip_add(struct crown_fake_chip *chip, struct device_node *np)
{
	// Zero means unset here, so a zero product ID cannot be chosen through this field.
	if (!chip->product_id)
		chip->product_id = 0x31;
	spin_lock_init(&chip->lock);
	crown_fake_chip_reset(chip);
	chip->adapter.owner = THIS_MODULE;
	chip->adapter.algo = &crown_fake_chip_algorithm;
	chip->adapter.dev.of_node = np;
	strscpy(chip->adapter.name, "crown-fake-chip", sizeof(chip->adapter.name));
	i2c_set_adapdata(&chip->adapter, chip);
	return i2c_add_adapter(&chip->adapter);
}

void crown_fake_chip_del(struct crown_fake_chip *chip)
{
	i2c_del_adapter(&chip->adapter);
}

void crown_fake_chip_clear_log(struct crown_fake_chip *chip)
{
	spin_lock(&chip->lock);
	chip->log_len = 0;
	spin_unlock(&chip->lock);
}

unsigned int crown_fake_chip_copy_log(struct crown_fake_chip *chip, struct crown_xfer *out,
				      unsigned int max)
{
	unsigned int n;

	spin_lock(&chip->lock);
	// If the log is longer than max, the oldest entries are the ones returned.
	n = min(max, chip->log_len);
	memcpy(out, chip->log, n * sizeof(*out));
	spin_unlock(&chip->lock);
	return n;
}

u8 crown_fake_chip_reg(struct crown_fake_chip *chip, u8 reg)
{
	u8 val;

	spin_lock(&chip->lock);
	val = chip->regs[reg];
	spin_unlock(&chip->lock);
	return val;
}

void crown_fake_chip_set_reg(struct crown_fake_chip *chip, u8 reg, u8 val)
{
	spin_lock(&chip->lock);
	chip->regs[reg] = val;
	spin_unlock(&chip->lock);
}

void crown_fake_chip_set_motion(struct crown_fake_chip *chip, u8 status, u8 dx, u8 dy, u8 high)
{
	// Reads do not clear these registers, so motion stays pending until they are overwritten or
	// the chip is reset.
	spin_lock(&chip->lock);
	chip->regs[0x02] = status;
	chip->regs[0x03] = dx;
	chip->regs[0x04] = dy;
	chip->regs[0x12] = high;
	spin_unlock(&chip->lock);
}
