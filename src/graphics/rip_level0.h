#pragma once

namespace tavo::graphics {

// RipLevel0: executes complete RIP commands handed over by the dispatcher.
// Holds the level-0 drawing state (position, viewport, write mode, palette use),
// applies the "#" anti-stripping rule and the quiet/gate rules, starts graphics on
// the first drawing command, and passes level-1 and level-9 commands on to the
// interactive layer. Work in progress.
class RipLevel0;

} // namespace tavo::graphics
