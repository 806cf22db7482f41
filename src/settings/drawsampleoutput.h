#pragma once

#include "platform/surface.h"
#include "settings/displayoptions.h"
#include "settings/playersettings.h"

namespace cantalo {

// Draws the options dialog's preview of `options` on `preview`: "Sample
// Output" one indent from the left edge and centred vertically, its first
// three letters on a highlight box, the ball (when shown) resting on the
// line in the middle of the indent, over the background colour and picture.
// A size too large for the preview is drawn smaller, so that the whole
// phrase shows; the preview's font is the chosen one again afterwards.
// A background bitmap whose file or path is missing is dropped from
// `options` (its file name emptied), so a later OK writes an empty name.
// `style` is the player's highlight style: with Box (the default) the box
// as above; with Sung "Sam" is printed in the highlight colour and no box;
// with Wipe "Sam" so and the "p" after it half filled.
void DrawSampleOutput(Surface &preview, DisplayOptions &options,
                      HighlightStyle style = HighlightStyle::Box);

} // namespace cantalo
