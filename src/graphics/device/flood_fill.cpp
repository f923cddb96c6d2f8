// floodfill: the region is found first on the picture as it stands, kept
// inside the text it was seeded in, then painted with the fill pattern.
#include <optional>
#include <utility>

#include "graphics/device/device.h"
#include "graphics/device/flood_region.h"
#include "graphics/device/letter_fill.h"

namespace tavo::graphics {

void Device::floodfill(int x, int y, int border)
{
    const ClipRect clip = clip_rect();
    const Bounds bounds { clip.left, clip.top, clip.right, clip.bottom };
    const int sx = x + m_view.left;
    const int sy = y + m_view.top;
    const auto edge = static_cast<uint8_t>(border & 15);
    std::vector<Span> region = find_flood_region(active(), bounds, sx, sy, edge, m_flood_marks);
    if (const std::optional<Bounds> text = m_text_boxes.around(m_active_page, sx, sy, edge, kTextBoxMargin))
        region = keep_fill_in_text(active(), bounds, *text, sx, sy, edge, std::move(region), m_flood_marks);
    for (const Span& span : region)
        fill_span(span.y - m_view.top, span.x0 - m_view.left, span.x1 - m_view.left);
}

} // namespace tavo::graphics
