#pragma once
#include <QSize>
#include <QString>

namespace ui {
class Image;
}

namespace art {

// Gives an image the picture `name` at `size`, drawn when first painted or asked for: the
// pictures of panels and windows not shown yet cost nothing at start.
void loadPicture(ui::Image& image, const QString& name, QSize size);

}
