// A second receiver of every log line written, beside the sink: the headless run watches the
// lines an input script waits for.
#pragma once

#include "host/log.h"

namespace host::detail {

/// Called with each written line (under the log's lock: it must not log); nullptr for none.
void setLogObserver(LogSink observer);

}  // namespace host::detail
