#pragma once

// Values as the DXF records state them.

// Group 370 of a lineweight in millimetres: -3 and -2 stand for themselves,
// others are hundredths. Decimal inputs (0.29 mm) give their hundredths
// although the product falls just below them in binary.
int DxfLineweight(double lineweight);
// Stored radians as the degrees written (180 times the truncated 1/pi).
double DxfDegrees(double radians);
