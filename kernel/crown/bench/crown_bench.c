// SPDX-License-Identifier: GPL-2.0
/*
 * crown_bench: one motion report, from the interrupt to the REL_WHEEL event
 * with the delayed work flushed, beside the four bare register reads it
 * makes on the same fake adapter. Run in real time, not virtual time.
 */
#include <kunit/test.h>
#include <linux/interrupt.h>
#include <linux/ktime.h>
#include <linux/math64.h>

#include "../tests/crown_fixture.h"

#define CROWN_BENCH_ROUNDS 2000

// Uses the same two-message transfer as the driver's own register read, so both timings cover
// equal bus work. The caller ignores the result.
static int crown_bench_read(struct i2c_client *client, u8 reg)
{
	u8 val;
	struct i2c_msg msgs[] = {
		{ .addr = client->addr, .flags = 0, .len = 1, .buf = &reg },
		{ .addr = client->addr, .flags = I2C_M_RD, .len = 1, .buf = &val },
	};

	return i2c_transfer(client->adapter, msgs, 2) == 2 ? val : -EIO;
}

static void crown_bench_motion(struct kunit *test)
{
	static const u8 motion_regs[] = { 0x02, 0x03, 0x04, 0x12 };
	struct crown_fixture *fx = kunit_kzalloc(test, sizeof(*fx), GFP_KERNEL);
	struct crown_input_event ev[CROWN_INPUT_EVENTS];
	struct vrk7731_data *data;
	u64 start, report_ns, reads_ns;
	unsigned int i, j;

	KUNIT_ASSERT_NOT_NULL(test, fx);
	KUNIT_ASSERT_EQ(test, crown_fixture_bind(fx, test, "i2c-default"), 0);
	KUNIT_ASSERT_EQ(test, crown_input_recorder_open(), 0);
	data = crown_fixture_data(fx);
	crown_fake_chip_set_motion(&fx->chip, 0x80, 0x01, 0x00, 0x00);

	start = ktime_get_ns();
	for (i = 0; i < CROWN_BENCH_ROUNDS; i++) {
		// Clears at rounds 0, 16 and so on up to 1984, so the events of the last 16 rounds remain
		// for the check after the loop.
		if (!(i % 16))
			crown_input_recorder_clear();
		crown_irq_line_fire(&fx->env->irq_line, CROWN_HWIRQ);
		// Waits for the interrupt thread to finish, because that thread queues the work. Without
		// this the flush could find nothing to run and the round would time too little.
		synchronize_irq(fx->client->irq);
		flush_delayed_work(&data->motion_work);
	}
	report_ns = ktime_get_ns() - start;
	// Guards against timing a path that reported nothing.
	KUNIT_EXPECT_GT(test, crown_input_recorder_events(ev, CROWN_INPUT_EVENTS), 0U);

	start = ktime_get_ns();
	for (i = 0; i < CROWN_BENCH_ROUNDS; i++)
		for (j = 0; j < ARRAY_SIZE(motion_regs); j++)
			crown_bench_read(fx->client, motion_regs[j]);
	reads_ns = ktime_get_ns() - start;

	// The ratio is integer maths: 4500000 ns against 3000000 ns gives 1, then 150 % 100 = 50,
	// printed as 1.50. The goal is printed but not asserted.
	kunit_info(test, "crown_bench: motion report %llu ns, four reads %llu ns, ratio %llu.%02llu (goal <= 2)\n",
		   div_u64(report_ns, CROWN_BENCH_ROUNDS), div_u64(reads_ns, CROWN_BENCH_ROUNDS),
		   div64_u64(report_ns, reads_ns), div64_u64(report_ns * 100, reads_ns) % 100);

	crown_input_recorder_close();
	crown_fixture_unbind(fx);
}

static struct kunit_case crown_bench_cases[] = {
	KUNIT_CASE(crown_bench_motion),
	{ }
};

static struct kunit_suite crown_bench_suite = {
	.name = "crown_bench",
	.test_cases = crown_bench_cases,
};
kunit_test_suite(crown_bench_suite);
