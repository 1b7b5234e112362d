#pragma once
#include <QString>

// AName when no file of that name exists, else the first free "<base>_2<ext>", "<base>_3<ext>"...
// beside it: a second picture within the same second goes beside the first, never over it.
QString UniqueFileName(const QString& AName);
