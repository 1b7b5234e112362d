#pragma once
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// The program's own pictures: skins, titles and button pictures drawn from the SVG sources
// compiled into the program. resources/art/manifest.txt names each picture and gives the size
// at which its window places it.
namespace art {

enum class State { Normal, Hot, Down };

// The picture called `name` (letter case ignored) at `size`; an empty size means the size its
// window gives it. A picture button comes in its normal state. Null when the name is unknown.
QImage render(const QString& name, QSize size = {});

// One state of a picture button; a picture that is not a button looks the same in every state.
QImage renderState(const QString& name, QSize size, State state);

QSize naturalSize(const QString& name); // invalid when the name is unknown
bool hasStates(const QString& name);     // a picture button with normal, hot and down states
QStringList names();                     // every picture, in manifest order

// Makes the compiled-in pictures reachable, also the PNG copies under ":/png/<name>" of the
// pictures loaded by name; the functions above do it themselves. Cheap to call again.
void initResources();

}
