/* SPDX-License-Identifier: GPL-2.0 */
/*
 * A simulated interrupt line behind a device-tree interrupt controller node:
 * level triggers are accepted, wake is tracked by the core, and a test fires
 * the line from any context.
 */
#ifndef CROWN_IRQ_LINE_H
#define CROWN_IRQ_LINE_H

#include <linux/irqdomain.h>
#include <linux/types.h>

struct crown_irq_line {
	struct irq_domain *domain;
	bool refuse_type;	/* setting a trigger type fails */
};

int crown_irq_line_create(struct crown_irq_line *line, struct device_node *np);
/* The Linux interrupt of line @hwirq, mapped on first use. */
unsigned int crown_irq_line_virq(struct crown_irq_line *line, unsigned int hwirq);
void crown_irq_line_fire(struct crown_irq_line *line, unsigned int hwirq);
unsigned int crown_irq_line_wake_depth(struct crown_irq_line *line, unsigned int hwirq);

#endif /* CROWN_IRQ_LINE_H */
