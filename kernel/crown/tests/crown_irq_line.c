// SPDX-License-Identifier: GPL-2.0
#include <linux/interrupt.h>
#include <linux/irq.h>
#include <linux/irqdesc.h>
#include <linux/of.h>

#include "crown_irq_line.h"

// Provides an interrupt domain of four lines that software raises instead of hardware. Creating it
// ties the domain to a device-tree node, the first lookup of a line maps it to a Linux interrupt,
// and firing runs that interrupt's level handler.
#define CROWN_IRQ_LINES 4

static void crown_irq_line_noop(struct irq_data *d)
{
}

static int crown_irq_line_set_type(struct irq_data *d, unsigned int type)
{
	struct crown_irq_line *line = irq_data_get_irq_chip_data(d);

	// Lets a test make requesting the interrupt fail, since the core passes this error on to the
	// requester.
	if (READ_ONCE(line->refuse_type))
		return -EINVAL;
	irqd_set_trigger_type(d, type);
	return 0;
}

static struct irq_chip crown_irq_chip = {
	.name = "crown-irq-line",
	.irq_mask = crown_irq_line_noop,
	.irq_unmask = crown_irq_line_noop,
	.irq_set_type = crown_irq_line_set_type,
	.flags = IRQCHIP_SKIP_SET_WAKE,
};

static int crown_irq_line_map(struct irq_domain *domain, unsigned int virq, irq_hw_number_t hw)
{
	// The domain's host data is the crown_irq_line, which crown_irq_line_set_type reads back from
	// here.
	irq_set_chip_data(virq, domain->host_data);
	irq_set_chip_and_handler(virq, &crown_irq_chip, handle_level_irq);
	return 0;
}

static const struct irq_domain_ops crown_irq_line_ops = {
	.map = crown_irq_line_map,
	.xlate = irq_domain_xlate_twocell,
};

int crown_irq_line_create(struct crown_irq_line *line, struct device_node *np)
{
	line->domain = irq_domain_add_linear(np, CROWN_IRQ_LINES, &crown_irq_line_ops, line);
	return line->domain ? 0 : -ENOMEM;
}

unsigned int crown_irq_line_virq(struct crown_irq_line *line, unsigned int hwirq)
{
	return irq_create_mapping(line->domain, hwirq);
}

void crown_irq_line_fire(struct crown_irq_line *line, unsigned int hwirq)
{
	// The _safe variant disables local interrupts itself, so plain threads may fire the line.
	generic_handle_irq_safe(crown_irq_line_virq(line, hwirq));
}

unsigned int crown_irq_line_wake_depth(struct crown_irq_line *line, unsigned int hwirq)
{
	struct irq_desc *desc = irq_to_desc(crown_irq_line_virq(line, hwirq));

	return desc ? READ_ONCE(desc->wake_depth) : 0;
}
