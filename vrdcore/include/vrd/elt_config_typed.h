// The typed configuration elements of the report component: one template,
// kept beside the configuration that is made of them.
#pragma once

#include "vrdpagefmt/elt_config_typed.h"
