#pragma once

#include "base/translatable.h"
