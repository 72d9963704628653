// SPDX-License-Identifier: GPL-2.0
/*
 * hvdcp_bench: time from the HVDCP request to DONE against the charger
 * model, in virtual time, beside the sum of the delays and measurement
 * sleeps (1000 us each, the lower bound) prescribed along the same trace:
 * 50 ms for the input to suspend, 100 ms after IDLE, 150 ms after each
 * pulse, 50 ms into SETTLE_MONITOR and 50 ms between its checks.
 */
#include <kunit/test.h>
#include <linux/ktime.h>
#include <linux/math64.h>

#include "../tests/hvdcp_fixture.h"

static void hvdcp_bench_negotiation(struct kunit *test)
{
	struct hvdcp_fixture *fx = kunit_kzalloc(test, sizeof(*fx), GFP_KERNEL);
	unsigned int readings, commands, measurements, settle_checks;
	u64 start, took_us, prescribed_us;

	KUNIT_ASSERT_NOT_NULL(test, fx);
	hvdcp_fixture_setup(fx, test, HVDCP_HAS_ALL);
	KUNIT_ASSERT_EQ(test, hvdcp_fixture_bind(fx), 0);
	KUNIT_ASSERT_EQ(test, hvdcp_fixture_store(fx, "enabled", "1"), 1);

	start = ktime_get_boottime_ns();
	hvdcp_fixture_notify(fx, VEXCHARGE_CHAIN_HVDCP_REQ, 1);
	KUNIT_ASSERT_TRUE(test, hvdcp_fixture_wait_state(fx, HVDCP_DONE, 20000));
	took_us = div_u64(ktime_get_boottime_ns() - start, NSEC_PER_USEC);

	HVDCP_MODEL(fx, readings = m->readings; commands = m->commands);
	KUNIT_ASSERT_EQ(test, readings % HVDCP_READINGS, 0U);
	KUNIT_ASSERT_EQ(test, commands, 3U);	/* IDLE and two pulses */
	measurements = readings / HVDCP_READINGS;
	/* Baseline, three in NEGOTIATION, the rest in SETTLE_MONITOR. */
	settle_checks = measurements - 4;
	prescribed_us = (50 + 100 + 2 * 150 + 50 + (settle_checks - 1) * 50) * USEC_PER_MSEC +
			readings * 1000ULL;

	kunit_info(test, "hvdcp_bench: request to DONE %llu us, prescribed %llu us, ratio %llu.%03llu (goal <= 1.02)\n",
		   took_us, prescribed_us, div64_u64(took_us, prescribed_us),
		   div64_u64(took_us * 1000, prescribed_us) % 1000);
	hvdcp_fixture_teardown(fx);
}

static struct kunit_case hvdcp_bench_cases[] = {
	KUNIT_CASE(hvdcp_bench_negotiation),
	{ }
};

static struct kunit_suite hvdcp_bench_suite = {
	.name = "hvdcp_bench",
	.test_cases = hvdcp_bench_cases,
};
kunit_test_suite(hvdcp_bench_suite);
