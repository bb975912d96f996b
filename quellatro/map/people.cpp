// Stand-in of the task record.
#include "map/people.h"

#include "map/stream_io.h"

using namespace mapio;

int CTask::Save(CBuffer& s) { return PutI32(s, m_OrderType); }
int CTask::Load(CBuffer& s) { return GetI32(s, m_OrderType); }
