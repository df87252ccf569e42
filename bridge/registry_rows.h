// The registry's services, 0x33000 to 0x330FF: the wide calls of
// advapi32.dll, whose guest C makes the ANSI ones and the old short forms.
#pragma once

#include "bridge/service_rows.h"

const ServiceIndex& RegistryServiceIndex();
