#include "base/real6.h"
