/*
 * Attaches deferred renderers to a picture button, capturing name and size. The normal picture and
 * the hot and down pair are drawn only when the button asks for them.
 */
#include "platform/art/ButtonArt.h"
#include "platform/art/Artwork.h"
#include "platform/ui/BitmapStateButton.h"

namespace art {

void loadButton(ui::BitmapStateButton& button, const QString& name, QSize size)
{
    button.setLaterNormal([name, size](gfx::Bitmap& normal) { normal.setImage(renderState(name, size, State::Normal)); });
    button.setLaterStates([name, size](gfx::Bitmap& hot, gfx::Bitmap& down) {
        hot.setImage(renderState(name, size, State::Hot));
        down.setImage(renderState(name, size, State::Down));
    });
}

}
