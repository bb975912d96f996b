// The route search's queue size, apart from the search so that a test can replace it.
#include "movement/route_search.h"

int RouteSearchNodeLimit() { return kRouteSearchNodes; }
