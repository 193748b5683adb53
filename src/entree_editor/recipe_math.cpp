#include "recipe_math.h"
