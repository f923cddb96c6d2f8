// Where a text's rows fall in each font and character size, as the scenes'
// own terminal laid out button labels: fixed numbers, since our fonts come
// close to the original ones but not row for row.
#pragma once

#include <cstdint>

namespace tavo::graphics {

// Pixel rows below a top-justified text position: the first row of capitals,
// the baseline and the lowest row of descenders. The values are bytes, so two
// of the largest sizes have a bottom above their base (it wrapped).
struct LabelMetrics {
    uint8_t top = 0;
    uint8_t base = 0;
    uint8_t bottom = 0;
};

// Font 0 is the 8 x 8 bitmap font, 1-10 the stroked fonts; character sizes
// 1-10. A font or size outside the table reads as its nearest entry.
LabelMetrics label_metrics(int font, int char_size);

} // namespace tavo::graphics
