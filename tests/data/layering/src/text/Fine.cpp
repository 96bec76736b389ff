#include "text/Fine.h"

#include <QString>
