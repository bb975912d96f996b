/*
 * Holds both counters' single definitions, each starting from zero.
 */
#include "orders/order_ids.h"

uint16_t g_OrderIdCounter = 0;
int32_t g_TeamOrderKeyCounter = 0;
