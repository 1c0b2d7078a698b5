#pragma once

class CPolylineOptionsDlg;

// Gives the polyline's options panel its window: the width edits, the three
// segment kinds and "Close polyline", made inside the coordinate-entry
// panel's placeholder whenever that panel opens with it.
void InstallPolylineOptionsWindow(CPolylineOptionsDlg& panel);
