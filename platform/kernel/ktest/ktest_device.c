// SPDX-License-Identifier: GPL-2.0
#include <linux/kernfs.h>
#include <linux/sysfs.h>

#include "ktest_device.h"

int ktest_attach(struct device *dev, const char *driver, struct bus_type *bus)
{
	struct device_driver *drv = driver_find(driver, bus);
	int ret;

	if (!drv)
		return -ENODEV;
	ret = device_driver_attach(drv, dev);
	return ret == -EAGAIN ? -EPROBE_DEFER : ret;
}

struct device_attribute *ktest_device_attr(struct device *dev, const char *name, umode_t *mode)
{
	struct kernfs_node *kn = kernfs_find_and_get(dev->kobj.sd, name);
	struct device_attribute *attr;

	if (!kn)
		return NULL;
	if (mode)
		*mode = kn->mode & 0777;
	/* A sysfs file's node carries its attribute. */
	attr = container_of((struct attribute *)kn->priv, struct device_attribute, attr);
	kernfs_put(kn);
	return attr;
}
