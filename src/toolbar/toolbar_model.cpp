#include "toolbar/toolbar_model.h"
