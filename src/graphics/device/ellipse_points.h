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

// The outline of a round figure (circle, arc, pie slice) of the given radius
// and aspect-corrected y radius, in the same order. It is not the ellipse of
// the two radii, as the reference pictures show: it is the circle of the
// radius with its rows squeezed by a y scale held in 256ths, a little less
// than radius * 256 / y_radius, so that its height misses the y radius by a
// fraction that varies from radius to radius (large circles come out up to
// half a pixel taller, which widens their top and bottom rows). It is
// rasterised like the ellipses and reaches no further than the y radius. A
// y radius outside radius / 2 ... radius gives the plain ellipse.
std::vector<Point> round_outline(int radius, int y_radius);

// An angle range normalised to 0 <= start < 360 and start <= end < start + 360,
// or the whole turn.
struct AngleRange {
    int start_deg = 0;
    int end_deg = 360;
    bool whole = true;
};
// A range of 360 degrees or more, or start == end + 360k with start != end,
// covers the whole turn.
AngleRange normalise_angles(int start_deg, int end_deg);

// The parametric angle of an outline point of the ellipse with radii rx, ry,
// in degrees 0 <= a < 360, counter-clockwise from 3 o'clock.
double point_angle(Point offset, int rx, int ry);

// The point of the ellipse at a whole degree, as the ends of arcs, the radii
// of slices and the links of thick curves use it: the radii times the sine
// and cosine held in 32768ths (cut toward zero), both offsets rounded down,
// y before its sign is turned for the screen, so the ends are not symmetric
// about the centre.
Point angle_point(int angle_deg, int rx, int ry);

// The point of the ellipse at a whole degree rounded to nearest, as the
// filling of slices uses it.
Point nearest_angle_point(int angle_deg, int rx, int ry);

// The point an arc starts from: like angle_point, but both offsets are
// rounded toward zero.
Point start_point(int angle_deg, int rx, int ry);

// Whether an outline point belongs to the arc that runs from the point from
// to the point to (offsets from the centre): its angle lies between theirs,
// both included.
class ArcLimits {
public:
    ArcLimits(const AngleRange& range, Point from, Point to, int rx, int ry);
    bool contains(Point offset) const;

private:
    bool m_whole = true;
    Point m_from {};
    Point m_to {};
    int m_rx = 0;
    int m_ry = 0;
    double m_from_deg = 0;
    double m_to_deg = 360;
};

} // namespace tavo::graphics
