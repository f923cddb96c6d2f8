// The outline of an axis-aligned ellipse as offsets from its centre, and the
// angle tests the arcs use. Kept apart from the device so that the rounding
// rules can be tested on their own.
#pragma once

#include <vector>

#include "graphics/device/device.h"

namespace tavo::graphics {

// The outline points in counter-clockwise order starting at 3 o'clock, each
// once, y growing downward. A radius of 0 gives a straight run; both 0 give
// the centre alone.
std::vector<Point> ellipse_outline(int rx, int ry);

// Normalises an angle range to 0 <= start < 360 and start <= end < start + 360
// (a range of 360 or more, or start == end + 360k with start != end, covers
// the whole turn).
struct AngleRange {
    double start_deg = 0;
    double end_deg = 360;
    bool contains(double angle_deg) const;
};
AngleRange normalise_angles(int start_deg, int end_deg);

// The parametric angle of an outline point of the ellipse with radii rx, ry,
// in degrees 0 <= a < 360, counter-clockwise from 3 o'clock.
double point_angle(Point offset, int rx, int ry);

// The outline point of the ellipse at the given angle, as used for the ends of
// arcs and the radii of pie slices.
Point angle_point(int angle_deg, int rx, int ry);

} // namespace tavo::graphics
