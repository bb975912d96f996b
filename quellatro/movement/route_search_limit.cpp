// The route search's queue size.
#include "movement/route_search.h"

int RouteSearchNodeLimit() { return kRouteSearchNodes; }
