/* second.dll: at the same preferred base as first.dll. */
#include "twin.h"

TWIN_BODY(Second, "second")
