#include "platform/core/Version.h"
