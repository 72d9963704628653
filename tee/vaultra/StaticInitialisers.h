// The application's own start-up and tear-down steps, run by the entry
// object in order and by shutdown in reverse order.
#pragma once

void RunStaticInitialisers();
void RunStaticFinalisers();
