// A depth source in the composer's windows: its views as the source picture
// (image 0), remade when the output window's keys step them.
#pragma once

// Opens image 0 with StartDepth's views, when a depth source is held and
// the slot is free. True when it is open.
bool OpenDepthViews();

// Whether the source picture is the held depth source's views.
bool ShowsDepthViews();

// Remakes the views in image 0 with StartDepth's settings (the caller
// repaints it).
void RemakeDepthViews();
