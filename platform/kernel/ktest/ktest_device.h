/* SPDX-License-Identifier: GPL-2.0 */
/* Binding drivers and reaching sysfs files of a device from a test. */
#ifndef KTEST_DEVICE_H
#define KTEST_DEVICE_H

#include <linux/device.h>

/*
 * Probes @dev with the driver @driver of @bus and returns the probe's own
 * result (the driver core reports a deferral as -EAGAIN; this gives it back
 * as -EPROBE_DEFER).
 */
int ktest_attach(struct device *dev, const char *driver, struct bus_type *bus);

/* The device attribute behind the sysfs file @name of @dev (its mode in *mode), or NULL. */
struct device_attribute *ktest_device_attr(struct device *dev, const char *name, umode_t *mode);

#endif /* KTEST_DEVICE_H */
