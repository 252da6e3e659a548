// The operations of the day list, the report pages, the detail charts and the statistics texts that this
// source does not offer yet: each reports that it is not supported, as the interface's own defaults do.
#include "app/data/CDataIOShell.h"

