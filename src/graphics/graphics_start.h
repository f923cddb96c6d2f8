#pragma once

namespace tavo::graphics {

// GraphicsStart: switches the screen between the text mode and the 640x350x16
// graphics mode, running every reset step of a graphics start in order, and falls
// back to a text-only terminal when the mode switch fails. Work in progress.
class GraphicsStart;

} // namespace tavo::graphics
