/* first.dll: at the same preferred base as second.dll. */
#include "twin.h"

TWIN_BODY(First, "first")
