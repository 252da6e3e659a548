/*
 * Defines the shared pressure colour scale; each cell starts at colour 0.
 */
#include "app/charts/PressureColorScale.h"

PressureColorScale gPressureColorScale;
