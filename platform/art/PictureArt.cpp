/*
 * Attaches a deferred render of the named picture at the given size to an image.
 */
#include "platform/art/PictureArt.h"
#include "platform/art/Artwork.h"
#include "platform/ui/Image.h"

namespace art {

void loadPicture(ui::Image& image, const QString& name, QSize size)
{
    image.setLaterBitmap([name, size](gfx::Bitmap& picture) { picture.setImage(render(name, size)); });
}

}
