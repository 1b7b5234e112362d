#pragma once
#include <QSize>
#include <QString>

namespace ui {
class BitmapStateButton;
}

namespace art {

// Gives a picture button its normal, hot and down pictures of `name` at `size`, each drawn when
// first needed.
void loadButton(ui::BitmapStateButton& button, const QString& name, QSize size);

}
