// Objects a test makes findable by their id while it keeps them outside the city's own lists.
// The test binaries that carry this file link with --wrap for city::FindObjectById: a lookup the
// city's lists do not answer is looked up among the objects registered with that city. Every
// registration ends with its test.
#pragma once

class city;
class CMapObject;

void RegisterObject(city& c, CMapObject* o);
void UnregisterObject(city& c, CMapObject* o);
