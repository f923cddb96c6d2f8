// floodfill: the region is found first on the picture as it stands, then
// painted with the fill pattern.
#include "graphics/device/device.h"
#include "graphics/device/flood_region.h"

namespace tavo::graphics {

void Device::floodfill(int x, int y, int border)
{
    const ClipRect clip = clip_rect();
    const Bounds bounds { clip.left, clip.top, clip.right, clip.bottom };
    const std::vector<Span> region = find_flood_region(
        active(), bounds, x + m_view.left, y + m_view.top, static_cast<uint8_t>(border & 15), m_flood_marks);
    for (const Span& span : region)
        fill_span(span.y - m_view.top, span.x0 - m_view.left, span.x1 - m_view.left);
}

} // namespace tavo::graphics
