#pragma once

#include "shell/ChannelStoreStartup.h"
